/*
 * Moves the camera's x, and optionally y, a fraction of the way to the target each late update; a
 * snap is the same move with fraction 1.
 */
#include "platform/anim/CameraFollow.h"

#include <cmath>

#include "platform/core/Fields.h"

void CameraFollow::SnapToTarget() {
    // Does not look at follow, so a snap works even while following is off.
    MoveTowards(1.0f);
}

void CameraFollow::LateUpdate(float dt) {
    if (!follow) {
        return;
    }
    // With smoothing 0.5 and dt 0.5 this gives 1 - e^-1, about 0.63 of the gap.
    MoveTowards(smoothing > 0.0f ? 1.0f - std::exp(-dt / smoothing) : 1.0f);
}

void CameraFollow::MoveTowards(float fraction) {
    const Transform* followed = target.Get();
    if (followed == nullptr) {
        return;
    }
    Transform& camera = GetTransform();
    const glm::vec3 goal = followed->Position();
    glm::vec3 position = camera.Position();
    const auto approach = [fraction](float from, float to) {
        // Returning the goal itself avoids rounding in a snap.
        return fraction >= 1.0f ? to : from + (to - from) * fraction;
    };
    position.x = approach(position.x, goal.x + offsetX);
    if (followVertical) {
        position.y = approach(position.y, goal.y + offsetY);
    }
    camera.SetPosition(position);
}

void CameraFollow::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("follow", follow);
    v.Field("offsetX", offsetX);
    v.Field("offsetY", offsetY);
    v.Field("followVertical", followVertical);
    v.Field("smoothing", smoothing);
}
