/*
 * Writes a few JSON scenes and templates into a temporary folder, runs the content check on them
 * and compares its failure count and printed lines. The component types have to be registered
 * before the check runs, as the JSON refers to them by name, and AssetLibrary has to be pointed at
 * the folder first.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GameModules.h"
#include "platform/app/ContentCheck.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneManager.h"

namespace {

// `stairblade --check` on a small assets folder: mistakes the level components see in their own
// settings are reported like load errors, for scenes and for templates.
class LevelContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineContext::Reset();
        RegisterPlatformComponents();
        RegisterGameComponents();
        // The process id keeps test processes that run side by side out of each other's folders. A
        // folder left by an earlier process with the same id is removed before use.
        root = std::filesystem::temp_directory_path() /
               ("stairblade-level-check-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        Log::SetEcho(false);
    }
    // The log echo and the engine context outlive the fixture, so both are put back for the tests
    // that follow.
    void TearDown() override {
        Log::SetEcho(true);
        EngineContext::Reset();
        std::filesystem::remove_all(root);
    }
    // The parent folder must already exist, as an ofstream does not create one. The temporary
    // stream closes at the end of the statement, so the file is complete on return.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }

    std::filesystem::path root;
};

TEST_F(LevelContentCheckTest, NamesAGoalMultiplierWithoutATableEntry) {
    Write("scenes/scenes.json", R"({"scenes": ["Good", "Short"]})");
    Write("templates/Block.json",
          R"({"name": "Block", "components": [{"type": "GoalMultipleBlock"}]})");
    // Both scenes share this text and differ in what replaces VALUE. The tables have three
    // entries, for multipliers 1 to 3, so 3 passes and 5 does not.
    const std::string column = R"({"objects": [{"name": "Goal", "components": [
        {"type": "GoalMultiplierSpawnerVertical", "prefabMultipleBlock": "Block",
         "allMultipleValues": [2, VALUE], "multipleValueScales": [1, 0.5, 0.5],
         "multipleValueColors": [[1, 1, 1, 1], [1, 0, 0, 1], [0, 1, 0, 1]]}]}]})";
    const size_t value = column.find("VALUE");
    // value + 5 skips the five letters of the placeholder.
    Write("scenes/Good.json", column.substr(0, value) + "3" + column.substr(value + 5));
    Write("scenes/Short.json", column.substr(0, value) + "5" + column.substr(value + 5));
    // This template sets no tables, so its multiplier 4 has no entry either.
    Write("templates/Column.json",
          R"({"name": "Column", "components": [{"type": "GoalMultiplierSpawnerVertical",
              "prefabMultipleBlock": "Block", "allMultipleValues": [4]}]})");

    AssetLibrary::SetRoot(root.string());
    std::ostringstream out;
    const int failures = ContentCheck::Run(out);
    const std::string output = out.str();
    // The two failures are scene Short and template Column.
    EXPECT_EQ(failures, 2) << output;
    EXPECT_NE(output.find("ok: scene Good"), std::string::npos) << output;
    EXPECT_NE(output.find("error: scene Short: object \"Goal\", component "
                          "GoalMultiplierSpawnerVertical: multiplier 5"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("error: template Column: object \"Column\""), std::string::npos)
        << output;
    EXPECT_NE(output.find("ok: template Block"), std::string::npos) << output;
}

}  // namespace
