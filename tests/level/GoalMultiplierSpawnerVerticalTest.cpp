/*
 * Builds a column of multiplier blocks from a template made in code, runs a frame and checks the
 * result. The column shuffles its values, stacks one block for each value that has table entries,
 * and tops them with an x1 block that has its own height and colour. Later tests follow the blocks
 * through a level clear, a hit, missing table entries and a moving camera. Column and bus are
 * created with the lifecycle suspended, so the settings must be complete before it resumes.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/EventManager.h"
#include "level/GoalMultipleBlock.h"
#include "level/GoalMultiplierSpawnerVertical.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

// Heights are sums of floats and label positions come from a projection, so they are compared with
// this tolerance and not exactly.
constexpr float kTol = 1e-5f;

class GoalMultiplierSpawnerVerticalTest : public SceneFixture {
  protected:
    // A block as the game's template builds one: the visible block, a label holder with its
    // label, and the outline (off).
    static Asset<ObjectTemplate> BlockTemplate() {
        auto made = std::make_shared<ObjectTemplate>("level/GoalBlock");
        Scene& holder = made->Holder();
        GameObject* root = holder.CreateObject("GoalBlock");
        // Width and depth differ from 1 so that the tests can tell whether a block keeps them when
        // its height is set.
        root->GetTransform().SetLocalScale({0.5f, 1.0f, 0.4f});
        auto* block = root->AddComponent<GoalMultipleBlock>();
        block->outlineHighlight = root->AddComponent<Outline>();
        block->outlineHighlight->SetEnabled(false);
        GameObject* visible = holder.CreateObject("Block", &root->GetTransform());
        visible->SetTag("GoalBlock");
        block->meshRenderer = visible->AddComponent<MeshRenderer>();
        GameObject* labelHolder = holder.CreateObject("LabelHolder", &root->GetTransform());
        // This field holds the label holder's object, not the Canvas component below it. The
        // holder is what gets rescaled against the block's height and switched off on a clear.
        block->canvas = labelHolder;
        GameObject* labels = holder.CreateObject("Labels", &labelHolder->GetTransform());
        labels->AddComponent<Canvas>()->sortOrder = -1;
        GameObject* label = holder.CreateObject("Label", &labels->GetTransform());
        label->AddComponent<RectTransform>();
        block->multipleText = label->AddComponent<Text>();
        return {"level/GoalBlock", made};
    }

    // A column of `values` with heights 0.5, 1, 1.5, 2 ... for multipliers 1, 2, 3, 4 ...
    GoalMultiplierSpawnerVertical* MakeColumn(std::vector<int> values) {
        // Adding a component to a live scene could wake it at once, before its template, values
        // and tables are set; suspended, it wakes with everything in place.
        scene->SuspendLifecycle();
        // The bus the column listens on for the clear.
        Make("Events")->AddComponent<EventManager>();
        GameObject* object = Make("GoalColumn");
        object->GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
        auto* column = object->AddComponent<GoalMultiplierSpawnerVertical>();
        column->prefabMultipleBlock = BlockTemplate();
        column->allMultipleValues = std::move(values);
        // The entry for multiplier v is at index v - 1. The tables end at 10, so 0 and 12 have no
        // entry.
        for (int v = 1; v <= 10; ++v) {
            column->multipleValueScales.push_back(0.5f * static_cast<float>(v));
            column->multipleValueColors.push_back({0.1f * static_cast<float>(v), 0.0f, 0.0f, 1.0f});
        }
        // Pure blue, while the table's colours have only red, so the top block cannot pass with a
        // table colour.
        column->lastBlockColor = {0.0f, 0.0f, 1.0f, 1.0f};
        scene->ResumeLifecycle();
        return column;
    }
    // Gives the blocks in child order, which is the order they are stacked in: the bottom one
    // first, the x1 block last.
    static std::vector<GoalMultipleBlock*> Blocks(const GoalMultiplierSpawnerVertical& column) {
        std::vector<GoalMultipleBlock*> blocks;
        for (const Transform* child : column.GetTransform().Children()) {
            blocks.push_back(child->GetGameObject().GetComponent<GoalMultipleBlock>());
        }
        return blocks;
    }
};

TEST_F(GoalMultiplierSpawnerVerticalTest, StacksTheShuffledMultipliersUnderAnX1Block) {
    // Whatever order the shuffle gives, each block stands on the summed heights of those below.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gets a scene of its own, so no blocks of the previous column remain. The
        // assignment destroys the old scene, so the new one has to be made the active one before
        // anything is built.
        scene = std::make_unique<Scene>("Test");
        Scene::SetActive(scene.get());
        // Seeded before the column exists, so that its shuffle is the same on every run.
        Random::Seed(seed);
        GoalMultiplierSpawnerVertical* column = MakeColumn({2, 3, 5});
        Step();
        const std::vector<GoalMultipleBlock*> blocks = Blocks(*column);
        ASSERT_EQ(blocks.size(), 4u);
        // The shuffle reorders the column's own list, so read after the frame it tells which value
        // each block should carry.
        std::vector<int> order = column->allMultipleValues;
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{2, 3, 5})) << "a shuffle keeps every value";
        float height = 0.0f;
        for (size_t i = 0; i < blocks.size(); ++i) {
            // The index one past the values is the x1 block. Its height is 1, not the 0.5 that the
            // table holds for multiplier 1.
            const int v = i < order.size() ? order[i] : 1;
            const float scale = i < order.size() ? 0.5f * static_cast<float>(v) : 1.0f;
            const Transform& t = blocks[i]->GetTransform();
            EXPECT_NEAR(t.Position().y, height, kTol);
            EXPECT_NEAR(t.Position().x, 3.0f, kTol);
            EXPECT_EQ(t.LocalScale(), glm::vec3(0.5f, scale, 0.4f));
            EXPECT_EQ(blocks[i]->multipleValue, static_cast<float>(v));
            EXPECT_EQ(blocks[i]->multipleText->text, std::string("x").append(std::to_string(v)));
            const Color c = blocks[i]->meshRenderer->GetColor("_Color");
            EXPECT_EQ(
                c, i < order.size() ? column->multipleValueColors[v - 1] : column->lastBlockColor);
            // Added after the checks, so each block is compared with the sum of the heights below
            // it, without its own.
            height += scale;
        }
        EXPECT_NEAR(height, 6.0f, kTol);  // 1 + 1.5 + 2.5 below, 1 on top
        EXPECT_NEAR(blocks.back()->GetTransform().Position().y, 5.0f, kTol);
    }
}

TEST_F(GoalMultiplierSpawnerVerticalTest, TheLabelsGoWhenTheLevelIsCleared) {
    GoalMultiplierSpawnerVertical* column = MakeColumn({2, 3});
    Step();
    // The column must tell the events apart: a game over comes first and has to leave the labels
    // on, so that the later check can only be met by the clear.
    EventManager::TriggerEvent_String(EVENT_TYPE::GAME_OVER, "MISSED TOO MANY");
    for (const GoalMultipleBlock* block : Blocks(*column)) {
        EXPECT_TRUE(block->canvas->ActiveSelf()) << "a game over leaves them";
    }
    EventManager::TriggerEvent(EVENT_TYPE::LEVEL_CLEAR);
    for (const GoalMultipleBlock* block : Blocks(*column)) {
        EXPECT_FALSE(block->canvas->ActiveSelf());
    }
}

TEST_F(GoalMultiplierSpawnerVerticalTest, AnEmptyListLeavesOneX1BlockAtTheBottom) {
    GoalMultiplierSpawnerVertical* column = MakeColumn({});
    Step();
    const std::vector<GoalMultipleBlock*> blocks = Blocks(*column);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(blocks[0]->GetTransform().Position().y, 0.0f, kTol);
    // The table's height for multiplier 1 is 0.5, so a height of 1 shows that the top block does
    // not use it.
    EXPECT_EQ(blocks[0]->GetTransform().LocalScale().y, 1.0f);
    EXPECT_EQ(blocks[0]->multipleText->text, "x1");
    EXPECT_EQ(blocks[0]->meshRenderer->GetColor("_Color"), column->lastBlockColor);
}

TEST_F(GoalMultiplierSpawnerVerticalTest, SetUpKeepsTheLabelInShapeAndWritesTheShortestText) {
    GoalMultiplierSpawnerVertical* column = MakeColumn({});
    Step();
    GoalMultipleBlock& block = *Blocks(*column).front();
    struct Case {
        float scale;
        float value;
        const char* text;
        float holderY;
    };
    // The holder's height is the inverse of the block's, so the two multiply to 1 and the text is
    // not stretched: 1 / 2 = 0.5 and 1 / 0.25 = 4. All cases reuse one block, so the holder's
    // scale has to be set afresh and not multiplied onto the last one. Whole values are written
    // without decimals.
    for (const Case c : {Case{2.0f, 2.0f, "x2", 0.5f}, Case{0.25f, 10.0f, "x10", 4.0f},
                         Case{1.0f, 1.5f, "x1.5", 1.0f}}) {
        SCOPED_TRACE(c.text);
        block.SetUp(c.scale, {0.5f, 0.5f, 0.5f, 1.0f}, c.value);
        EXPECT_NEAR(block.canvas->GetTransform().LocalScale().y, c.holderY, kTol);
        EXPECT_EQ(block.multipleText->text, c.text);
        EXPECT_EQ(block.multipleValue, c.value);
    }
}

TEST_F(GoalMultiplierSpawnerVerticalTest, AHitLightsTheOutlineForGood) {
    GoalMultiplierSpawnerVertical* column = MakeColumn({2});
    Step();
    GoalMultipleBlock& block = *Blocks(*column).front();
    EXPECT_FALSE(block.outlineHighlight->IsOn());
    block.OnGoal();
    // A second hit must not switch the outline off again, as a toggle would.
    block.OnGoal();
    Step();
    EXPECT_TRUE(block.outlineHighlight->IsOn());
    EXPECT_FALSE(Blocks(*column).back()->outlineHighlight->IsOn()) << "only the block hit";
}

TEST_F(GoalMultiplierSpawnerVerticalTest, AMultiplierWithoutATableEntryIsReportedAndLeftOut) {
    Log::SetEcho(false);
    GoalMultiplierSpawnerVertical* column = MakeColumn({2, 12, 0});
    // A height of zero counts as no usable entry, so multiplier 2 is reported along with 12 and 0,
    // in the order of the list.
    column->multipleValueScales[1] = 0.0f;  // the height of multiplier 2
    std::vector<std::string> problems;
    column->CheckContent(problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("multiplier 2"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("multiplier 12"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("multiplier 0"), std::string::npos) << problems[2];

    // Mended before the frame that builds the blocks, so x2 gets its block while 12 and 0 are
    // logged and skipped.
    column->multipleValueScales[1] = 1.0f;
    Step();
    Log::SetEcho(true);
    EXPECT_TRUE(LogHas("multiplier 12"));
    EXPECT_TRUE(LogHas("multiplier 0"));
    EXPECT_EQ(Blocks(*column).size(), 2u) << "the x2 block and the x1 block";
}

TEST_F(GoalMultiplierSpawnerVerticalTest, EachLabelSitsOnItsBlockAndHidesOffScreen) {
    GameObject* cameraObject = Make("Main Camera");
    cameraObject->SetTag("MainCamera");
    const Camera* camera = cameraObject->AddComponent<Camera>();
    // In line with the column in x and 6 units in front of it in z, so the unrotated camera looks
    // straight at the blocks.
    cameraObject->GetTransform().SetPosition({3.0f, 1.0f, -4.0f});
    GoalMultiplierSpawnerVertical* column = MakeColumn({2});
    Step(2);
    for (const GoalMultipleBlock* block : Blocks(*column)) {
        const Transform& visible = block->meshRenderer->GetTransform();
        // The point lies half a unit towards the camera in the visible block's own space, so it
        // follows the block's height and position. Viewport coordinates run from 0 to 1 across the
        // screen, as anchors do, so the two can be compared directly.
        const glm::vec3 expected =
            camera->WorldToViewportPoint(visible.TransformPoint({0.0f, 0.0f, -0.5f}));
        const auto* rect = block->multipleText->GetComponent<RectTransform>();
        EXPECT_NEAR(rect->AnchorMin().x, expected.x, kTol);
        EXPECT_NEAR(rect->AnchorMin().y, expected.y, kTol);
        EXPECT_GT(block->multipleText->GetTransform().LocalScale().x, 0.0f);
    }
    // A quarter turn leaves the column beside the camera and out of view. The label is then hidden
    // by a scale of zero, which is set and not computed, so it can be compared exactly.
    cameraObject->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // looking away
    Step();
    for (const GoalMultipleBlock* block : Blocks(*column)) {
        EXPECT_EQ(block->multipleText->GetTransform().LocalScale(), glm::vec3(0.0f));
    }
}

}  // namespace
