#pragma once
// A burst of coin icons around this object's anchor that fly to `target` and vanish there.
// No caller in the game; a reward screen may call SpawnCoins through Instance.
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class RectTransform;

class CoinsSpawner : public Component, public Singleton<CoinsSpawner> {
    STAIRBLADE_COMPONENT(CoinsSpawner)
  public:
    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Scales the stored start range by `count` (so every call widens it further), then makes
    // `count` coins under this object at random anchored offsets in that range, each flying to
    // target's anchored position.
    void SpawnCoins(int count);
    // Keeps flying coins ready for every coin spawner of `scene`, one for each coin of the
    // biggest burst; call while the level is built (the clear screen wakes in play).
    static void PreparePools(Scene& scene);

    Ref<RectTransform> target;
    Asset<ObjectTemplate> coinPrefab;
    float minRand = -1.0f;
    float maxRand = 1.0f;
};
