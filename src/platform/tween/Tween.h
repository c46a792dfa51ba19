#pragma once
// A handle to one running tween, for setting it up right after it is made and for stopping or
// pausing it later. It is a small value (no pointer into the tween store): once its tween has
// finished, been killed or lost its target, or its scene is gone, every call on it does nothing.
//
//   Tweens::Move(transform, end, 1.0f).SetEase(Ease::LINEAR).SetLoops(2, LoopType::YOYO)
//       .OnComplete([this] { Landed(); });
#include <cstdint>
#include <memory>

#include "platform/core/Callback.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/LoopType.h"

class TweenSystem;

class Tween {
  public:
    // An empty handle: refers to no tween.
    Tween() = default;

    // Setters return the handle so that they chain. Set them up in the frame the tween is made:
    // loops, delay and relative mode take effect only before the tween starts moving.
    Tween& SetEase(Ease ease);
    // `loops` plays in all (1: once; -1: endlessly); a yoyo counts each way as one loop.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::RESTART);
    // Waits `seconds` of game time before the first loop; the start value is read when it ends.
    Tween& SetDelay(float seconds);
    // Reads the end value as an offset from the start value (for rotations: local Euler degrees
    // turned on top of the start rotation).
    Tween& SetRelative(bool relative = true);
    // Rounds moved values to whole units (not used for rotations or colours).
    Tween& SetSnapping(bool snapping = true);
    // Called once, after the last loop lands; never for endless loops, killed tweens or tweens
    // whose target was destroyed. Replaces an earlier completion. Kept inside the tween, as its
    // getter and setter are (InlineFunction.h).
    Tween& OnComplete(InlineFunction<void()> onComplete);
    // The same with a bound method, which is skipped if its object has been destroyed.
    Tween& OnComplete(Callback<> onComplete);

    // Holds the tween where it is (its delay too) until Play.
    void Pause();
    void Play();
    // Stops the tween where it is, without completing it: the completion is not called.
    void Kill();

    // True while the tween exists (running, waiting out its delay, or paused).
    bool IsActive() const;
    // True while it exists and is not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

  private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::weak_ptr<const void> systemLife, uint32_t slot,
          uint32_t generation)
        : system_(system),
          systemLife_(std::move(systemLife)),
          slot_(slot),
          generation_(generation) {}

    TweenSystem* Resolve() const;

    TweenSystem* system_ = nullptr;
    std::weak_ptr<const void> systemLife_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};
