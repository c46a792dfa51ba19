/*
 * Gives characters one clip table to share and reports which clips a level's enemies would miss. A
 * controller takes the table's pointer through ReturnAnimationList, so a change made inside the
 * vector reaches controllers that already hold it, while putting a new vector in
 * characterAnimations would not. CheckContent walks the enemy templates and asks for the indices
 * their components play, so a new clip use in an enemy needs a matching request there.
 */
#include "enemies/AnimationsManager.h"

#include <algorithm>
#include <cstdint>

#include "enemies/AnimationType.h"
#include "enemies/CharacterAnimationController.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyScaler.h"
#include "level/LevelData.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void AnimationsManager::Awake() {
    RegisterInstance();
}

void AnimationsManager::OnDestroy() {
    ClearInstance();
}

void AnimationsManager::Fields(FieldVisitor& v) {
    // The vector itself is visited, not the pointer, so loaded clips land in the object that
    // holders of the pointer share.
    v.Field("characterAnimations", *characterAnimations);
}

void AnimationsManager::CheckContent(std::vector<std::string>& problems) const {
    const LevelData* level = GetScene().FindObjectOfType<LevelData>(true);
    if (level == nullptr) {
        return;
    }
    const auto require = [&](int value, const std::string& enemyName, const char* use) {
        // The range test comes first so that a bad value never indexes the table. An entry that
        // exists but names no clip counts as missing too.
        const bool present = value >= 0 && value < static_cast<int>(characterAnimations->size()) &&
                             (*characterAnimations)[value];
        if (!present) {
            problems.push_back("characterAnimations has no clip for " +
                               EnumInfoOf(ANIMATION_TYPE{}).NameOf(value) + " (" +
                               std::to_string(value) + "), which " + enemyName + " plays " + use);
        }
    };
    for (const Asset<ObjectTemplate>& enemyTemplate : level->prefabEnemies) {
        const GameObject* root = enemyTemplate ? enemyTemplate->Root() : nullptr;
        const Enemy* enemy = root != nullptr ? root->GetComponent<Enemy>() : nullptr;
        if (enemy == nullptr) {
            continue;
        }
        require(static_cast<int>(ANIMATION_TYPE::RUN), enemyTemplate.name, "while running in");
        // An empty range still plays its lower bound. The reader keeps both ends within the clip
        // types; the clamp keeps this walk short and free of overflow whatever it is given.
        const int64_t first = std::clamp<int64_t>(enemy->minIndexTaunt, 0, kAnimationTypeCount);
        // The upper end is exclusive: 14 and 19 walk 14 to 18, while 14 and 14 give last = 15 and
        // walk 14 alone.
        const int64_t last = std::clamp<int64_t>(std::max<int64_t>(first + 1, enemy->maxIndexTaunt),
                                                 0, kAnimationTypeCount);
        for (int taunt = static_cast<int>(first); taunt < last; ++taunt) {
            require(taunt, enemyTemplate.name, "as a taunt");
        }
        if (root->GetComponent<EnemyScaler>() != nullptr) {
            require(static_cast<int>(ANIMATION_TYPE::PAIN), enemyTemplate.name, "when hit");
        }
    }
}

std::shared_ptr<AnimationsManager::ClipTable> AnimationsManager::ReturnAnimationList(
    const GameObject& obj) const {
    if (obj.GetComponent<CharacterAnimationController>() != nullptr) {
        return characterAnimations;
    }
    // A table of its own, so that whatever the caller puts in it cannot reach the shared one.
    return std::make_shared<ClipTable>();
}
