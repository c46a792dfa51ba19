#include "platform/core/AppCommands.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Input.h"

namespace {
constexpr std::string_view kBackKeys[] = {"escape", "ac back", "controller back"};
// A controller's Start pauses and resumes like P, but never quits: pressed on a title screen it
// means "let's go", not "goodbye".
constexpr std::string_view kPauseKeys[] = {"p", "controller start"};
}  // namespace

bool AppCommands::IsBackKey(std::string_view key) {
    return std::find(std::begin(kBackKeys), std::end(kBackKeys), key) != std::end(kBackKeys);
}

bool AppCommands::Dispatch(const InputState& input) {
    bool keepRunning = true;
    for (const std::string& key : input.keysDown) {
        if (IsBackKey(key)) {
            BackCommand command;
            back.Raise(command);
            keepRunning = keepRunning && command.taken;
        } else if (std::find(std::begin(kPauseKeys), std::end(kPauseKeys), key) !=
                   std::end(kPauseKeys)) {
            pauseKey.Raise();
        }
    }
    return !TakeQuitRequest() && keepRunning;
}

bool AppCommands::TakeQuitRequest() {
    const bool asked = quitRequested;
    quitRequested = false;
    return asked;
}
