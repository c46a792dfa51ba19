#pragma once
// Info and error log lines. Every line goes to standard error and is kept in memory so that a run
// report can list what was logged.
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
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // Every line written since the start (or the last Clear), oldest first.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // Silences standard error (tests that provoke errors on purpose); lines are still kept.
    static void SetEcho(bool echo);
};
