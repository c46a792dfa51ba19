#include "level/StairCasesSpawner.h"

#include <string>

#include "level/GradientScript.h"
#include "level/StairCaseSpawner.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

void StairCasesSpawner::Awake() {
    RegisterInstance();
}

void StairCasesSpawner::OnDestroy() {
    ClearInstance();
}

void StairCasesSpawner::Fields(FieldVisitor& v) {
    v.Field("currentIndexOfSpawner", currentIndexOfSpawner);
    v.Field("groundMesh", groundMesh);
    v.Field("allStairCaseSpawners", allStairCaseSpawners);
    v.Field("prefabStair", prefabStair);
    v.Field("spawnInitialBlock", spawnInitialBlock);
    v.Field("yScaleInitialBlock", yScaleInitialBlock);
    v.Field("xPosInitial", xPosInitial);
    v.Field("zOffset", zOffset);
    v.Field("gradientColorOffset", gradientColorOffset);
    v.Field("currentGradientOffset", currentGradientOffset);
    v.Field("currentColor", currentColor);
    v.Field("zScaleStair", zScaleStair);
}

void StairCasesSpawner::CheckContent(std::vector<std::string>& problems) const {
    if (!prefabStair || prefabStair->Root() == nullptr) {
        problems.push_back("prefabStair must name the step template (its depth spaces the run)");
    }
    if (allStairCaseSpawners.empty()) {
        problems.push_back("allStairCaseSpawners is empty (list the level's staircases in order)");
    }
    for (size_t k = 0; k < allStairCaseSpawners.size(); ++k) {
        if (!allStairCaseSpawners[k]) {
            problems.push_back("allStairCaseSpawners[" + std::to_string(k) +
                               "] names no StairCaseSpawner");
        }
    }
}

void StairCasesSpawner::Start() {
    Scene& scene = GetScene();
    groundMesh = scene.FindWithTag("Ground")->GetComponent<MeshRenderer>();
    zScaleStair = prefabStair->Root()->GetTransform().LocalScale().z;
    const GradientScript* gradient = GetComponent<GradientScript>();
    groundMesh->SetColor("_Color", gradient->GetColorAt(currentGradientOffset));

    const size_t count = allStairCaseSpawners.size();
    gradientColorOffset = currentGradientOffset = 1.0f / static_cast<float>(count);
    currentColor = gradient->GetColorAt(1.0f / static_cast<float>(count));

    const float q = zScaleStair * 0.25f;
    zOffset = q;
    const Callback<float, float> after(this, &StairCasesSpawner::AfterSpawningStaircase);
    for (const Ref<StairCaseSpawner>& staircase : allStairCaseSpawners) {
        if (spawnInitialBlock) {
            Transform& t = staircase->GetTransform();
            t.SetPosition({xPosInitial, t.Position().y, zOffset});
            zOffset = zOffset + q;
            currentIndexOfSpawner = currentIndexOfSpawner + 1;
        }
        staircase->Spawn(after, spawnInitialBlock, yScaleInitialBlock, currentColor);
    }

    OnFinishedSpawningStaircases.Raise();
    scene.FindWithTag("MainCamera")->GetComponent<Camera>()->backgroundColor =
        gradient->GetColorAt(1.0f);
}

void StairCasesSpawner::AfterSpawningStaircase(float initialStairYScale,
                                               float previousLastStairXPos) {
    spawnInitialBlock = true;
    yScaleInitialBlock = yScaleInitialBlock + initialStairYScale;
    xPosInitial = previousLastStairXPos;
    currentGradientOffset = currentGradientOffset + gradientColorOffset;
    currentColor = GetComponent<GradientScript>()->GetColorAt(currentGradientOffset);
}
