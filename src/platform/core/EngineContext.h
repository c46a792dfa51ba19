#pragma once
// The owner of the engine's process-wide state (time, input, log, random, scenes, settings,
// caches, fonts): the app and each test make one, so a run or a test starts clean with one call.
// The static APIs stay the way to read that state; modules above core add their part by a hook.
#include <cstddef>

class EngineContext {
  public:
    using ResetHook = void (*)();

    // Makes every piece of engine state clean for the run or test this context spans.
    EngineContext() { Reset(); }
    // Leaves the state clean again, so nothing of this run leaks into the next.
    ~EngineContext() { Reset(); }
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Puts all engine state back as a fresh process has it, except that saves stay in memory
    // (a reset never reads or writes the player's settings file) and Random is seeded 1.
    static void Reset();
    // Adds a module's reset to Reset (run newest first, before core's own); returns true so a
    // module can call it from a namespace-scope initialiser.
    static bool AddResetHook(ResetHook hook);
    // How many module hooks are registered (for the test that checks every piece comes clean).
    static size_t HookCount();
};
