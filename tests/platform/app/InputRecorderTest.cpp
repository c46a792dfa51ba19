// The --record script: what the mapper receives comes back out of InputScript::Parse as the
// same events in playable order, with the frame times and the start of the run.
#include <gtest/gtest.h>

#include "platform/app/HeadlessDriver.h"
#include "platform/app/InputMapper.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/InputScript.h"
#include "platform/core/Time.h"

namespace {

// Sends a recording through the same text form a script file has: Script() is dumped to JSON text
// and parsed again, so the tests judge what a replay would load and not the recorder's own state.
// The check is an EXPECT because a function that returns a value cannot use ASSERT; after a failed
// parse the caller still gets a script, so it must check the event count before indexing.
InputScript ReadBack(const InputRecorder& recorder) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(recorder.Script().dump(), "recorded", script, error)) << error;
    return script;
}

TEST(InputRecorderTest, WhatTheMapperReceivesReadsBackAsAPlayableScript) {
    InputRecorder recorder;
    recorder.Begin(42, "_Level3", {720, 1280},
                   {{"int", {{"levelNumber", 3}}}, {"float", Json::object()}});
    InputMapper mapper;
    mapper.SetWindowSize({720, 1280}, {720, 1280});
    // From here the recorder is told what the mapper receives, so the test feeds the mapper
    // directly and never hands an input to the recorder itself.
    recorder.Observe(mapper);

    // The recording starts at frame 4 to keep event frames apart from frame times, which are
    // counted from the first FrameTime call.
    recorder.BeginFrame(4);
    mapper.PointerMove({100, 100});
    mapper.PointerMove({360, 640});  // only where it ended up in the frame counts
    recorder.BeginFrame(5);
    mapper.PointerButton(true, {360, 640});
    mapper.PointerButton(false, {360, 640});  // a click between two frames
    mapper.PointerButton(false, {360, 640});  // nothing new
    mapper.KeyDown("Space");
    mapper.KeyDown("space");  // a repeat is no new press
    recorder.FrameTime(0.02f);
    recorder.BeginFrame(6);
    mapper.TouchBegin(0, {72, 128});
    mapper.TouchMove(0, {80, 128});
    mapper.KeyUp("space");
    mapper.ControllerButton(3, "a", true);
    recorder.FrameTime(0.015f);

    InputScript script = ReadBack(recorder);
    // The eight are the move (4), press and space down (5), click release, touch began, space up
    // and controller a down (6), and touch moved (7). The second move, the second release and the
    // repeated space add nothing. It is an ASSERT because the lines below index the list.
    ASSERT_EQ(script.Events().size(), 8u);
    const auto& events = script.Events();
    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::MOVE);
    EXPECT_EQ(events[0].frame, 4);
    // Positions are stored as fractions of the window: 360 / 720 = 0.5.
    EXPECT_FLOAT_EQ(events[0].position.x, 0.5f);
    EXPECT_EQ(events[1].kind, ScriptEvent::Kind::PRESS);
    EXPECT_EQ(events[1].frame, 5);
    EXPECT_FLOAT_EQ(events[1].position.x, 0.5f);
    EXPECT_FLOAT_EQ(events[1].position.y, 0.5f);
    EXPECT_EQ(events[2].kind, ScriptEvent::Kind::KEY) << "the key, in frame 5";
    // The release of the click goes in frame 6, where the mapper shows it too; the touch's
    // move follows its beginning a frame later.
    int releases = 0;
    // The later events are searched by kind, so their order within frame 6 is not part of what
    // this test fixes.
    for (const ScriptEvent& event : events) {
        if (event.kind == ScriptEvent::Kind::RELEASE) {
            ++releases;
            EXPECT_EQ(event.frame, 6);
        }
        if (event.kind == ScriptEvent::Kind::TOUCH && event.phase == TouchPhase::MOVED) {
            EXPECT_EQ(event.frame, 7);
        }
        // A controller button is recorded as a key named "controller a". Nothing releases it
        // during the recording, so it has to come back as held down and not as a struck key.
        if (event.kind == ScriptEvent::Kind::KEY && event.key == "controller a") {
            EXPECT_EQ(event.keyPhase, ScriptEvent::KeyPhase::DOWN);
        }
    }
    EXPECT_EQ(releases, 1);
    // The second argument is what comes back when no time was recorded. At 1.0 it cannot be
    // mistaken for a recorded time.
    EXPECT_FLOAT_EQ(script.FrameTime(1, 1.0f), 0.02f);
    EXPECT_FLOAT_EQ(script.FrameTime(2, 1.0f), 0.015f);
    EXPECT_FLOAT_EQ(script.FrameTime(3, 1.0f), 1.0f) << "beyond the recording";
    EXPECT_EQ(script.seed, 42u);
    EXPECT_EQ(script.scene, "_Level3");
    EXPECT_EQ(script.window, glm::ivec2(720, 1280));
    EXPECT_EQ(script.settings["int"]["levelNumber"], 3);

    // Played back, the move puts the pointer where it was.
    InputMapper replay;
    replay.SetWindowSize({720, 1280}, {720, 1280});
    // Only frame 4 is applied, so the press of frame 5 has not happened and the pointer has moved
    // without going down.
    script.Apply(4, replay);
    EXPECT_EQ(replay.State().pointerPosition, glm::vec2(360, 640));
    EXPECT_FALSE(replay.State().pointerDown);
}

