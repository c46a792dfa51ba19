/*
 * Builds runs of staircases in a small level scene and checks where the steps, pedestals, colours
 * and enemy positions end up. Tests of a whole run use BuildRun or follow the same order
 * themselves: build the level, adjust the staircases, resume the scene's lifecycle, then step the
 * one frame in which everything is built. Results are read back from the blocks, the level data
 * and the finished event. The content checks instead call CheckContent before the lifecycle
 * resumes and count the problems it lists.
 */
#include <vector>

#include <gtest/gtest.h>

#include "support/LevelScene.h"
#include "support/SceneFixture.h"

namespace {

constexpr float kTol = 1e-5f;

struct Counter {
    int raised = 0;
    void Count() { ++raised; }
};

class StairCasesSpawnerTest : public SceneFixture {
  protected:
    void TearDown() override {
        // The event is static and was given the address of this fixture's counter. Left
        // subscribed, it would call into a destroyed object when a later test builds its run.
        StairCasesSpawner::OnFinishedSpawningStaircases.Clear();
        SceneFixture::TearDown();
    }
    // Builds the run of `sides` and lets its first frame (the whole build) run.
    void BuildRun(const std::vector<bool>& sides, int countSteps = 2) {
        run.Build(*scene, sides);
        // Step counts must be in place before the lifecycle resumes, since the first frame builds
        // with them.
        for (StairCaseSpawner* staircase : run.staircases) {
            staircase->countSteps = countSteps;
        }
        // Subscribed before the frame runs, because the build raises the event within it and a
        // later subscription would miss it.
        StairCasesSpawner::OnFinishedSpawningStaircases.Subscribe(&finished, &Counter::Count);
        scene->ResumeLifecycle();
        Step();
    }
    Color G(float f) const { return run.gradient->GetColorAt(f); }

    LevelScene run;
    Counter finished;
};

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, kTol);
    EXPECT_NEAR(actual.g, expected.g, kTol);
    EXPECT_NEAR(actual.b, expected.b, kTol);
    EXPECT_NEAR(actual.a, expected.a, kTol);
}

// Placement of each staircase and its pedestal, for runs of one, two and three staircases with
// the default steps, both ways round, and with single-step staircases.
struct RunCase {
    // Becomes part of the test's name, so it must be unique among the cases and use only letters,
    // digits or underscores.
    const char* name;
    std::vector<bool> sides;
    int countSteps;
    std::vector<float> x;           // world x of every staircase
    std::vector<float> pedestals;   // y scale of each pedestal (none for the first)
    std::vector<float> firstStepY;  // local y of each staircase's lowest step
};

class StairCasesRunTest : public StairCasesSpawnerTest,
                          public ::testing::WithParamInterface<RunCase> {};

TEST_P(StairCasesRunTest, ChainsEveryStaircaseOntoTheTopOfThePreviousOne) {
    const RunCase& c = GetParam();
    BuildRun(c.sides, c.countSteps);
    const float q = LevelScene::kStepDepth * 0.25f;
    ASSERT_EQ(run.staircases.size(), c.x.size());
    for (size_t k = 0; k < c.x.size(); ++k) {
        SCOPED_TRACE(k);
        const glm::vec3 p = run.staircases[k]->GetTransform().Position();
        EXPECT_NEAR(p.x, c.x[k], kTol);
        EXPECT_NEAR(p.y, 0.0f, kTol);
        EXPECT_NEAR(p.z, static_cast<float>(k) * q, kTol);
        const std::vector<Transform*> blocks = run.Blocks(k);
        // A pedestal, where there is one, is the first block and the steps follow from the lowest
        // up, so this count is also the index of the lowest step.
        const size_t pedestals = k == 0 ? 0 : 1;
        ASSERT_EQ(blocks.size(), pedestals + static_cast<size_t>(c.countSteps));
        if (k > 0) {
            const Transform& pedestal = *blocks.front();
            EXPECT_NEAR(pedestal.LocalScale().y, c.pedestals[k - 1], kTol);
            EXPECT_NEAR(pedestal.LocalScale().x, LevelScene::kStepWidth, kTol);
            EXPECT_NEAR(pedestal.LocalPosition().y, 0.0f, kTol) << "left where instantiated";
            ExpectColor(LevelScene::StepColor(pedestal), LevelScene::StepColor(*blocks.back()));
        }
        EXPECT_NEAR(blocks[pedestals]->LocalPosition().y, c.firstStepY[k], kTol);
    }
    // The index stops on the last staircase, not one past it, and the event is raised once for the
    // run, not once per staircase.
    EXPECT_EQ(run.spawner->currentIndexOfSpawner, static_cast<int>(c.x.size()) - 1);
    EXPECT_EQ(finished.raised, 1);
}

