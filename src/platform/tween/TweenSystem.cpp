#include "platform/tween/TweenSystem.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace {

// Frame times add up in floating point: a 1 s tween stepped at 1/60 s must end on its 60th frame
// even when the sum falls a hair short of 1.
constexpr double kEndTolerance = 1e-5;
// A very short looping tween under a long frame wraps this many loops at most per frame.
constexpr int kMaxLoopsPerStep = 1000;

glm::quat ToQuat(const glm::vec4& v) {
    return {v.w, v.x, v.y, v.z};
}

glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

glm::vec4 Round(const glm::vec4& v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}

}  // namespace

TweenSystem::TweenSystem(Scene& scene) : life_(std::make_shared<char>(0)) {
    (void)scene;
    // Slots are kept from one tween to the next; these cover the most a level's play has at once
    // (popups, the hand, the clear screen), so starting one in play takes none from the heap.
    Reserve(kReservedTweens);
}

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Add(Setup setup) {
    uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        extras_.emplace_back();
        if (free_.capacity() < slots_.capacity()) {
            free_.reserve(slots_.capacity());
        }
    }
    Slot& slot = slots_[index];
    const uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slot.state = State::RUNNING;
    slot.kind = setup.kind;
    slot.local = setup.local;
    slot.axis = static_cast<uint8_t>(setup.axis);
    slot.snapping = setup.snapping;
    slot.jumps = setup.jumps < 1 ? 1 : setup.jumps;
    slot.jumpPower = setup.jumpPower;
    slot.duration = setup.duration > 0.0f ? setup.duration : 0.0f;
    slot.end = setup.end;
    slot.transform = setup.transform;
    slot.key = setup.key;
    slot.owner = setup.owner;
    slot.life = std::move(setup.life);
    Extras& extras = extras_[index];
    extras.get = std::move(setup.get);
    extras.set = std::move(setup.set);
    active_.push_back(index);
    ++activeCount_;
    return Tween(this, life_, index, generation);
}

void TweenSystem::Reserve(size_t count) {
    slots_.reserve(count);
    extras_.reserve(count);
    active_.reserve(count);
    free_.reserve(count);
}

void TweenSystem::AfterRoutines(float dt) {
    // Tweens made during this walk (from completions) are appended past `count` and first move
    // next frame; slots are looked up by index each time because a completion may grow the store.
    for (size_t i = 0, count = active_.size(); i < count; ++i) {
        Slot& slot = slots_[active_[i]];
        if (slot.state != State::RUNNING) {
            continue;
        }
        if (slot.life.expired()) {
            Retire(slot);
            continue;
        }
        if (slot.paused || !Step(slot, dt)) {
            continue;
        }
        Extras& extras = ExtrasOf(slot);
        InlineFunction<void()> onComplete = std::move(extras.onComplete);
        const Callback<> onCompleteBound = extras.onCompleteBound;
        // Retired before the call, so that the completion sees the tween gone and may start a
        // new one on the same target.
        Retire(slot);
        if (onComplete) {
            onComplete();
        }
        onCompleteBound();
    }
    if (hasDead_) {
        Compact();
    }
}

bool TweenSystem::Step(Slot& slot, float dt) {
    double time = dt;
    if (!slot.started) {
        if (slot.delay > 0.0f) {
            slot.delay -= dt;
            if (slot.delay > 0.0f) {
                return false;
            }
            time = -slot.delay;
            slot.delay = 0.0f;
        }
        Begin(slot);
    }
    slot.elapsed += time;
    for (int wrapped = 0; slot.elapsed >= slot.duration - kEndTolerance; ++wrapped) {
        if (slot.loops >= 0 && slot.loopIndex + 1 >= slot.loops) {
            // The last loop lands exactly on its end value, not on a sum that is nearly it.
            Write(slot, slot.backward ? slot.start : slot.end);
            return true;
        }
        StartNextLoop(slot);
        if (slot.duration <= 0.0f || wrapped + 1 >= kMaxLoopsPerStep) {
            slot.elapsed = 0.0;
            break;
        }
    }
    const float t = slot.duration > 0.0f ? static_cast<float>(slot.elapsed / slot.duration) : 1.0f;
    Write(slot, ValueAt(slot, ApplyEase(slot.ease, slot.backward ? 1.0f - t : t)));
    return false;
}

void TweenSystem::Begin(Slot& slot) {
    slot.started = true;
    slot.start = Read(slot);
    if (slot.kind == Kind::ROTATE) {
        const glm::quat from = ToQuat(slot.start);
        glm::quat to = ToQuat(slot.end);
        if (slot.relative) {
            to = from * to;
        }
        // q and -q are the same orientation; picking the one nearer the start makes the turn
        // take the short way.
        if (glm::dot(from, to) < 0.0f) {
            to = -to;
        }
        slot.end = FromQuat(to);
        slot.change = FromQuat(to * glm::inverse(from));
        return;
    }
    if (slot.relative) {
        slot.end += slot.start;
    }
    slot.change = slot.end - slot.start;
}

void TweenSystem::StartNextLoop(Slot& slot) {
    ++slot.loopIndex;
    slot.elapsed -= slot.duration;
    if (slot.elapsed < 0.0) {
        slot.elapsed = 0.0;
    }
    switch (slot.loopType) {
        case LoopType::RESTART:
            break;
        case LoopType::YOYO:
            slot.backward = !slot.backward;
            break;
        case LoopType::INCREMENTAL:
            slot.start = slot.end;
            if (slot.kind == Kind::ROTATE) {
                slot.end = FromQuat(glm::normalize(ToQuat(slot.change) * ToQuat(slot.end)));
            } else {
                slot.end += slot.change;
            }
            break;
    }
}

