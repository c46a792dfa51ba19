/*
 * Builds a column of multiplier blocks once and strips its labels when the level is cleared. Start
 * shuffles allMultipleValues in place, then places a copy of the template for each value, using
 * yPos as a running height that climbs with every block. Multiplier v takes its height and colour
 * from entry v - 1 of two parallel tables. HideLabels later finds the blocks again through the
 * children of this object, so they must stay parented here.
 */
#include "level/GoalMultiplierSpawnerVertical.h"

#include <string>

#include "level/GoalMultipleBlock.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

void GoalMultiplierSpawnerVertical::Awake() {
    RegisterInstance();
    // Built before OnEnable hands it to the bus; OnDisable passes the same member to take it off
    // again.
    onCleared = EventManager::Listener(this, &GoalMultiplierSpawnerVertical::HideLabels);
}

void GoalMultiplierSpawnerVertical::OnEnable() {
    EventManager::StartListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
}

void GoalMultiplierSpawnerVertical::OnDisable() {
    EventManager::StopListening(EVENT_TYPE::LEVEL_CLEAR, onCleared);
}

void GoalMultiplierSpawnerVertical::HideLabels() {
    // Looks at direct children only and passes over those that are not goal blocks. Just the
    // canvas is switched off, so the coloured block stays in view.
    for (const Transform* child : GetTransform().Children()) {
        if (GoalMultipleBlock* block = child->GetGameObject().GetComponent<GoalMultipleBlock>()) {
            if (block->canvas) {
                block->canvas->SetActive(false);
            }
        }
    }
}

void GoalMultiplierSpawnerVertical::OnDestroy() {
    ClearInstance();
}

void GoalMultiplierSpawnerVertical::Fields(FieldVisitor& v) {
    v.Field("prefabMultipleBlock", prefabMultipleBlock);
    v.Field("allMultipleValues", allMultipleValues);
    v.Field("multipleValueColors", multipleValueColors);
    v.Field("multipleValueScales", multipleValueScales);
    v.Field("lastBlockColor", lastBlockColor);
    v.Field("yPos", yPos);
}

void GoalMultiplierSpawnerVertical::CheckContent(std::vector<std::string>& problems) const {
    // Start dereferences the template, its root and the block component without testing them, so a
    // level has to pass this check.
    if (!prefabMultipleBlock || prefabMultipleBlock->Root() == nullptr ||
        prefabMultipleBlock->Root()->GetComponent<GoalMultipleBlock>() == nullptr) {
        problems.push_back(
            "prefabMultipleBlock must name a block template whose root has a GoalMultipleBlock");
    }
    for (const int v : allMultipleValues) {
        // For 0 the subtraction wraps to a huge index, but v < 1 rejects it before a table is
        // read. Multiplier 3 uses entry 2, so both tables need at least three entries.
        const size_t entry = static_cast<size_t>(v) - 1;
        if (v < 1 || entry >= multipleValueScales.size() || entry >= multipleValueColors.size()) {
            problems.push_back("multiplier " + std::to_string(v) +
                               " in allMultipleValues has no entry " + std::to_string(v - 1) +
                               " in multipleValueScales and multipleValueColors (multipliers "
                               "start at 1; give both tables at least " +
                               std::to_string(v) + " entries)");
        } else if (multipleValueScales[entry] == 0.0f) {
            problems.push_back("multipleValueScales[" + std::to_string(v - 1) +
                               "], the height of multiplier " + std::to_string(v) +
                               ", is 0 (give the block a height)");
        }
    }
}

void GoalMultiplierSpawnerVertical::Spawn() {}

void GoalMultiplierSpawnerVertical::Start() {
    // Every position swaps with any position, itself included (the count is read on each pass).
    for (size_t index = 0; index < allMultipleValues.size(); ++index) {
        const int a = allMultipleValues[index];
        // The result is used directly as an index, so this relies on Range leaving out its upper
        // bound. With {2, 3, 4}, index 0 and j 2 the list becomes {4, 3, 2}.
        const auto j =
            static_cast<size_t>(Random::Range(0, static_cast<int>(allMultipleValues.size())));
        allMultipleValues[index] = allMultipleValues[j];
        allMultipleValues[j] = a;
    }

    Scene& scene = GetScene();
    const GameObject& original = *prefabMultipleBlock->Root();
    const auto placeBlock = [&](float scale, Color c, float value) {
        GameObject* block = scene.Instantiate(original, &GetTransform());
        Transform& t = block->GetTransform();
        const glm::vec3 s = t.LocalScale();
        t.SetLocalScale({s.x, scale, s.z});
        const glm::vec3 p = t.Position();
        // Only the height is replaced; the copy keeps the x and z it was created with.
        t.SetPosition({p.x, yPos, p.z});
        block->GetComponent<GoalMultipleBlock>()->SetUp(scale, c, value);
    };
    for (const int v : allMultipleValues) {
        const size_t entry = static_cast<size_t>(v) - 1;
        if (v < 1 || entry >= multipleValueScales.size() || entry >= multipleValueColors.size()) {
            // stairblade --check reports this; a block without a height or colour is left out.
            Log::Error("GoalMultiplierSpawnerVertical in scene \"" + scene.Name() +
                       "\": multiplier " + std::to_string(v) +
                       " has no entry in multipleValueScales and multipleValueColors; its block "
                       "is left out");
            continue;
        }
        const float scale = multipleValueScales[entry];
        placeBlock(scale, multipleValueColors[entry], static_cast<float>(v));
        // Moves up by the height just placed: from yPos 0, heights 2 and 3 put the blocks at 0 and
        // 2 and the last one at 5. A skipped multiplier never gets here, so it leaves no gap.
        yPos = yPos + scale;
    }
    // The top block uses no table entry, so it is placed even when the list is empty.
    placeBlock(1.0f, lastBlockColor, 1.0f);
}
