/*
 * Builds one staircase from copies of a single step template, all made children of this
 * component's object. Spawn keeps a running centre and width in its fields: each turn of the loop
 * places a block from them, then shifts and narrows them for the next. The last block registers
 * the enemy's and player's points, and the callback then receives the staircase's height and top
 * x. CheckContent applies the same narrowing rule to the authored values.
 */
#include "level/StairCaseSpawner.h"

#include <string>

#include "level/Stair.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

void StairCaseSpawner::Fields(FieldVisitor& v) {
    v.Field("prefabStair", prefabStair);
    v.Field("countSteps", countSteps, FieldRange{1, 1000});
    v.Field("stepYScale", stepYScale, FieldRange{0, 1000});
    v.Field("stepXScale", stepXScale, FieldRange{0, 1000});
    v.Field("isRightStair", isRightStair);
    v.Field("currentLocalPosX", currentLocalPosX);
    v.Field("currentLocalPosY", currentLocalPosY);
    v.Field("currentLocalXScale", currentLocalXScale);
    v.Field("offsetXPos", offsetXPos);
    v.Field("offsetYPos", offsetYPos);
}

void StairCaseSpawner::CheckContent(std::vector<std::string>& problems) const {
    const GameObject* step = prefabStair ? prefabStair->Root() : nullptr;
    if (step == nullptr || step->GetComponent<Stair>() == nullptr) {
        problems.push_back("prefabStair must name a step template whose root has a Stair");
        return;
    }
    // The first step has the template's full width and each later one loses stepXScale: width 1.0
    // with 4 steps of 0.3 leaves 0.1, and a fifth step would give -0.2. A count of 0 would pass on
    // width alone, so it is tested separately.
    const float topWidth =
        step->GetTransform().LocalScale().x - (static_cast<float>(countSteps) - 1.0f) * stepXScale;
    if (countSteps < 1 || topWidth <= 0.0f) {
        problems.push_back("countSteps " + std::to_string(countSteps) + " with stepXScale " +
                           std::to_string(stepXScale) +
                           " leaves the top step no width (fewer steps or a smaller stepXScale)");
    }
}

void StairCaseSpawner::Spawn(const Callback<float, float>& callback, bool spawnInitialBlock,
                             float initialStairYScale, Color clr) {
    const GameObject& step = *prefabStair->Root();
    Scene& scene = GetScene();
    Transform& self = GetTransform();

    // Restarted on every call, so values read into these fields beforehand do not affect the
    // build.
    currentLocalPosX = 0.0f;
    currentLocalPosY = 0.0f;
    currentLocalXScale = step.GetTransform().LocalScale().x;

    if (spawnInitialBlock) {
        GameObject* pedestal = scene.Instantiate(step, &self);
        pedestal->GetComponent<Stair>()->Setup(clr, isRightStair);
        Transform& t = pedestal->GetTransform();
        const glm::vec3 scale = t.LocalScale();
        t.SetLocalScale({scale.x, initialStairYScale, scale.z});
        // Half the pedestal's height puts the first step's centre level with its top, if the
        // template sits at y 0: height 1.2 gives 0.6.
        currentLocalPosY = initialStairYScale * 0.5f + currentLocalPosY;
    }

    // Shifting by half of what the width loses keeps the +x edges in line: width 1.0 at x 0 and
    // width 0.7 at x 0.15 both end at 0.5.
    offsetXPos = stepXScale * 0.5f;
    offsetYPos = stepYScale * 0.5f;
    for (int i = 0; i < countSteps; ++i) {
        GameObject* block = scene.Instantiate(step, &self);
        Stair* stair = block->GetComponent<Stair>();
        stair->Setup(clr, isRightStair);
        Transform& t = block->GetTransform();
        t.SetLocalScale({currentLocalXScale, stepYScale, t.LocalScale().z});
        t.SetLocalPosition({currentLocalPosX, currentLocalPosY, t.LocalPosition().z});
        currentLocalXScale = currentLocalXScale - stepXScale;
        currentLocalPosX = currentLocalPosX + offsetXPos;
        currentLocalPosY = currentLocalPosY + offsetYPos;
        if (i == countSteps - 1) {
            stair->CreateEnemy(i);
        }
    }

    const float rise = stepYScale * static_cast<float>(countSteps);
    // The loop shifts once more after the last step, so that shift is taken back: two steps of 0.3
    // end at 0.3, but the top one stands at 0.15.
    const float topStepX = currentLocalPosX - offsetXPos;
    const float ownX = self.LocalPosition().x;
    const float lastX = isRightStair ? topStepX + ownX : ownX - topStepX;
    callback(rise, lastX);
}
