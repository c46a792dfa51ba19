/*
 * Flies a UI rectangle to a point at constant speed and then removes its object. SetUp stores the
 * goal and raises isMoving, and Update does nothing until that has happened.
 */
#include "ui/Coin.h"

#include <glm/geometric.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace {
// Closer than this the coin counts as arrived.
constexpr float kArrivalDistance = 1.0f;
}  // namespace

void Coin::DeclareNeeds(ComponentType& type) {
    type.NeedsSibling<RectTransform>("give the coin a RectTransform");
}

void Coin::Update(float dt) {
    if (!isMoving) {
        return;
    }
    RectTransform& rect = *GetComponent<RectTransform>();
    const glm::vec2 goal{target.x, target.y};
    const glm::vec2 position = rect.AnchoredPosition();
    const glm::vec2 toGoal = goal - position;
    const float distance = glm::length(toGoal);
    const float step = speed * dt;
    // A step that would reach the goal lands exactly on it, which prevents overshoot and keeps a
    // zero distance out of the division. At distance 10, a step of 4 covers four tenths of the
    // way.
    const glm::vec2 moved = distance <= step ? goal : position + toGoal * (step / distance);
    rect.SetAnchoredPosition(moved);
    if (glm::length(goal - moved) < kArrivalDistance) {
        // Lowered so that a further Update, should one come before the object is gone, does
        // nothing.
        isMoving = false;
        GetScene().Destroy(&GetGameObject());
    }
}

void Coin::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("target", target);
    v.Field("isMoving", isMoving);
}

void Coin::SetUp(const glm::vec3& t) {
    target = t;
    isMoving = true;
}
