/*
 * Builds the staircases one after another, with each finished one setting up the next. Start gives
 * every Spawn a callback to AfterSpawningStaircase, which writes the next pedestal height, x
 * position and colour into this object's fields, and the next pass of the loop reads them. The
 * order of the list is therefore the order of the level. CheckContent compares that list with
 * LevelData's enemies and starting direction.
 */
#include "level/StairCasesSpawner.h"

#include <string>

#include "level/GradientScript.h"
#include "level/LevelData.h"
#include "level/StairCaseSpawner.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

void StairCasesSpawner::DeclareNeeds(ComponentType& type) {
    // Start and AfterSpawningStaircase both rely on this sibling being there.
    type.NeedsSibling<GradientScript>("add a GradientScript with the level's two colours");
    type.NeedsInstance<LevelData>("add a LevelData, where the staircases record their points");
}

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
    const LevelData* level = GetScene().FindObjectOfType<LevelData>(true);
    const size_t enemies = level != nullptr ? level->prefabEnemies.size() : 0;
    if (level != nullptr && allStairCaseSpawners.size() < enemies + 1) {
        problems.push_back(std::to_string(allStairCaseSpawners.size()) + " staircase(s) for " +
                           std::to_string(enemies) +
                           " enemies (each enemy fights on a staircase of its own and the goal "
                           "column stands on one more)");
    }
    for (size_t k = 0; k < allStairCaseSpawners.size(); ++k) {
        const StairCaseSpawner* staircase = allStairCaseSpawners[k].Get();
        if (staircase == nullptr) {
            problems.push_back("allStairCaseSpawners[" + std::to_string(k) +
                               "] names no StairCaseSpawner");
            continue;
        }
        // The stair direction starts at the level's value and flips after every kill, so the
        // staircase of enemy k (and the goal's after them) must be built to the side it has then.
        if (level != nullptr && k <= enemies) {
            // Even indices keep the starting side and odd ones take the other: when the level
            // starts RIGHT, staircases 0, 1 and 2 must be right, left, right.
            const bool startsRight = level->targetStairDirection == STAIR_DIR::RIGHT;
            const bool right = startsRight == (k % 2 == 0);
            if (staircase->isRightStair != right) {
                problems.push_back("allStairCaseSpawners[" + std::to_string(k) + "] \"" +
                                   staircase->GetGameObject().Path() + "\" is built as " +
                                   (right ? "left" : "right") +
                                   ", but the stairs go the other way while it is fought (set "
                                   "isRightStair to " +
                                   (right ? "true" : "false") + ")");
            }
        }
    }
}

void StairCasesSpawner::Start() {
    Scene& scene = GetScene();
    groundMesh = scene.FindWithTag("Ground")->GetComponent<MeshRenderer>();
    zScaleStair = prefabStair->Root()->GetTransform().LocalScale().z;
    const GradientScript* gradient = GetComponent<GradientScript>();
    // Uses the offset as stored, before the line below replaces it with the first staircase's
    // share.
    groundMesh->SetColor("_Color", gradient->GetColorAt(currentGradientOffset));

    const size_t count = allStairCaseSpawners.size();
    // With four staircases the colours are taken at 0.25, 0.5, 0.75 and 1, so the last staircase
    // matches the sky set at the end.
    gradientColorOffset = currentGradientOffset = 1.0f / static_cast<float>(count);
    currentColor = gradient->GetColorAt(1.0f / static_cast<float>(count));

    const float q = zScaleStair * 0.25f;
    zOffset = q;
    const Callback<float, float> after(this, &StairCasesSpawner::AfterSpawningStaircase);
    for (const Ref<StairCaseSpawner>& staircase : allStairCaseSpawners) {
        // While this is false a staircase keeps its own place; AfterSpawningStaircase turns it on
        // for the rest of the run. With a stair depth of 2 and the first left in place, the second
        // goes to z 0.5 and the third to z 1.
        if (spawnInitialBlock) {
            Transform& t = staircase->GetTransform();
            t.SetPosition({xPosInitial, t.Position().y, zOffset});
            zOffset = zOffset + q;
            currentIndexOfSpawner = currentIndexOfSpawner + 1;
        }
        // Height and colour are passed by value, so what the callback changes during this call
        // reaches the next staircase and not this one.
        staircase->Spawn(after, spawnInitialBlock, yScaleInitialBlock, currentColor);
    }

    // Comes after the loop so that listeners find the points of the whole run in LevelData.
    OnFinishedSpawningStaircases.Raise();
    scene.FindWithTag("MainCamera")->GetComponent<Camera>()->backgroundColor =
        gradient->GetColorAt(1.0f);
}

void StairCasesSpawner::AfterSpawningStaircase(float initialStairYScale,
                                               float previousLastStairXPos) {
    spawnInitialBlock = true;
    // Heights add up along the run: with a rise of 0.6 per staircase and a start of 0, the
    // pedestals are 0.6 and then 1.2 high.
    yScaleInitialBlock = yScaleInitialBlock + initialStairYScale;
    xPosInitial = previousLastStairXPos;
    // After the last staircase this goes past 1 (1.25 with four), but no block is given that
    // colour.
    currentGradientOffset = currentGradientOffset + gradientColorOffset;
    currentColor = GetComponent<GradientScript>()->GetColorAt(currentGradientOffset);
}
