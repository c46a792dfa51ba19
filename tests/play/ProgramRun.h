#pragma once
// Runs the real stairblade program as a player or a script would, with the source assets, and
// reads back its run report. Each test gets a folder of its own for data, reports and scripts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/io/JsonText.h"

struct ProgramRun {
    int code = -1;
    Json report;  // null when no report could be read
};

// `arguments` after the assets option; the report goes to `reportFile`.
inline ProgramRun RunGame(const std::string& arguments, const std::filesystem::path& reportFile) {
    std::filesystem::remove(reportFile);
    const std::string command = std::string(STAIRBLADE_EXECUTABLE) + " --assets " +
                                STAIRBLADE_SOURCE_ASSETS + " --report " + reportFile.string() +
                                " " + arguments + " >/dev/null 2>&1";
    ProgramRun run;
    run.code = std::system(command.c_str());
    std::ifstream in(reportFile);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!JsonText::Parse(text.str(), reportFile.string(), run.report, error)) {
        run.report = Json();
    }
    return run;
}

class ProgramRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("program-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};
