/*
 * Forwards each call on a handle to the tween's slot in TweenSystem. A call first resolves the
 * system, then looks the slot up by index and generation, and falls through quietly if either step
 * fails. Retiring a slot raises its generation, so an old handle cannot reach a later tween that
 * reuses the same slot.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

// The weak pointer tracks a token the system owns, so system_ is not dereferenced once the system
// has been destroyed.
TweenSystem* Tween::Resolve() const {
    return system_ != nullptr && !systemLife_.expired() ? system_ : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            // Accepted even after the start: the next step applies the new curve to the time
            // already elapsed, so the value may jump.
            slot->ease = ease;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (TweenSystem* system = Resolve()) {
        // Begin and the loop counter rely on these settings staying fixed once the tween has
        // started.
        if (auto* slot = system->Find(slot_, generation_); slot != nullptr && !slot->started) {
            // Any negative count loops for ever; 0 plays once, as 1 does.
            slot->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            slot->loopType = loopType;
        }
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_); slot != nullptr && !slot->started) {
            // Negative and NaN delays both become 0.
            slot->delay = seconds > 0.0f ? seconds : 0.0f;
        }
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_); slot != nullptr && !slot->started) {
            slot->relative = relative;
        }
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            slot->snapping = snapping;
        }
    }
    return *this;
}

Tween& Tween::OnComplete(InlineFunction<void()> onComplete) {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            // Held apart from the bound completion below, so setting one leaves the other in
            // place; when both are set, this one runs first.
            system->ExtrasOf(*slot).onComplete = std::move(onComplete);
        }
    }
    return *this;
}

Tween& Tween::OnComplete(Callback<> onComplete) {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            system->ExtrasOf(*slot).onCompleteBound = std::move(onComplete);
        }
    }
    return *this;
}

void Tween::Pause() {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            // AfterRoutines skips a paused slot before stepping it, so neither delay nor elapsed
            // time advances.
            slot->paused = true;
        }
    }
}

void Tween::Play() {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            slot->paused = false;
        }
    }
}

void Tween::Kill() {
    if (TweenSystem* system = Resolve()) {
        if (auto* slot = system->Find(slot_, generation_)) {
            // Only marks the slot dead; its callables stay until compaction, so a setter may kill
            // its own tween while running.
            system->Retire(*slot);
        }
    }
}

bool Tween::IsActive() const {
    const TweenSystem* system = Resolve();
    if (system == nullptr) {
        return false;
    }
    const auto* slot = system->Find(slot_, generation_);
    // A tween whose target is gone counts as over even before its step retires it.
    return slot != nullptr && !slot->life.expired();
}

bool Tween::IsPlaying() const {
    const TweenSystem* system = Resolve();
    if (system == nullptr) {
        return false;
    }
    const auto* slot = system->Find(slot_, generation_);
    return slot != nullptr && !slot->life.expired() && !slot->paused;
}
