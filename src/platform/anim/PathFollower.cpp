/*
 * Turns distance travelled into a fraction of the path and poses the object from it: Start,
 * SetPercent and a moving Update all end in Place, which reads the stored percent.
 */
#include "platform/anim/PathFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/anim/SplinePath.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

void PathFollower::SetPercent(float fraction) {
    percent = fraction;
    Place();
}

void PathFollower::Start() {
    Place();
}

void PathFollower::Update(float dt) {
    SplinePath* followed = path.Get();
    if (speed == 0.0f || followed == nullptr) {
        return;
    }
    const float length = followed->Length();
    if (length <= 0.0f) {
        return;
    }
    // Distance over length gives the fraction: speed 2, dt 0.5 and length 10 add 0.1.
    percent += speed * dt / length;
    if (followed->closed || loop) {
        // Floor wraps both ways: 1.25 becomes 0.25, and running backwards -0.25 becomes 0.75.
        percent -= std::floor(percent);
    } else {
        percent = std::clamp(percent, 0.0f, 1.0f);
    }
    Place();
}

void PathFollower::Place() {
    SplinePath* followed = path.Get();
    if (followed == nullptr) {
        return;
    }
    Transform& transform = GetTransform();
    transform.SetPosition(followed->PositionAt(percent));
    if (!alignToPath) {
        return;
    }
    const glm::vec3 forward = followed->TangentAt(percent);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // This order keeps the basis right-handed: forward +z gives right +x, hence no rotation.
    glm::vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-4f) {
        // Straight up or down the path: no heading to take from it, keep the one it has.
        return;
    }
    right = glm::normalize(right);
    // The columns are the object's x, y and z axes; quat_cast needs them perpendicular and of unit
    // length.
    const glm::mat3 basis(right, glm::cross(forward, right), forward);
    transform.SetRotation(glm::quat_cast(basis));
}

void PathFollower::Fields(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("percent", percent);
    v.Field("speed", speed);
    v.Field("loop", loop);
    v.Field("alignToPath", alignToPath);
}
