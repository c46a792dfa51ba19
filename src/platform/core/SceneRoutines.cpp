// The scene, fifth file: timed routines and invokes, started and stopped by components and run
// once a frame.
#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/KeptRoom.h"
#include "platform/core/Scene.h"

RoutineHandle Scene::AddRoutine(Component& owner, float seconds, std::function<void()> continuation,
                                std::string invokeMethod) {
    Routine routine;
    routine.owner = &owner;
    routine.id = nextRoutineId_++;
    routine.remaining = seconds;
    routine.startFrame = frameNumber_;
    routine.continuation = std::move(continuation);
    routine.invokeMethod = std::move(invokeMethod);
    routines_.push_back(std::move(routine));
    return RoutineHandle{routines_.back().id};
}

void Scene::KeepRoutineRoom(size_t count) {
    KeepRoomFor(routines_, routineRoomKept_, count);
}

void Scene::StopRoutine(uint64_t id) {
    for (Routine& routine : routines_) {
        if (routine.id == id) {
            routine.owner = nullptr;
        }
    }
}

void Scene::StopRoutines(const Component& owner, bool routines, bool invokes,
                         std::string_view invokeMethod) {
    for (Routine& routine : routines_) {
        if (routine.owner != &owner) {
            continue;
        }
        const bool isInvoke = !routine.invokeMethod.empty();
        if ((isInvoke && invokes &&
             (invokeMethod.empty() || routine.invokeMethod == invokeMethod)) ||
            (!isInvoke && routines)) {
            routine.owner = nullptr;
        }
    }
}

bool Scene::HasInvoke(const Component& owner, std::string_view invokeMethod) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Routine& routine) {
        return routine.owner == &owner && !routine.invokeMethod.empty() &&
               (invokeMethod.empty() || routine.invokeMethod == invokeMethod);
    });
}

void Scene::RunRoutines(float dt) {
    // Only routines that existed when the phase began run; a routine's first frame is the one
    // after it was started, so its wait counts whole frames from then.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].owner == nullptr || routines_[i].startFrame == frameNumber_) {
            continue;
        }
        routines_[i].remaining -= dt;
        if (routines_[i].remaining > kDueEpsilon) {
            continue;
        }
        Component* owner = routines_[i].owner;
        routines_[i].owner = nullptr;
        // Move out: the continuation may start routines, which can reallocate the list.
        std::function<void()> continuation = std::move(routines_[i].continuation);
        const std::string method = std::move(routines_[i].invokeMethod);
        if (continuation) {
            continuation();
        } else if (const auto* call = owner->Type().FindMethod(method)) {
            (*call)(*owner);
        }
    }
    std::erase_if(routines_, [](const Routine& routine) { return routine.owner == nullptr; });
}
