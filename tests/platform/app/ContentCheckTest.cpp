/*
 * Writes small scene and template files into a temporary folder, runs the content check over them,
 * and compares its failure count and printed lines with what was written. The fixture makes an
 * empty content tree before each test and removes it afterwards. Tests write their files first and
 * then check, because the check reads the folder as it stands at that moment.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/ContentCheck.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"

namespace {

class ContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineContext::Reset();
        RegisterPlatformComponents();
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("stairblade-check-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before TearDown may have left files under
        // this same name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates" / "fx");
        // The echo switch is shared by the whole process, so TearDown has to turn it back on for
        // later tests.
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::SetEcho(true);
        EngineContext::Reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::filesystem::path& relative, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Check reads it. The parent folder must already exist, as a stream does not create
        // one.
        std::ofstream(root / relative) << text;
    }
    int Check(std::string& output) {
        AssetLibrary::SetRoot(root.string());
        std::ostringstream out;
        const int failures = ContentCheck::Run(out);
        output = out.str();
        return failures;
    }

    std::filesystem::path root;
};

TEST_F(ContentCheckTest, GoodContentPassesAndEachBrokenFileIsNamed) {
    Write("scenes/scenes.json", R"({"scenes": ["Good", "Broken"]})");
    Write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
    Write("scenes/Broken.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    Write("templates/fx/Spark.json", R"({"name": "Spark"})");
    Write("templates/Bad.json", R"({"name": "Bad", "colour": 1})");

    std::string output;
    // Two failures: scene Broken, whose component type is unknown, and template Bad. Good and
    // fx/Spark pass, and fx/Spark also shows that subfolders are visited and kept in the printed
    // name.
    EXPECT_EQ(Check(output), 2) << output;
    EXPECT_NE(output.find("ok: scene Good"), std::string::npos) << output;
    EXPECT_NE(output.find("error: scene Broken"), std::string::npos) << output;
    EXPECT_NE(output.find("Nope"), std::string::npos) << output;
    EXPECT_NE(output.find("ok: template fx/Spark"), std::string::npos) << output;
    EXPECT_NE(output.find("error: template Bad"), std::string::npos) << output;
}

TEST_F(ContentCheckTest, AnEmptySceneListIsAnError) {
    Write("scenes/scenes.json", R"({"scenes": []})");
    std::string output;
    // Nothing here is broken, yet the count is 1: a check that found no scenes must not pass as
    // success.
    EXPECT_EQ(Check(output), 1) << output;
}

}  // namespace
