#pragma once
// The tweens of one scene: stores every running tween and advances them once a frame after timed
// routines (game time, so a time scale of 0 holds them). Game code makes tweens through the
// functions of Tweens (Tweens.h), which find this system through the target's scene.
//
// Index: setup | making and advancing | operations by target | internals
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/SceneSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Tween.h"

class GameObject;
class Scene;
class Transform;

class TweenSystem : public SceneSystem {
  public:
    // --- setup ---
    enum class Kind : uint8_t { MOVE, JUMP, ROTATE, SCALE, CUSTOM };
    static constexpr int kAllAxes = 3;
    // Reading and writing a custom value as four floats: room for a typed getter or setter of
    // Tweens::To (an InlineFunction of the default capacity) with what converts its value.
    static constexpr size_t kAccessorCapacity = 64;
    using Getter = InlineFunction<glm::vec4(), kAccessorCapacity>;
    using Setter = InlineFunction<void(const glm::vec4&), kAccessorCapacity>;

    // One tween as Tweens describes it. Values travel as four floats: a position or scale in
    // x, y, z (one axis: in x), a rotation as a quaternion (x, y, z, w), a custom value in as many
    // components as it has.
    struct Setup {
        Kind kind = Kind::CUSTOM;
        bool local = false;
        int axis = kAllAxes;
        glm::vec4 end{0.0f};
        float duration = 0.0f;
        float jumpPower = 0.0f;
        int jumps = 1;
        bool snapping = false;
        // The moved transform (every kind but CUSTOM).
        Transform* transform = nullptr;
        // What operations by target match: the transform or component tweened; and the object
        // that carries it, which operations on the whole object match.
        const void* key = nullptr;
        const GameObject* owner = nullptr;
        // Expires with the target; the tween then stops silently.
        std::weak_ptr<const void> life;
        // Reading and writing the value of a CUSTOM tween.
        Getter get;
        Setter set;
    };

    // Which tweens an operation by target applies to: those whose key is `key`, or, when `owner`
    // is set, every tween on that object (its transform, itself or any of its components).
    struct Match {
        const void* key = nullptr;
        const GameObject* owner = nullptr;
    };

    // --- making and advancing ---
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;

    // Starts a tween; it first moves in this frame's tween step (or the next frame's, when made
    // from a tween completion).
    Tween Add(Setup setup);
    // Advances every tween by `dt` seconds of game time; allocates nothing.
    SystemStage Stage() const override { return SystemStage::ANIMATION; }
    void AfterRoutines(float dt) override;
    // Makes room for `count` tweens at once, so that starting them later allocates less.
    static constexpr size_t kReservedTweens = 128;
    void Reserve(size_t count);
    // Tweens that exist (running, delayed or paused).
    size_t ActiveCount() const { return activeCount_; }

    // --- operations by target ---
    // Stops the matching tweens where they are, without completing them; returns how many.
    int Kill(Match match);
    // Holds or resumes the matching tweens; returns how many.
    int Pause(Match match);
    int Play(Match match);
    // True when a matching tween exists (paused ones included).
    bool IsTweening(Match match) const;

  private:
    // --- internals ---
    friend class Tween;

    enum class State : uint8_t { FREE, RUNNING, DEAD };

    // The per-frame data of one tween, kept compact; rarely used parts live in Extras.
    struct Slot {
        uint32_t generation = 1;
        State state = State::FREE;
        Kind kind = Kind::CUSTOM;
        bool local = false;
        bool relative = false;
        bool snapping = false;
        bool paused = false;
        bool started = false;
        bool backward = false;
        uint8_t axis = kAllAxes;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::RESTART;
        int loops = 1;
        int loopIndex = 0;
        int jumps = 1;
        float duration = 0.0f;
        float delay = 0.0f;
        float jumpPower = 0.0f;
        double elapsed = 0.0;
        glm::vec4 start{0.0f};
        glm::vec4 end{0.0f};
        // end - start for vectors; the turn from start to end for rotations.
        glm::vec4 change{0.0f};
        Transform* transform = nullptr;
        const void* key = nullptr;
        const GameObject* owner = nullptr;
        std::weak_ptr<const void> life;
    };
    struct Extras {
        Getter get;
        Setter set;
        InlineFunction<void()> onComplete;
        Callback<> onCompleteBound;
    };

    Slot* Find(uint32_t slot, uint32_t generation);
    const Slot* Find(uint32_t slot, uint32_t generation) const;
    Extras& ExtrasOf(const Slot& slot) { return extras_[&slot - slots_.data()]; }
    static bool Matches(const Slot& slot, Match match);

    // Moves one tween by `dt`; returns true when it finished (its completion is then due).
    bool Step(Slot& slot, float dt);
    void Begin(Slot& slot);
    void StartNextLoop(Slot& slot);
    glm::vec4 Read(const Slot& slot);
    void Write(Slot& slot, const glm::vec4& value);
    glm::vec4 ValueAt(const Slot& slot, float eased) const;
    // Marks a tween gone: handles stop matching it; its slot is reused after compaction.
    void Retire(Slot& slot);
    void Compact();

    std::vector<Slot> slots_;
    std::vector<Extras> extras_;
    // Slot indices in the order the tweens were made, which is the order they advance in, so
    // that a later tween of the same value wins.
    std::vector<uint32_t> active_;
    std::vector<uint32_t> free_;
    size_t activeCount_ = 0;
    bool hasDead_ = false;
    std::shared_ptr<char> life_;
};
