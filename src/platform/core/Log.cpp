#include "platform/core/Log.h"

#include <cstdio>

namespace {
std::vector<LogLine>& Storage() {
    static std::vector<LogLine> lines;
    return lines;
}
bool echoEnabled = true;

void Write(LogLevel level, std::string_view text) {
    Storage().push_back({level, std::string(text)});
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
void Log::Clear() {
    Storage().clear();
}
void Log::SetEcho(bool echo) {
    echoEnabled = echo;
}
