/*
 * Lets a component switch itself on or off and run timed work by handing each request, with itself
 * as the owner, to its object's scene, which keeps the routine list. The component must already
 * belong to an object, since the scene is reached through `owner_` unchecked.
 */
#include "platform/core/Component.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Set before the scene is told, so IsActiveAndEnabled already gives the new answer during the
    // notification.
    enabled_ = enabled;
    owner_->GetScene().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(float seconds, std::function<void()> continuation) {
    return GetScene().AddRoutine(*this, seconds, std::move(continuation), {});
}

void Component::StopRoutine(RoutineHandle& routine) {
    if (routine) {
        GetScene().StopRoutine(routine.id);
        // Empties the caller's handle, so stopping through it again does nothing; other copies
        // keep the old id.
        routine = {};
    }
}

void Component::StopAllRoutines() {
    GetScene().StopRoutines(*this, true, false, {});
}

void Component::Invoke(std::string_view method, float seconds) {
    // An unknown name is reported here, at the call, and nothing is queued.
    if (Type().FindMethod(method) == nullptr) {
        Log::Error(std::string("Invoke: ") + TypeName() + " has no method \"" +
                   std::string(method) + "\" registered for calls by name");
        return;
    }
    // Shares AddRoutine with StartRoutine, but passes a method name in place of a continuation.
    GetScene().AddRoutine(*this, seconds, nullptr, std::string(method));
}

void Component::CancelInvoke(std::string_view method) {
    GetScene().StopRoutines(*this, false, true, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return GetScene().HasInvoke(*this, method);
}

void Component::KeepRoutineRoom(size_t count) {
    GetScene().KeepRoutineRoom(count);
}

void Component::Fields(FieldVisitor& visitor) {
    (void)visitor;
}
