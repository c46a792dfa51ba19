#pragma once
// The per-level hub: the level's enemy templates and colours, the positions recorded while the
// staircases are built, the current stair direction and the life counter. Everyone reaches it
// through `Instance`; its object is also the container for detached targets and their pieces.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/render/Material.h"

class GameObject;
class Scene;
class Transform;

// On which side of the player the current target lies. The numbers are stored in scenes.
STAIRBLADE_ENUM(STAIR_DIR, RIGHT = 0, LEFT = 1)

class LevelData : public Component, public Singleton<LevelData> {
    STAIRBLADE_COMPONENT(LevelData)
  public:
    static void RegisterMethods(ComponentType& type);
    static void DeclareNeeds(ComponentType& type);
    // Keeps copies of `prefab` ready in `scene` (InstancePools) for what the scene's level
    // holds: `perEnemy` for each of its enemies and `more` besides. An empty asset keeps none.
    // Call while the level is built. With `takenUnder`, the copies play takes under it find
    // room among its children.
    static void KeepCopiesAhead(Scene& scene, const Asset<ObjectTemplate>& prefab, size_t perEnemy,
                                size_t more, Transform* takenUnder = nullptr);

    // Missed_ReduceLife took a life: the lives display, above this folder, marks a cross.
    static inline Event<> OnLifeLost;
    // ... and lives are left: the player, above this folder, puts a fresh blade on its root.
    static inline Event<> OnRespawn;

    // What the content check needs to know of an enemy template's root. The enemies, in the
    // folder above, set readEnemyTemplate as their code starts (Enemy.cpp); unset, no template
    // counts as an enemy.
    struct EnemyTemplateInfo {
        bool isEnemy = false;   // the root has an Enemy
        bool ordinary = false;  // neither a boss nor more than one shot to kill: draws a colour
    };
    using EnemyTemplateReader = EnemyTemplateInfo (*)(const GameObject& root);
    static inline EnemyTemplateReader readEnemyTemplate = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Reports enemy templates without an Enemy and a colour pool smaller than the number of
    // ordinary (non-boss) enemies.
    void CheckContent(std::vector<std::string>& problems) const override;

    // Records one staircase's points (called once per staircase, in build order, by
    // Stair::CreateEnemy) and the facing of its enemy: enemyRotRight when `isRight`, else
    // enemyRotLeft, copied as they are now.
    void AddPositions(Ref<Transform> enemyPosStart, Ref<Transform> enemyPos,
                      Ref<Transform> knifePos, bool isRight);
    // Switches targetStairDirection to the other side.
    void UpdateStairDir();
    // Draws a colour for an ordinary enemy and removes it from the pool, so no two share one.
    // An empty pool gives opaque white and one error line naming the level.
    Color GetRandomEnemyColor();
    // Takes one life: marks a lives cross, then respawns the player, or at zero lives ends the
    // game with GAME_OVER and GameManager's "missed too many" text.
    void Missed_ReduceLife();

    std::vector<Asset<ObjectTemplate>> prefabEnemies;
    std::vector<Ref<Transform>> enemyPositionsStart;
    std::vector<Ref<Transform>> enemyPositions;
    std::vector<Ref<Transform>> knifePositions;
    std::vector<glm::vec3> enemyRotations;
    glm::vec3 enemyRotRight{0.0f, 270.0f, 0.0f};
    glm::vec3 enemyRotLeft{0.0f, 90.0f, 0.0f};
    STAIR_DIR targetStairDirection = STAIR_DIR::RIGHT;
    std::vector<Color> availableEnemyColors;
    Color bossColor;
    Asset<Material> deadMat;
    int enemyHitValue = 1;
    int enemyHeadshotHitValue = 2;
    int lives = 3;
};
