#include "bot/BotSight.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "bot/BotAim.h"
#include "enemies/Enemy.h"
#include "level/GoalMultipleBlock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/StableSort.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace {
// How far from straight down, towards the stairs, a miss throws: into the ground or the bottom
// step beside the blade.
constexpr float kMissAngle = 20.0f;

glm::vec3 WorldCentre(const Collider& collider) {
    return collider.GetTransform().TransformPoint(collider.Center());
}
// What a throw must not meet on its way: steps, the ground, a carried target (breaking one ends
// the throw), a goal block other than the one aimed at. The blade is about this far across.
constexpr float kBladeMargin = 0.04f;
constexpr float kBladeHalfThickness = 0.015f;
constexpr float kTargetHalfSize = 0.08f;
constexpr float kPlaneTolerance = 0.04f;
// Room for the busiest level's lists, so that looking never grows them in play.
constexpr size_t kPartsRoom = 32;
constexpr size_t kEnemiesRoom = 32;
constexpr size_t kBlocksRoom = 16;
constexpr size_t kObstaclesRoom = 256;
}  // namespace

void BotTarget::Clear() {
    valid = false;
    kind.clear();
    enemy = -1;
    point = glm::vec3(0.0f);
    points.clear();
    anchor = glm::vec3(0.0f);
    isAngle = false;
    angle = 0.0f;
}

BotSight::BotSight() {
    seenEnemies_.reserve(kEnemiesRoom);
    parts_.reserve(kPartsRoom);
    carried_.reserve(kPartsRoom);
    blocks_.reserve(kBlocksRoom);
    obstacles_.reserve(kObstaclesRoom);
}

void BotSight::SeeBlade(const Transform& root) {
    const glm::vec3 down = root.TransformDirection(glm::vec3(0.0f, -1.0f, 0.0f));
    const glm::vec3 origin = root.Position();
    float reach = 0.0f;
    bool seen = false;
    root.GetGameObject().VisitComponentsInChildren<Collider>(false, [&](const Collider* part) {
        const ColliderShape shape = part->Shape();
        if (part->IsTrigger() || shape.kind != ColliderShape::Kind::BOX) {
            return true;
        }
        const Transform& t = part->GetTransform();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                 (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 point = t.TransformPoint(part->Center() + sign * shape.size);
            reach = std::max(reach, glm::dot(point - origin, down));
            seen = true;
        }
        return true;
    });
    if (seen) {
        bladeReach_ = reach;
    }
}

void BotSight::Look(Scene& scene, BotMode mode, glm::vec3 blade, float spinSign,
                    BotTarget& target) {
    target.Clear();
    if (mode == BotMode::MISS) {
        target.valid = true;
        target.kind = "ground";
        target.isAngle = true;
        // Towards the stairs' side, whichever way the blade spins.
        target.angle = spinSign < 0.0f ? -kMissAngle : kMissAngle;
        return;
    }
    if (const Enemy* living = NearestLivingEnemy(scene, blade)) {
        LookAtEnemy(*living, mode, target);
    } else {
        LookAtGoal(scene, target);
    }
}

const Enemy* BotSight::NearestLivingEnemy(Scene& scene, glm::vec3 blade) {
    const Enemy* living = nullptr;
    float nearest = 0.0f;
    scene.VisitComponents<Enemy>(false, [&](Enemy* enemy) {
        const float distance = glm::length(enemy->GetTransform().Position() - blade);
        if (!enemy->isDead && (living == nullptr || distance < nearest)) {
            living = enemy;
            nearest = distance;
        }
        return true;
    });
    return living;
}

int BotSight::EnemyNumber(const Enemy* enemy) {
    // Enemies come one at a time: the n-th one seen is enemy n of the level.
    auto seen = std::find(seenEnemies_.begin(), seenEnemies_.end(), enemy);
    if (seen == seenEnemies_.end()) {
        seenEnemies_.push_back(enemy);
        seen = seenEnemies_.end() - 1;
    }
    return static_cast<int>(seen - seenEnemies_.begin());
}

const Collider* BotSight::SeeParts(const GameObject& body) {
    const Collider* head = nullptr;
    parts_.clear();
    carried_.clear();
    body.VisitComponentsInChildren<Collider>(false, [&](const Collider* collider) {
        if (collider->GetGameObject().CompareTag("EnemyHead")) {
            head = collider;
        } else if (collider->GetGameObject().CompareTag("Enemy")) {
            parts_.push_back(WorldCentre(*collider));
        } else if (collider->GetGameObject().CompareTag("ExtraTarget") &&
                   collider->IsActiveAndEnabled()) {
            carried_.push_back(WorldCentre(*collider));
        }
        return true;
    });
    return head;
}

