// The run report: its shape (scene, frames, settings, log lines, text labels, fields) and the
// check of --report-fields before a run.
#include <fstream>

#include <gtest/gtest.h>

#include "AppTestContent.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/RunReport.h"

namespace {

class RunReportTest : public AppContentTest {};

TEST_F(RunReportTest, HoldsTheRunsState) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("B"));
    SettingsStore::SetInt("coins", 120);
    SettingsStore::SetFloat("revivePercent", 0.4f);
    Log::Info("hello");
    // Echo is off just around the deliberate error; the line is still recorded, as the check on
    // the last log entry shows.
    Log::SetEcho(false);
    Log::Error("something broke");
    Log::SetEcho(true);
    HeadlessDriver driver;
    driver.Run(5);

    const Json report = RunReport::Build(
        driver.FramesRun(), {"Wanderer.lastPress", "Wanderer.frames", "Wanderer.speed"});
    EXPECT_EQ(report["scene"], "B");
    EXPECT_EQ(report["frames"], 5);
    EXPECT_EQ(report["settings"]["int"]["coins"], 120);
    // Compared as text: 0.4f widened to a double would print as 0.4000000059604645, so the report
    // has to keep the short form.
    EXPECT_EQ(report["settings"]["float"]["revivePercent"].dump(), "0.4");
    ASSERT_GE(report["log"].size(), 2u);
    const Json& last = report["log"].back();
    EXPECT_EQ(last["level"], "error");
    EXPECT_EQ(last["text"], "something broke");
    // The whole array is compared, so order and count matter too; labels that cannot be seen stay
    // listed, with shown false.
    EXPECT_EQ(report["texts"], Json::parse(R"([
        {"path": "Canvas/Score", "text": "$ 120", "shown": true},
        {"path": "Canvas/Over", "text": "MISSED TOO MANY", "shown": false},
        {"path": "Canvas/Faded", "text": "x2", "shown": false}])"));
    EXPECT_EQ(report["fields"]["Wanderer.frames"], 5);
    EXPECT_EQ(report["fields"]["Wanderer.lastPress"], Json::parse("[0, 0]"));
    EXPECT_EQ(report["fields"]["Wanderer.speed"], 1.0);
}

TEST_F(RunReportTest, FieldOfATypeWithNoActiveComponentIsNull) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("B"));
    // This leaves no active Wanderer in the scene. The field must then be present and null, not
    // left out: operator[] on a const Json cannot add a missing key.
    SceneManager::ActiveScene()->Find("Other")->SetActive(false);
    const Json report = RunReport::Build(0, {"Wanderer.frames"});
    EXPECT_TRUE(report["fields"]["Wanderer.frames"].is_null());
}

TEST_F(RunReportTest, FieldsAreCheckedBeforeTheRun) {
    std::string error;
    EXPECT_TRUE(RunReport::CheckFields({"Wanderer.presses"}, error)) << error;
    EXPECT_FALSE(RunReport::CheckFields({"Wanderr.presses"}, error));
    EXPECT_NE(error.find("no component type Wanderr (did you mean Wanderer?)"), std::string::npos)
        << error;
    EXPECT_FALSE(RunReport::CheckFields({"Wanderer.presess"}, error));
    EXPECT_NE(error.find("Wanderer has no field \"presess\""), std::string::npos) << error;
    // "presses" is not a part of the misspelt "presess", so this match has to come from the
    // message offering the real field name.
    EXPECT_NE(error.find("presses"), std::string::npos) << error;
}

TEST_F(RunReportTest, WritesTheFileOrSaysWhyNot) {
    const std::string path = (root / "report.json").string();
    std::string error;
    ASSERT_TRUE(RunReport::Write(path, Json{{"frames", 3}}, error)) << error;
    // Reading through a fresh stream shows that Write has the text on disk by the time it returns.
    Json read;
    std::ifstream(path) >> read;
    EXPECT_EQ(read["frames"], 3);
    // The directory "missing" was not made, and Write must fail, naming the path, rather than
    // create it.
    EXPECT_FALSE(RunReport::Write((root / "missing" / "r.json").string(), Json{}, error));
    EXPECT_NE(error.find("missing/r.json"), std::string::npos) << error;
}

}  // namespace
