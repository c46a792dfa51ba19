#include "platform/core/EngineContext.h"

#include <vector>

#include "platform/core/AppCommands.h"
#include "platform/core/AppFocus.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/Haptics.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {
// Built on first use: modules register from their own static initialisers, in any order.
std::vector<EngineContext::ResetHook>& Hooks() {
    static std::vector<EngineContext::ResetHook> hooks;
    return hooks;
}
}  // namespace

void EngineContext::Reset() {
    // Modules first: unloading a scene may still log, raise events or read input.
    const std::vector<ResetHook>& hooks = Hooks();
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) {
        (*hook)();
    }
    Scene::SetActive(nullptr);
    Time::Reset();
    Input::SetState({});
    Input::SetScreenSize({720.0f, 1280.0f});
    Log::Clear();
    Random::Seed(1);
    AppFocus::focusChanged.Clear();
    AppCommands::back.Clear();
    AppCommands::pauseKey.Clear();
    AppCommands::TakeQuitRequest();
    Haptics::SetEnabled(true);
    Haptics::TakePulses();
    FrameTimes::Reset();
}

bool EngineContext::AddResetHook(ResetHook hook) {
    Hooks().push_back(hook);
    return true;
}

size_t EngineContext::HookCount() {
    return Hooks().size();
}