void BotSight::LookAtEnemy(const Enemy& living, BotMode mode, BotTarget& target) {
    target.enemy = EnemyNumber(&living);
    const Collider* head = SeeParts(living.GetGameObject());
    const glm::vec3 feet = living.GetTransform().Position();
    const glm::vec3 headPoint = head != nullptr ? WorldCentre(*head) : feet;
    // The body parts from the chest (a little below the head) outwards.
    const glm::vec3 chest = glm::mix(feet, headPoint, 0.65f);
    std::sort(parts_.begin(), parts_.end(), [&](const glm::vec3& a, const glm::vec3& b) {
        return glm::length(a - chest) < glm::length(b - chest);
    });
    target.anchor = feet;
    if (mode == BotMode::HEAD && head != nullptr) {
        target.kind = "head";
        // A little above the middle of the head (clear of the shoulders), then the middle, the
        // crown and the chin.
        for (const float dy : {0.02f, 0.0f, 0.035f, -0.02f}) {
            target.points.push_back(headPoint + glm::vec3(0.0f, dy, 0.0f));
        }
    } else {
        target.kind = "body";
        target.points.assign(parts_.begin(), parts_.end());
    }
    if (target.points.empty()) {
        target.points.push_back(headPoint);
    }
    // Last, what the enemy carries: when it covers every line to the enemy, breaking it first
    // costs no life (and pays), as a player soon learns.
    target.points.insert(target.points.end(), carried_.begin(), carried_.end());
    target.valid = true;
    target.point = target.points.front();
}

void BotSight::LookAtGoal(Scene& scene, BotTarget& target) {
    // Every enemy down: the goal column, best multiplier (as its label says) first.
    blocks_.clear();
    scene.VisitComponents<GoalMultipleBlock>(false, [&](const GoalMultipleBlock* block) {
        blocks_.push_back(block);
        return true;
    });
    StableSortInPlace(blocks_.begin(), blocks_.end(),
                      [](const GoalMultipleBlock* a, const GoalMultipleBlock* b) {
                          return a->multipleValue > b->multipleValue;
                      });
    for (const GoalMultipleBlock* block : blocks_) {
        const Collider* face = block->GetGameObject().GetComponentInChildren<Collider>();
        target.points.push_back(face != nullptr ? WorldCentre(*face)
                                                : block->GetTransform().Position());
    }
    if (!target.points.empty()) {
        target.kind = "goal";
        target.point = target.points.front();
        target.anchor = target.point;
        // Below the ground the column is still waiting for the last enemy's fall.
        target.valid = target.point.y > 0.0f;
    }
}

glm::vec3 BotSight::ClearPoint(Scene& scene, const BotTarget& target, glm::vec3 from, bool& found) {
    found = false;
    if (target.points.empty()) {
        return target.point;
    }
    GatherObstacles(scene);
    for (const glm::vec3& point : target.points) {
        const glm::vec3 towards = point - from;
        const float length = glm::length(towards);
        // The blade hangs ahead of the root along the throw: a target whose near side is
        // within its reach is touched by the spinning blade already, and a touch begun before
        // the throw never counts as a hit.
        // The blade flies in its own plane of constant depth: a part off it is never met.
        if (length < bladeReach_ + kBladeMargin + kTargetHalfSize ||
            std::fabs(point.z - from.z) > kPlaneTolerance) {
            continue;
        }
        const glm::vec3 start = from + towards * (bladeReach_ / length);
        if (!LineBlocked(start, point)) {
            found = true;
            return point;
        }
    }
    return target.points.front();
}

void BotSight::GatherObstacles(Scene& scene) {
    obstacles_.clear();
    scene.VisitComponents<Collider>(false, [&](const Collider* collider) {
        const GameObject& object = collider->GetGameObject();
        // Another goal block before the one aimed at pays less.
        if (!collider->IsTrigger() &&
            (object.CompareTag("Stair") || object.CompareTag("Ground") ||
             object.CompareTag("ExtraTarget") || object.CompareTag("GoalBlock"))) {
            obstacles_.push_back(collider);
        }
        return true;
    });
}

bool BotSight::LineBlocked(glm::vec3 start, glm::vec3 point) const {
    for (const Collider* obstacle : obstacles_) {
        if (glm::length(WorldCentre(*obstacle) - point) < 1e-3f) {
            continue;  // the carried target aimed at
        }
        if (ObstacleInTheWay(*obstacle, start, point)) {
            return true;
        }
    }
    return false;
}

bool BotSight::ObstacleInTheWay(const Collider& obstacle, glm::vec3 start, glm::vec3 point) {
    const Transform& t = obstacle.GetTransform();
    const ColliderShape shape = obstacle.Shape();
    if (shape.kind == ColliderShape::Kind::BOX) {
        return BotAim::SegmentNearBox(start, point, t.WorldToLocalMatrix(), obstacle.Center(),
                                      shape.size, t.LossyScale(), kBladeMargin);
    }
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const float reach = shape.kind == ColliderShape::Kind::SPHERE
                            ? shape.radius * std::max({scale.x, scale.y, scale.z})
                            : 0.5f * std::max({scale.x, scale.y, scale.z});
    // A carried target is round and small: only the blade's own thickness counts.
    const float margin =
        obstacle.GetGameObject().CompareTag("ExtraTarget") ? kBladeHalfThickness : kBladeMargin;
    return BotAim::SegmentNearPoint(start, point, WorldCentre(obstacle), reach + margin);
}