glm::vec4 TweenSystem::ValueAt(const Slot& slot, float eased) const {
    if (slot.kind == Kind::ROTATE) {
        return FromQuat(glm::slerp(ToQuat(slot.start), ToQuat(slot.end), eased));
    }
    glm::vec4 value = slot.start + (slot.end - slot.start) * eased;
    if (slot.kind == Kind::JUMP) {
        // Each jump is a parabola over its share of the progress, peaking at jumpPower above the
        // straight line from start to end and back on it where the jump ends.
        const float progress =
            std::fmin(std::fmax(eased, 0.0f), 1.0f) * static_cast<float>(slot.jumps);
        const float u = progress - std::floor(progress);
        value.y += slot.jumpPower * 4.0f * u * (1.0f - u);
    }
    return value;
}

glm::vec4 TweenSystem::Read(const Slot& slot) {
    if (slot.kind == Kind::CUSTOM) {
        return ExtrasOf(slot).get();
    }
    Transform& transform = *slot.transform;
    switch (slot.kind) {
        case Kind::MOVE:
        case Kind::JUMP:
        case Kind::SCALE: {
            const glm::vec3 value = slot.kind == Kind::SCALE ? transform.LocalScale()
                                    : slot.local             ? transform.LocalPosition()
                                                             : transform.Position();
            return slot.axis == kAllAxes ? glm::vec4(value, 0.0f)
                                         : glm::vec4(value[slot.axis], 0.0f, 0.0f, 0.0f);
        }
        case Kind::ROTATE:
            return FromQuat(slot.local ? transform.LocalRotation() : transform.Rotation());
        case Kind::CUSTOM:
            break;
    }
    return glm::vec4(0.0f);
}

void TweenSystem::Write(Slot& slot, const glm::vec4& raw) {
    const glm::vec4 value = slot.snapping && slot.kind != Kind::ROTATE ? Round(raw) : raw;
    if (slot.kind == Kind::CUSTOM) {
        ExtrasOf(slot).set(value);
        return;
    }
    Transform& transform = *slot.transform;
    if (slot.kind == Kind::ROTATE) {
        const glm::quat rotation = ToQuat(value);
        if (slot.local) {
            transform.SetLocalRotation(rotation);
        } else {
            transform.SetRotation(rotation);
        }
        return;
    }
    glm::vec3 target = glm::vec3(value);
    if (slot.axis != kAllAxes) {
        // One axis only: the other two stay whatever they are now (physics may be moving them).
        target = slot.kind == Kind::SCALE ? transform.LocalScale()
                 : slot.local             ? transform.LocalPosition()
                                          : transform.Position();
        target[slot.axis] = value.x;
    }
    if (slot.kind == Kind::SCALE) {
        transform.SetLocalScale(target);
    } else if (slot.local) {
        transform.SetLocalPosition(target);
    } else {
        transform.SetPosition(target);
    }
}

void TweenSystem::Retire(Slot& slot) {
    // Extras (which may hold the very setter that is running) are freed at compaction.
    slot.state = State::DEAD;
    ++slot.generation;
    slot.life.reset();
    slot.transform = nullptr;
    --activeCount_;
    hasDead_ = true;
}

void TweenSystem::Compact() {
    size_t kept = 0;
    for (const uint32_t index : active_) {
        Slot& slot = slots_[index];
        if (slot.state == State::RUNNING) {
            active_[kept++] = index;
            continue;
        }
        slot.state = State::FREE;
        extras_[index] = Extras{};
        free_.push_back(index);
    }
    active_.resize(kept);
    hasDead_ = false;
}

TweenSystem::Slot* TweenSystem::Find(uint32_t slot, uint32_t generation) {
    if (slot >= slots_.size()) {
        return nullptr;
    }
    Slot& found = slots_[slot];
    return found.generation == generation && found.state == State::RUNNING ? &found : nullptr;
}

const TweenSystem::Slot* TweenSystem::Find(uint32_t slot, uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->Find(slot, generation);
}

bool TweenSystem::Matches(const Slot& slot, Match match) {
    // A freed target's address may be taken by a new object: its stale tweens must not match.
    if (slot.state != State::RUNNING || slot.life.expired()) {
        return false;
    }
    return match.owner != nullptr ? slot.owner == match.owner : slot.key == match.key;
}

int TweenSystem::Kill(Match match) {
    int killed = 0;
    for (const uint32_t index : active_) {
        if (Matches(slots_[index], match)) {
            Retire(slots_[index]);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::Pause(Match match) {
    int paused = 0;
    for (const uint32_t index : active_) {
        if (Matches(slots_[index], match)) {
            slots_[index].paused = true;
            ++paused;
        }
    }
    return paused;
}

int TweenSystem::Play(Match match) {
    int resumed = 0;
    for (const uint32_t index : active_) {
        if (Matches(slots_[index], match)) {
            slots_[index].paused = false;
            ++resumed;
        }
    }
    return resumed;
}

bool TweenSystem::IsTweening(Match match) const {
    for (const uint32_t index : active_) {
        if (Matches(slots_[index], match)) {
            return true;
        }
    }
    return false;
}
