/*
 * Scatters coin icons around this object and sends them to one shared goal. PreparePools readies
 * copies of each spawner's prefab ahead of play; SpawnCoins later instantiates that same prefab,
 * places each copy and hands it to Coin, which does the flying.
 */
#include "ui/CoinsSpawner.h"

#include "platform/core/Fields.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "ui/Coin.h"

void CoinsSpawner::Awake() {
    RegisterInstance();
}

void CoinsSpawner::OnDestroy() {
    ClearInstance();
}

void CoinsSpawner::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("coinPrefab", coinPrefab);
    v.Field("minRand", minRand);
    v.Field("maxRand", maxRand);
}

namespace {
// Coins of the biggest burst the clear screen sends (the reward counts up to this many).
constexpr size_t kBurstCoins = 14;
}  // namespace

void CoinsSpawner::PreparePools(Scene& scene) {
    scene.VisitComponents<CoinsSpawner>(true, [&](const CoinsSpawner* spawner) {
        if (spawner->coinPrefab && spawner->coinPrefab->Root() != nullptr) {
            scene.GetSystem<InstancePools>().Prepare(*spawner->coinPrefab->Root(), kBurstCoins,
                                                     spawner->GetTransform());
        }
        return true;
    });
}

void CoinsSpawner::SpawnCoins(int count) {
    // The stored range itself grows: each burst spreads wider than the one before.
    minRand *= static_cast<float>(count);
    // From the default -1 to 1, a burst of 14 leaves -14 to 14, and a following burst of 4 leaves
    // -56 to 56. This happens even when there is no prefab to spawn.
    maxRand *= static_cast<float>(count);
    if (!coinPrefab || coinPrefab->Root() == nullptr) {
        return;
    }
    // The goal is read once and passed on unconverted, so target's anchored position must mean the
    // same point in this object's child space. target must be set whenever coinPrefab is.
    const glm::vec2 goal = target->AnchoredPosition();
    for (int i = 0; i < count; ++i) {
        GameObject* made = GetScene().Instantiate(*coinPrefab->Root(), &GetTransform());
        const float x = Random::Range(minRand, maxRand);
        const float y = Random::Range(minRand, maxRand);
        if (RectTransform* rect = made->GetComponent<RectTransform>()) {
            rect->SetAnchoredPosition({x, y});
        }
        if (Coin* coin = made->GetComponent<Coin>()) {
            coin->SetUp({goal.x, goal.y, 0.0f});
        }
    }
}
