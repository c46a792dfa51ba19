/*
 * Holds the data of one level and changes it as the level is built and played. AddPositions fills
 * four parallel lists, one entry per staircase, while GetRandomEnemyColor uses up the colour pool.
 * Each miss goes through Missed_ReduceLife, which announces the loss and then either asks for a
 * respawn or puts GAME_OVER on the bus. CheckContent tests beforehand what these steps rely on:
 * enemies to fight and enough colours for them.
 */
#include "level/LevelData.h"

#include "flow/EventManager.h"
#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

void LevelData::RegisterMethods(ComponentType& type) {
    type.Method("UpdateStairDir", &LevelData::UpdateStairDir);
}

void LevelData::DeclareNeeds(ComponentType& type) {
    // Missed_ReduceLife reads its text from GameManager; without one the last miss would trigger
    // no GAME_OVER.
    type.NeedsInstance<GameManager>(
        "add the template flow/Managers, whose GameManager holds the game-over text");
}

void LevelData::KeepCopiesAhead(Scene& scene, const Asset<ObjectTemplate>& prefab, size_t perEnemy,
                                size_t more, Transform* takenUnder) {
    if (!prefab || prefab->Root() == nullptr) {
        return;
    }
    // Searches the scene passed in instead of using Instance, so the count belongs to that scene.
    // If it has no LevelData, only the `more` copies are prepared.
    const LevelData* level = scene.FindObjectOfType<LevelData>(true);
    const size_t enemies = level != nullptr ? level->prefabEnemies.size() : 0;
    // Five enemies with perEnemy 2 and more 3 make 13 copies.
    const size_t count = enemies * perEnemy + more;
    if (takenUnder != nullptr) {
        scene.GetSystem<InstancePools>().Prepare(*prefab->Root(), count, *takenUnder);
    } else {
        scene.GetSystem<InstancePools>().Prepare(*prefab->Root(), count);
    }
}

void LevelData::Awake() {
    RegisterInstance();
}

void LevelData::OnDestroy() {
    ClearInstance();
}

void LevelData::Fields(FieldVisitor& v) {
    v.Field("prefabEnemies", prefabEnemies);
    v.Field("enemyPositionsStart", enemyPositionsStart);
    v.Field("enemyPositions", enemyPositions);
    v.Field("knifePositions", knifePositions);
    v.Field("enemyRotations", enemyRotations);
    v.Field("enemyRotRight", enemyRotRight);
    v.Field("enemyRotLeft", enemyRotLeft);
    v.Field("targetStairDirection", targetStairDirection);
    v.Field("availableEnemyColors", availableEnemyColors);
    v.Field("bossColor", bossColor);
    v.Field("deadMat", deadMat);
    v.Field("enemyHitValue", enemyHitValue);
    v.Field("enemyHeadshotHitValue", enemyHeadshotHitValue);
    v.Field("lives", lives, FieldRange{1, 100});
}

void LevelData::AddPositions(Ref<Transform> enemyPosStart, Ref<Transform> enemyPos,
                             Ref<Transform> knifePos, bool isRight) {
    // Index i must mean the same staircase in all four lists, so they grow together here; adding
    // to just one would pair later enemies with the wrong points.
    enemyPositionsStart.push_back(enemyPosStart);
    enemyPositions.push_back(enemyPos);
    knifePositions.push_back(knifePos);
    enemyRotations.push_back(isRight ? enemyRotRight : enemyRotLeft);
}

void LevelData::UpdateStairDir() {
    targetStairDirection =
        targetStairDirection == STAIR_DIR::RIGHT ? STAIR_DIR::LEFT : STAIR_DIR::RIGHT;
}

Color LevelData::GetRandomEnemyColor() {
    if (availableEnemyColors.empty()) {
        // stairblade --check reports such a level; at run time the enemy is still playable.
        Log::Error("LevelData in scene \"" + GetScene().Name() +
                   "\": availableEnemyColors has no colour left for an ordinary enemy (give the "
                   "level at least one colour per ordinary enemy); using white");
        return Color::White();
    }
    const int i = Random::Range(0, static_cast<int>(availableEnemyColors.size()));
    // Copied out before the erase, which removes the entry. With three colours and i = 1, the
    // second is returned and the first and third remain for later draws.
    const Color drawn = availableEnemyColors[static_cast<size_t>(i)];
    availableEnemyColors.erase(availableEnemyColors.begin() + i);
    return drawn;
}

void LevelData::Missed_ReduceLife() {
    // Starting from 3, the first two misses leave 2 and 1 and respawn the player; the third leaves
    // 0 and ends the game. OnLifeLost is raised before that choice, so the final miss gets its
    // cross as well.
    lives = lives - 1;
    // A scene without the lives display or the respawn (a test bench, a menu scene) still
    // counts and ends the game.
    OnLifeLost.Raise();
    if (lives <= 0) {
        if (const GameManager* game = GameManager::Require("LevelData.Missed_ReduceLife")) {
            EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, game->gameOverMissedTooMany);
        }
    } else {
        OnRespawn.Raise();
    }
}

void LevelData::CheckContent(std::vector<std::string>& problems) const {
    if (prefabEnemies.empty()) {
        // With no enemy the run never opens the goal, so the level could not be cleared.
        problems.push_back(
            "prefabEnemies is empty: a level needs at least one enemy (add a "
            "template from enemies/, e.g. \"enemies/Enemy\")");
    }
    int ordinary = 0;
    for (size_t i = 0; i < prefabEnemies.size(); ++i) {
        // An empty asset, a template without a root and an unset reader all end in a default
        // EnemyTemplateInfo, whose isEnemy is false, so each is reported below and none is counted
        // as ordinary.
        const GameObject* root = prefabEnemies[i] ? prefabEnemies[i]->Root() : nullptr;
        const EnemyTemplateInfo enemy = root != nullptr && readEnemyTemplate != nullptr
                                            ? readEnemyTemplate(*root)
                                            : EnemyTemplateInfo{};
        if (!enemy.isEnemy) {
            problems.push_back("prefabEnemies[" + std::to_string(i) +
                               "] must name an enemy template whose root has an Enemy");
        } else if (enemy.ordinary) {
            ++ordinary;
        }
    }
    // Compares numbers of entries, so equal colours in the pool count separately. With four
    // ordinary enemies and three colours the level is reported, since the fourth draw would find
    // the pool empty and get white. Enemies that are not ordinary need no entry.
    if (static_cast<int>(availableEnemyColors.size()) < ordinary) {
        problems.push_back("availableEnemyColors holds " +
                           std::to_string(availableEnemyColors.size()) + " colour(s) for " +
                           std::to_string(ordinary) +
                           " ordinary enemies in prefabEnemies (each ordinary enemy takes a "
                           "colour of its own; add colours)");
    }
}