// Two steps rise 0.3 each, so the second staircase is lifted by 0.6 and the third by 1.2. The
// lowest step sits at half its pedestal's scale: 0.3, then 0.6. Each staircase takes the x of the
// top step before it, 0.15 to the side, and turning back cancels that: 0, 0.15, 0. A single step
// has no sideways shift, so x stays 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, StairCasesRunTest,
    ::testing::Values(
        RunCase{"One", {true}, 2, {0.0f}, {}, {0.0f}},
        RunCase{"TwoRightThenLeft", {true, false}, 2, {0.0f, 0.15f}, {0.6f}, {0.0f, 0.3f}},
        RunCase{"TwoLeftThenRight", {false, true}, 2, {0.0f, -0.15f}, {0.6f}, {0.0f, 0.3f}},
        RunCase{
            "Three", {true, false, true}, 2, {0.0f, 0.15f, 0.0f}, {0.6f, 1.2f}, {0.0f, 0.3f, 0.6f}},
        RunCase{"SingleSteps",
                {true, false, true},
                1,
                {0.0f, 0.0f, 0.0f},
                {0.3f, 0.6f},
                {0.0f, 0.15f, 0.3f}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(StairCasesSpawnerTest, EveryStepNarrowsAndRisesByHalfAStep) {
    run.Build(*scene, {true});
    run.staircases[0]->countSteps = 3;
    run.staircases[0]->stepXScale = 0.2f;
    run.staircases[0]->stepYScale = 0.25f;
    scene->ResumeLifecycle();
    Step();
    const std::vector<Transform*> steps = run.Blocks(0);
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const float fi = static_cast<float>(i);
        // Step 2 is 1 - 2 * 0.2 = 0.6 wide and sits at x = 0.2, y = 0.25. Moving by half the lost
        // width keeps the right edge in place: 0.2 + 0.6 / 2 = 0.5, the same as 0 + 1 / 2 for step
        // 0.
        EXPECT_NEAR(steps[i]->LocalScale().x, 1.0f - fi * 0.2f, kTol);
        EXPECT_NEAR(steps[i]->LocalScale().y, 0.25f, kTol);
        EXPECT_NEAR(steps[i]->LocalScale().z, LevelScene::kStepDepth, kTol);
        EXPECT_NEAR(steps[i]->LocalPosition().x, fi * 0.1f, kTol);
        EXPECT_NEAR(steps[i]->LocalPosition().y, fi * 0.125f, kTol);
    }
}

TEST_F(StairCasesSpawnerTest, ColoursStepGroundAndSkyAlongTheGradient) {
    BuildRun({true, false, true});
    ExpectColor(run.ground->GetColor("_Color"), G(0.0f));
    // Staircase k takes the gradient at (k + 1) / N, reached by adding 1 / N each time.
    float offset = 1.0f / 3.0f;
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The blocks include the pedestal, so it has to match the colour of its own steps.
        for (const Transform* block : run.Blocks(k)) {
            ExpectColor(LevelScene::StepColor(*block), G(offset));
        }
        offset += 1.0f / 3.0f;
    }
    ExpectColor(run.camera->backgroundColor, G(1.0f));
    ExpectColor(LevelScene::StepColor(*run.Blocks(2).back()), G(1.0f));
}

TEST_F(StairCasesSpawnerTest, OneStaircaseTakesTheEndColourLikeTheSky) {
    BuildRun({true});
    // With one staircase (0 + 1) / 1 is already 1, so the first staircase lands on the end of the
    // gradient, not its start.
    ExpectColor(LevelScene::StepColor(*run.Blocks(0).front()), G(1.0f));
    ExpectColor(run.camera->backgroundColor, G(1.0f));
    EXPECT_EQ(run.spawner->currentIndexOfSpawner, 0);
}

TEST_F(StairCasesSpawnerTest, TheTopStepOfEveryStaircaseRecordsItsPositions) {
    BuildRun({true, false, true});
    const LevelData& level = *run.level;
    // One entry per staircase, although each has two steps. Asserted first because the loop below
    // indexes all four lists.
    ASSERT_EQ(level.enemyPositionsStart.size(), 3u);
    ASSERT_EQ(level.enemyPositions.size(), 3u);
    ASSERT_EQ(level.knifePositions.size(), 3u);
    ASSERT_EQ(level.enemyRotations.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Stair& top = *run.Blocks(k).back()->GetGameObject().GetComponent<Stair>();
        const bool right = k != 1;
        EXPECT_EQ(top.isRight, right);
        // On a right staircase the enemy stands at the left end and the player rests at the
        // right end; the reverse on a left one.
        EXPECT_EQ(level.enemyPositionsStart[k].Get(),
                  (right ? top.spawnPosLeftStart : top.spawnPosRightStart).Get());
        EXPECT_EQ(level.enemyPositions[k].Get(),
                  (right ? top.spawnPosLeft : top.spawnPosRight).Get());
        EXPECT_EQ(level.knifePositions[k].Get(),
                  (right ? top.spawnPosRight : top.spawnPosLeft).Get());
        const glm::vec3 facing = right ? glm::vec3(0, 270, 0) : glm::vec3(0, 90, 0);
        EXPECT_EQ(level.enemyRotations[k], facing);
    }
}