// A script has no controller events, only keys, so the name "controller a" alone must make the
// mapper treat the key as the finger.
TEST(InputRecorderTest, AReplayedControllerButtonHoldsTheFingerAsItDid) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(
        R"({"events": [{"frame": 1, "type": "key", "key": "controller a", "phase": "down"}]})", "s",
        script, error))
        << error;
    InputMapper mapper;
    script.Apply(1, mapper);
    EXPECT_TRUE(mapper.State().pointerPressed);
    EXPECT_TRUE(mapper.State().pointerByKey);
}

struct BadStart {
    const char* json;
    const char* says;
};

// Each start has an empty event list, so the fault can only lie in the start itself. The error has
// to contain the offending key, and for a list of times the index too: -1 is the second entry,
// hence frameTimes[1].
TEST(InputRecorderTest, ABadRecordedStartIsNamed) {
    const BadStart cases[] = {
        {R"({"events": [], "frameTimes": [0.016, -1]})", "frameTimes[1]"},
        {R"({"events": [], "frameTimes": 3})", "\"frameTimes\" must be a list"},
        {R"({"events": [], "seed": -4})", "\"seed\""},
        {R"({"events": [], "window": [720]})", "\"window\""},
        {R"({"events": [], "settings": {"int": {"coins": "many"}}})", "\"settings\""},
        {R"({"events": [], "sede": 4})", "unknown key \"sede\""},
    };
    for (const BadStart& each : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(each.json, "rec.json", script, error)) << each.json;
        EXPECT_NE(error.find(each.says), std::string::npos) << error;
    }
    InputScript old;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(R"({"events": [{"frame": 2, "type": "press", "x": 0.5,
        "y": 0.5}]})",
                                   "old.json", old, error))
        << "a script of before keeps working: " << error;
    // Without "frameTimes" even frame 1 gets the caller's own frame time.
    EXPECT_FLOAT_EQ(old.FrameTime(1, 1.0f / 60.0f), 1.0f / 60.0f);
}

}  // namespace

namespace {

TEST(InputRecorderTest, AHeadlessReplayRunsEachFrameAtItsRecordedTime) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse(R"({"events": [], "frameTimes": [0.05, 0.025]})", "s", script, error))
        << error;
    // Time is global, so what earlier tests left in it is cleared before the driver steps.
    Time::Reset();
    HeadlessDriver driver;
    driver.SetScript(script);
    driver.StepFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f);
    driver.StepFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.025f);
    // Two times were recorded, so the third step falls back to the driver's fixed frame time.
    driver.StepFrame();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), HeadlessDriver::kFrameTime) << "after the recording";
}

}  // namespace
