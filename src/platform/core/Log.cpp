#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::vector<LogLine>& Storage() {
    static std::vector<LogLine> lines;
    return lines;
}
size_t dropped = 0;
bool echoEnabled = true;
// The start-up loads the first scene on a helper thread while the window opens: both may log.
std::mutex writing;

void Write(LogLevel level, std::string_view text) {
    const std::lock_guard<std::mutex> lock(writing);
    std::vector<LogLine>& lines = Storage();
    if (lines.size() >= Log::kKeptLines) {
        // Dropping half at once keeps each write cheap on average and the vector in one piece
        // for Lines().
        const size_t drop = Log::kKeptLines / 2;
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped += drop;
    }
    lines.push_back({level, std::string(text)});
    if (echoEnabled) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::ERROR ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::INFO, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::ERROR, text);
}
const std::vector<LogLine>& Log::Lines() {
    return Storage();
}
size_t Log::DroppedLines() {
    return dropped;
}
void Log::Clear() {
    const std::lock_guard<std::mutex> lock(writing);
    Storage().clear();
    dropped = 0;
}
void Log::SetEcho(bool echo) {
    echoEnabled = echo;
}
