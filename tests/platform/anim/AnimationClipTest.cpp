/*
 * Checks how animation clips are parsed from JSON, sampled between keys and loaded by name. The
 * first tests parse text held in memory, then either sample a track at given times or expect a
 * null clip and an error naming the file and the fault. The asset tests write JSON files to a
 * temporary folder, point AssetLibrary at it and load from there, which also covers sharing and
 * the match between a file's name and the name inside it.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/anim/AnimModule.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Transform.h"
#include "platform/io/AssetLibrary.h"

namespace {

std::shared_ptr<AnimationClip> Parse(const std::string& text, std::string& error) {
    return AnimationClip::FromJson(text, "clips/Test.json", error);
}

// Opposite quaternions q and -q are the same rotation, hence the absolute value. The cap at 1
// stops rounding from pushing acos out of its range, which would give NaN. Near zero the arc
// cosine magnifies rounding: a dot product 6e-8 short of 1 already reads as about 0.04 degrees, so
// the tests allow 0.1.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Arm: turns 0 -> 90 -> 0 degrees about y at 0, 1, 2 s; Hips: moves up 1 m between 0.5 and 1.5 s.
const char* kSwing = R"({
  "name": "Test", "length": 2, "loop": true,
  "tracks": [
    {"bone": "Arm", "keys": [
      {"time": 0, "rotation": [0, 0, 0]},
      {"time": 1, "rotation": [0, 90, 0]},
      {"time": 2, "rotation": [0, 0, 0]}]},
    {"bone": "Hips", "keys": [
      {"time": 0.5, "position": [0, 1, 0]},
      {"time": 1.5, "position": [0, 2, 0]}]}
  ]})";

}  // namespace

TEST(AnimationClipTest, SamplesKeysExactlyAndSlerpsBetweenThem) {
    std::string error;
    auto clip = Parse(kSwing, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_TRUE(clip->loop);
    const AnimationClip::Track* arm = clip->FindTrack("Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->animatesRotation);
    EXPECT_FALSE(arm->animatesPosition);

    const glm::quat at90 = Transform::EulerToQuat({0, 90, 0});
    EXPECT_LT(AngleBetween(arm->SampleRotation(1.0f), at90), 0.1f);
    EXPECT_LT(AngleBetween(arm->SampleRotation(0.0f), glm::quat(1, 0, 0, 0)), 0.1f);
    // A quarter of the way from 0 to 90 degrees about one axis is 22.5 degrees about it.
    EXPECT_LT(AngleBetween(arm->SampleRotation(0.25f), Transform::EulerToQuat({0, 22.5f, 0})),
              0.1f);
    // Halfway back from 90 degrees at 1 s to 0 at 2 s, which shows that the second pair of keys is
    // used.
    EXPECT_LT(AngleBetween(arm->SampleRotation(1.5f), Transform::EulerToQuat({0, 45, 0})), 0.1f);

    // Positions lerp between keys and hold outside them.
    const AnimationClip::Track* hips = clip->FindTrack("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_FALSE(hips->animatesRotation);
    // 1 s is halfway between the keys at 0.5 and 1.5 s, so y = 1 + 0.5 * (2 - 1) = 1.5. The times
    // 0 and 2 lie inside the clip but outside the keys, where the nearest key's value holds.
    EXPECT_FLOAT_EQ(hips->SamplePosition(1.0f).y, 1.5f);
    EXPECT_FLOAT_EQ(hips->SamplePosition(0.0f).y, 1.0f);
    EXPECT_FLOAT_EQ(hips->SamplePosition(2.0f).y, 2.0f);
}

TEST(AnimationClipTest, SlerpTakesTheShortWayBetweenKeys) {
    std::string error;
    auto clip = Parse(R"({"length": 1, "tracks": [{"bone": "B", "keys": [
        {"time": 0, "rotation": [0, 170, 0]}, {"time": 1, "rotation": [0, -170, 0]}]}]})",
                      error);
    // The keys are 20 degrees apart one way and 340 the other, so the two paths have midpoints
    // half a turn apart and the check cannot confuse them.
    ASSERT_NE(clip, nullptr) << error;
    // Through 180, not back through 0.
    EXPECT_LT(
        AngleBetween(clip->tracks[0].SampleRotation(0.5f), Transform::EulerToQuat({0, 180, 0})),
        0.1f);
    EXPECT_FALSE(clip->loop);
}

TEST(AnimationClipTest, BadClipsAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Some texts break two rules, such as a negative length with no tracks, and the expected field
    // then shows which one is reported. The huge numbers fail at different stages: 1e400 overflows
    // a double and is refused as JSON, while 1e39 fits a double but not a float, whose limit is
    // about 3.4e38, and is refused at its own field.
    const Case cases[] = {
        {R"({"length": 1, "tracks": [)", "clips/Test.json:1:"},
        {R"([1, 2])", "expected a clip object"},
        {R"({"tracks": [{"bone": "B", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}]})",
         "field \"length\""},
        {R"({"length": -1, "tracks": []})", "field \"length\""},
        {R"({"length": 1, "speed": 2, "tracks": []})", "field \"speed\": unknown field"},
        {R"({"length": 1, "loop": "yes", "tracks": []})", "field \"loop\": expected true or false"},
        {R"({"length": 1, "tracks": []})", "field \"tracks\""},
        {R"({"length": 1, "tracks": [{"keys": []}]})", "field \"tracks[0].bone\""},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [{"time": 0, "rot": [0, 0, 0]}]}]})",
         "field \"tracks[0].keys[0].rot\": unknown field"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [
            {"time": 0.5, "rotation": [0, 0, 0]}, {"time": 0.5, "rotation": [0, 1, 0]}]}]})",
         "field \"tracks[0].keys[1].time\": must be later"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [{"time": 2, "rotation": [0, 0, 0]}]}]})",
         "field \"tracks[0].keys[0].time\": 2 lies outside the clip"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [{"time": 0, "rotation": [0, 0]}]}]})",
         "field \"tracks[0].keys[0].rotation\": expected [x, y, z]"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [
            {"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "position": [0, 0, 0]}]}]})",
         "field \"tracks[0].keys[1]\": every key of a track gives what its first key gives"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [{"time": 0}]}]})",
         "field \"tracks[0].keys[0]\": a key gives a rotation, a position or both"},
        {R"({"length": 1, "tracks": [
            {"bone": "B", "keys": [{"time": 0, "rotation": [0, 0, 0]}]},
            {"bone": "B", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}]})",
         "field \"tracks[1].bone\": bone \"B\" already has a track"},
        {R"({"length": 1e400, "tracks": []})", "number overflow"},
        {R"({"length": 1, "length": 2, "tracks": []})", "\"length\" appears twice"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [{"time": 0, "rotation": [0, 1e39, 0]}]}]})",
         "field \"tracks[0].keys[0].rotation\": expected [x, y, z]"},
        {R"({"length": 1, "tracks": [{"bone": "B", "keys": [{"time": 0, "position": [-1e39, 0, 0]}]}]})",
         "field \"tracks[0].keys[0].position\": expected [x, y, z]"},
        {R"({"length": 1e39, "tracks": []})", "field \"length\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.text, error), nullptr) << c.text;
        EXPECT_NE(error.find("clips/Test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

class ClipAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAnimComponents();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("stairblade-clips-" + std::to_string(::getpid()));
        // Write opens its files in the clips subfolder without creating it, so it has to exist
        // first.
        std::filesystem::create_directories(root / "clips");
        AssetLibrary::SetRoot(root.string());
    }
    void TearDown() override {
        EngineContext::Reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a Load can read it.
        std::ofstream(root / "clips" / (name + ".json")) << text;
    }
    std::filesystem::path root;
};

TEST_F(ClipAssetTest, LoadsByNameAndChecksTheNameInTheFile) {
    Write("Wave", R"({"name": "Wave", "length": 1,
        "tracks": [{"bone": "B", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}]})");
    // Valid in itself, but the name field says Wave while the file is Copy.json, and that mismatch
    // makes the load below fail.
    Write("Copy", R"({"name": "Wave", "length": 1,
        "tracks": [{"bone": "B", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}]})");
    std::string error;
    auto wave = AssetLibrary::Load<AnimationClip>("Wave", error);
    ASSERT_NE(wave, nullptr) << error;
    EXPECT_EQ(wave->name, "Wave");
    // Compares pointers, not contents: a second load has to hand back the same clip object.
    EXPECT_EQ(AssetLibrary::Load<AnimationClip>("Wave", error), wave) << "loaded once, shared";

    EXPECT_EQ(AssetLibrary::Load<AnimationClip>("Copy", error), nullptr);
    EXPECT_NE(error.find("Copy.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"name\""), std::string::npos) << error;

    EXPECT_EQ(AssetLibrary::Load<AnimationClip>("Missing", error), nullptr);
    EXPECT_NE(error.find("Missing"), std::string::npos) << error;
    EXPECT_EQ(AssetLibrary::Load<AnimationClip>("../Wave", error), nullptr);
}
