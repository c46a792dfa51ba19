#include <string>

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

}  // namespace
