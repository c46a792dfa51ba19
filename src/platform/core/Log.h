#pragma once
// Info and error log lines. Every line goes to standard error; the most recent ones are kept in
// memory so that a run report can list what was logged, as a bounded tail so that a long run
// (or a flood of errors) does not grow without limit. Info and Error may be called from any
// thread; Lines, DroppedLines and Clear belong to the main thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { INFO, ERROR };

struct LogLine {
    LogLevel level = LogLevel::INFO;
    std::string text;
};

class Log {
  public:
    // At most this many lines are kept; older ones are dropped in blocks of kKeptLines / 2.
    static constexpr size_t kKeptLines = 2000;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // The kept lines, oldest first: every line since the start (or the last Clear) until more
    // than kKeptLines were written, then at least the last kKeptLines / 2.
    static const std::vector<LogLine>& Lines();
    // How many lines were dropped from the front since the start (or the last Clear).
    static size_t DroppedLines();
    static void Clear();
    // Silences standard error (tests that provoke errors on purpose); lines are still kept.
    static void SetEcho(bool echo);
};
