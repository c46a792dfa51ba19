/*
 * Turns each surviving boss hit into a smaller, displaced boss. Hit picks a scale from the table
 * by currentIndex, starts the scale and x tweens together, advances the index, and plays the pain
 * clip before a routine hands over to the taunt. CheckContent compares the same table with the
 * boss's shot count, so a short table is reported as a content problem.
 */
#include "enemies/EnemyScaler.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "enemies/EnemyEffects.h"
#include "flow/GameManager.h"
#include "level/LevelData.h"
#include "platform/anim/AnimatedRagdoll.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kTauntAfterPainSeconds = 1.0f;
}  // namespace

void EnemyScaler::Fields(FieldVisitor& v) {
    v.Field("scalesOnHit", scalesOnHit);
    v.Field("xPosOffsetMovementOnHit", xPosOffsetMovementOnHit);
    v.Field("duration", duration);
    v.Field("animationController", animationController);
    v.Field("currentIndex", currentIndex);
}

void EnemyScaler::CheckContent(std::vector<std::string>& problems) const {
    const Enemy* enemy = GetComponent<Enemy>();
    if (enemy == nullptr) {
        problems.push_back("an EnemyScaler works only beside an Enemy on the same object");
        return;
    }
    // The killing hit needs no scale, hence the minus one: shotsToKill 4 means 3 survivable hits,
    // and a table of 2 entries is reported as needing 1 more. Headshots take two shots, so they
    // can only lower the number of entries used.
    const int survivable = enemy->shotsToKill - 1;
    const int scales = static_cast<int>(scalesOnHit.size());
    if (scales < survivable) {
        problems.push_back("scalesOnHit holds " + std::to_string(scales) +
                           " scale(s), but the boss (shotsToKill " +
                           std::to_string(enemy->shotsToKill) + ") can survive " +
                           std::to_string(survivable) +
                           " hits; after the last entry it keeps its scale: add " +
                           std::to_string(survivable - scales) + " more");
    }
}

void EnemyScaler::Hit() {
    Transform& root = GetTransform();
    Transform* spineParent = nullptr;
    if (AnimatedRagdoll* ragdoll = GetGameObject().GetComponentInChildren<AnimatedRagdoll>(true)) {
        if (Transform* spine = ragdoll->SpineStartBone()) {
            spineParent = spine->Parent();
        }
    }
    if (GameManager::Instance != nullptr) {
        enemy_effects::Spawn(GetScene(), GameManager::Instance->prefabShrinkFX, root.Position());
    }
    // A boss that survives more hits than the table holds keeps its last scale.
    float s = root.LocalScale().x;
    // With scales 0.8 and 0.6, hits at index 0, 1 and 2 give 0.8, 0.6 and 0.6. The clamp also
    // turns a negative index from the data into the first entry. An empty table leaves s at the
    // root's present x scale.
    if (!scalesOnHit.empty()) {
        const int last = static_cast<int>(scalesOnHit.size()) - 1;
        s = scalesOnHit[std::clamp(currentIndex, 0, last)];
    }
    Tweens::Scale(root, s, duration);
    const bool left = LevelData::Instance != nullptr &&
                      LevelData::Instance->targetStairDirection == STAIR_DIR::LEFT;
    // The push is relative to where the boss stands now: from x 2 with an offset of 1 it goes to 1
    // when the stairs lead LEFT, otherwise to 3.
    const float d = left ? -xPosOffsetMovementOnHit : xPosOffsetMovementOnHit;
    Tweens::MoveX(root, root.Position().x + d, duration, false);
    // The object above the spine takes its scale at once, unless it is the root itself, which
    // the tween above shrinks over `duration` from its present size.
    if (spineParent != nullptr && spineParent != &root) {
        spineParent->SetLocalScale(glm::vec3(s));
    }
    ++currentIndex;
    if (animationController) {
        animationController->PlayAnim(ANIMATION_TYPE::PAIN, 1.0f);
    }
    StartRoutine(kTauntAfterPainSeconds, [this] { PlayNormalAnim(); });
}

// Goes through Enemy because the range of taunt clips is kept there; without an Enemy beside it
// nothing plays.
void EnemyScaler::PlayNormalAnim() {
    if (Enemy* enemy = GetComponent<Enemy>()) {
        enemy->PlayTauntAnim();
    }
}