TEST_F(StairCasesSpawnerTest, ReportsHeightAndTopStepXToItsCallback) {
    // Stand-alone Spawn of a staircase placed at x = 2: right reports 2 + 0.15, left 2 - 0.15,
    // and one step reports its own x.
    struct Case {
        bool right;
        int steps;
        float rise;
        float lastX;
    };
    struct Report {
        // No case expects -1, so a value the callback did not set cannot pass.
        float rise = -1.0f;
        float lastX = -1.0f;
        int calls = 0;
        void Take(float r, float x) {
            rise = r;
            lastX = x;
            ++calls;
        }
    };
    for (const Case c : {Case{true, 2, 0.6f, 2.15f}, Case{false, 2, 0.6f, 1.85f},
                         Case{true, 1, 0.3f, 2.0f}, Case{false, 1, 0.3f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.right << " " << c.steps);
        LevelScene one;
        one.Build(*scene, {c.right});
        scene->ResumeLifecycle();
        StairCaseSpawner& staircase = *one.staircases[0];
        staircase.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        staircase.countSteps = c.steps;
        Report report;
        // No frame is stepped between this call and the checks, so the callback has to come before
        // Spawn returns.
        staircase.Spawn(Callback<float, float>(&report, &Report::Take), false, 0.0f,
                        Color::White());
        EXPECT_EQ(report.calls, 1);
        EXPECT_NEAR(report.rise, c.rise, kTol);
        EXPECT_NEAR(report.lastX, c.lastX, kTol);
        // The next case needs a scene without this staircase. The active scene is set again
        // because the assignment destroys the previous one.
        scene = std::make_unique<Scene>("Test");
        Scene::SetActive(scene.get());
    }
}

TEST_F(StairCasesSpawnerTest, CheckNamesStepsThatNarrowToNothing) {
    run.Build(*scene, {true});
    StairCaseSpawner& staircase = *run.staircases[0];
    struct Case {
        int steps;
        size_t problems;
    };
    // A step 1 wide losing 0.3 a step: four steps leave 0.1 on top, five nothing.
    for (const Case c : {Case{4, 0}, Case{5, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.steps);
        staircase.countSteps = c.steps;
        std::vector<std::string> problems;
        // The list starts empty for each count, so its size is the result of this check alone.
        // Five steps would end at 1 - 4 * 0.3 = -0.2, and having no steps at all is a problem too.
        staircase.CheckContent(problems);
        EXPECT_EQ(problems.size(), c.problems);
    }
    scene->ResumeLifecycle();
}

TEST_F(StairCasesSpawnerTest, CheckNamesTooFewStaircasesAndOnesBuiltToTheWrongSide) {
    run.Build(*scene, {true, true, false});
    const Asset<ObjectTemplate> enemy = LevelScene::StepTemplate();  // any template will do here
    run.level->prefabEnemies = {enemy};
    std::vector<std::string> problems;
    // One enemy calls for two staircases, right then left, so staircase 1 is named. Staircase 2
    // breaks the alternation as well but is not reported, as one kill does not lead that far.
    run.spawner->CheckContent(problems);
    ASSERT_EQ(problems.size(), 1u) << "staircase 1 is fought after one kill: left";
    EXPECT_NE(problems[0].find("allStairCaseSpawners[1] \"Stairs/StairCase1\" is built as right"),
              std::string::npos)
        << problems[0];

    // Starting left, staircase 0 is the wrong way round and 1 and 2 are right.
    run.level->targetStairDirection = STAIR_DIR::LEFT;
    // Three enemies call for four staircases, one more than there are, so the count is a problem
    // besides the direction of staircase 0.
    run.level->prefabEnemies = {enemy, enemy, enemy};
    problems.clear();
    run.spawner->CheckContent(problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("3 staircase(s) for 3 enemies"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("allStairCaseSpawners[0]"), std::string::npos) << problems[1];

    run.spawner->allStairCaseSpawners.clear();
    problems.clear();
    run.spawner->CheckContent(problems);
    EXPECT_EQ(problems.size(), 2u) << "empty, and too few";
    scene->ResumeLifecycle();
}

}  // namespace
