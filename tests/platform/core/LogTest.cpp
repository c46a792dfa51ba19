#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(LogTest, KeepsABoundedTailOfTheNewestLines) {
    Log::SetEcho(false);
    Log::Clear();
    const size_t written = Log::kKeptLines * 5 + 7;
    for (size_t i = 0; i < written; ++i) {
        Log::Info("line " + std::to_string(i));
        ASSERT_LE(Log::Lines().size(), Log::kKeptLines);
    }
    Log::Error("the last one");
    const auto& lines = Log::Lines();
    ASSERT_GE(lines.size(), Log::kKeptLines / 2);
    EXPECT_EQ(lines.back().text, "the last one");
    EXPECT_EQ(lines.back().level, LogLevel::ERROR);
    // Nothing between the kept lines is missing: they are the newest, in order.
    EXPECT_EQ(Log::DroppedLines() + lines.size(), written + 1);
    EXPECT_EQ(lines.front().text, "line " + std::to_string(Log::DroppedLines()));

    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(Log::DroppedLines(), 0u);
    Log::SetEcho(true);
}

TEST(LogTest, TwoThreadsWritingLoseNoLine) {
    // The start-up logs from the window thread and the scene-loading thread at once.
    Log::SetEcho(false);
    Log::Clear();
    constexpr int kEach = 900;  // both together stay under kKeptLines: nothing is dropped
    const auto writeLines = [](const char* who) {
        for (int i = 0; i < kEach; ++i) {
            Log::Info(std::string(who) + std::to_string(i));
        }
    };
    std::thread other(writeLines, "other ");
    writeLines("main ");
    other.join();
    EXPECT_EQ(Log::Lines().size(), 2u * kEach);
    EXPECT_EQ(Log::DroppedLines(), 0u);
    Log::Clear();
    Log::SetEcho(true);
}

}  // namespace
