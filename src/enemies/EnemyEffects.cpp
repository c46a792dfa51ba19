#include "enemies/EnemyEffects.h"

#include <cstddef>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Scene.h"

namespace {
// Effects seen at once. Each lasts about a second; a strike's spark comes with each hit (a
// throw and a fall of the ragdoll may make two or three within one), a fruit's burst and an
// explosion's blast with each broken target, smoke with each piece thrown off, and a shrink
// with each boss hit. A pool that runs dry grows by one.
constexpr size_t kHits = 4;
constexpr size_t kBursts = 3;
constexpr size_t kExplosions = 3;
constexpr size_t kSmokes = 6;
constexpr size_t kShrinks = 2;

void Keep(InstancePools& pools, const Asset<ObjectTemplate>& effect, size_t count) {
    if (effect && effect->Root() != nullptr) {
        pools.Prepare(*effect->Root(), count);
    }
}
}  // namespace

void enemy_effects::Spawn(Scene& scene, const Asset<ObjectTemplate>& effect,
                          const glm::vec3& position) {
    if (!effect || effect->Root() == nullptr) {
        return;
    }
    scene.Instantiate(*effect->Root())->GetTransform().SetPosition(position);
}

void enemy_effects::PreparePools(Scene& scene) {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    auto& pools = scene.GetSystem<InstancePools>();
    Keep(pools, game->prefabHitFX, kHits);
    Keep(pools, game->prefabFruitFX, kBursts);
    Keep(pools, game->prefabExplosionFX, kExplosions);
    Keep(pools, game->prefabSmokeFX, kSmokes);
    Keep(pools, game->prefabShrinkFX, kShrinks);
}
