// The headless driver: fixed frame time, scripted input on the right frames, a scene load asked
// for during a frame carried out before the next, and the same run for the same seed and script.
#include <gtest/gtest.h>

#include "AppTestContent.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/RunReport.h"

namespace {

// Frames count from 1, and positions are fractions of the screen with y up. Frame 2 holds both the
// pointer's release and a touch's start, so the two kinds of input are seen apart.
const char* kScript = R"({"events": [
    {"frame": 1, "type": "press", "x": 0.25, "y": 0.75},
    {"frame": 2, "type": "release", "x": 0.25, "y": 0.75},
    {"frame": 2, "type": "touch", "id": 0, "phase": "began", "x": 0.5, "y": 0.5},
    {"frame": 3, "type": "touch", "id": 0, "phase": "ended", "x": 0.5, "y": 0.5}]})";

class HeadlessDriverTest : public AppContentTest {
  protected:
    // Plays one whole run from a clean start and returns its report. Scene, log, clock and random
    // generator are all process-wide, so anything left from an earlier call could make two equal
    // runs differ.
    Json RunOnce(uint64_t seed, int frames, const std::string& scene = "B") {
        SceneManager::UnloadAll();
        Log::Clear();
        Time::Reset();
        // Seeded before the scene loads, so random values drawn while loading also follow the
        // seed.
        Random::Seed(seed);
        EXPECT_TRUE(SceneManager::LoadSceneNow(scene));
        InputScript script;
        std::string error;
        EXPECT_TRUE(InputScript::Parse(kScript, "script", script, error)) << error;
        HeadlessDriver driver({720.0f, 1280.0f});
        driver.SetScript(std::move(script));
        driver.Run(frames);
        // Built while the scene is still loaded, since the requested fields are those of its
        // Wanderer.
        return RunReport::Build(driver.FramesRun(), {"Wanderer.position", "Wanderer.frames"});
    }
};

TEST_F(HeadlessDriverTest, SameSeedAndScriptGiveTheSameRun) {
    Json first = RunOnce(7, 30);
    Json second = RunOnce(7, 30);
    // How long the frames took is the machine's, not the run's.
    EXPECT_EQ(first["frameTimes"]["frame"]["count"], 30);
    first.erase("frameTimes");
    second.erase("frameTimes");
    // The whole reports are compared as text, so a difference in any remaining field fails, not
    // just in the two requested.
    EXPECT_EQ(first.dump(), second.dump());
    EXPECT_EQ(first["fields"]["Wanderer.frames"], 30);
    const Json otherSeed = RunOnce(8, 30);
    // A different seed has to move the walker elsewhere. Otherwise the equality above would hold
    // even if the seed were ignored.
    EXPECT_NE(first["fields"]["Wanderer.position"], otherSeed["fields"]["Wanderer.position"]);
}

TEST_F(HeadlessDriverTest, FixedFrameTimeAndScriptedInputOnTheirFrames) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("B"));
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(kScript, "script", script, error)) << error;
    HeadlessDriver driver({720.0f, 1280.0f});
    driver.SetScript(std::move(script));
    auto* walker = SceneManager::ActiveScene()->FindObjectOfType<Wanderer>();
    ASSERT_NE(walker, nullptr);

    driver.StepFrame();
    EXPECT_EQ(walker->presses, 1);
    // 0.25 of 720 is 180 and 0.75 of 1280 is 960; y is not flipped.
    EXPECT_EQ(walker->lastPress, glm::vec2(180.0f, 960.0f));
    EXPECT_EQ(walker->touchesBegan, 0);
    driver.StepFrame();
    EXPECT_EQ(walker->touchesBegan, 1);
    // The release is scripted for frame 2 as well, so the pointer is already up after this step.
    EXPECT_FALSE(Input::GetMouseButton(0));
    driver.Run(58);
    // Two single steps and a run of 58: Run adds to the frames already stepped and does not start
    // over.
    EXPECT_EQ(driver.FramesRun(), 60);
    // Still one press and one touch after 60 frames, so a scripted event is delivered once and not
    // repeated.
    EXPECT_EQ(walker->presses, 1);
    EXPECT_EQ(walker->touchesBegan, 1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    // 60 frames of 1/60 second make one second of game time. The tolerance allows for rounding as
    // the float steps add up.
    EXPECT_NEAR(walker->gameTime, 1.0f, 1e-4f);
}

TEST_F(HeadlessDriverTest, SceneLoadAskedForInAFrameHappensBeforeTheNext) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    HeadlessDriver driver;
    driver.Run(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    driver.StepFrame();  // the walker asks for B during its third Update
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    auto* other = SceneManager::ActiveScene()->FindObjectOfType<Wanderer>();
    ASSERT_NE(other, nullptr);
    // The new scene is already active but has not been updated: the load is carried out after the
    // frame that asked for it, and B gets its first Update in the next step.
    EXPECT_EQ(other->frames, 0);
    driver.StepFrame();
    EXPECT_EQ(other->frames, 1);
}

}  // namespace
