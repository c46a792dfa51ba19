#pragma once
// Builds the level's whole run of staircases when it is first activated: chains each staircase
// onto the top of the one before, colours them along the GradientScript beside it, colours the
// ground and the sky, and then raises OnFinishedSpawningStaircases once.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

class MeshRenderer;
class StairCaseSpawner;

class StairCasesSpawner : public Component, public Singleton<StairCasesSpawner> {
    STAIRBLADE_COMPONENT(StairCasesSpawner)
  public:
    // Raised once, when every staircase of the level is built (the enemy spawner listens).
    static inline Event<> OnFinishedSpawningStaircases;

    static void DeclareNeeds(ComponentType& type);

    void Awake() override;
    // The whole build, within this one call.
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;
    // Reports a missing step template, an empty or broken staircase list, too few staircases for
    // the level's enemies and the goal, and a staircase built to the wrong side.
    void CheckContent(std::vector<std::string>& problems) const override;

    // What a staircase reports when it is built: its total step height and the x of its top
    // step. Prepares the pedestal, place and colour of the next staircase.
    void AfterSpawningStaircase(float initialStairYScale, float previousLastStairXPos);

    int currentIndexOfSpawner = 0;
    Ref<MeshRenderer> groundMesh;
    std::vector<Ref<StairCaseSpawner>> allStairCaseSpawners;
    Asset<ObjectTemplate> prefabStair;
    bool spawnInitialBlock = false;
    float yScaleInitialBlock = 0.0f;
    float xPosInitial = 0.0f;
    float zOffset = 0.0f;
    float gradientColorOffset = 0.0f;
    float currentGradientOffset = 0.0f;
    Color currentColor;
    float zScaleStair = 0.0f;
};
