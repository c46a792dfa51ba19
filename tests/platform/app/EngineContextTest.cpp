/*
 * Checks that resetting the engine context returns the engine's process-wide state to its starting
 * values. A table pairs an action that disturbs one piece of state with a test that it is back to
 * normal, and a loop runs each pair between resets. A second test covers the scoped form, where
 * constructing and destroying a context do the cleaning.
 */
#include "platform/core/EngineContext.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/AppCommands.h"
#include "platform/core/AppFocus.h"
#include "platform/core/Core.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/Haptics.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Font.h"
#include "platform/render/FontAtlasCache.h"
#include "platform/render/RenderSettings.h"

namespace {

// One row of the table: dirty changes the state, clean reports whether the reset undid it, and
// name identifies the row when it fails. A new piece of global state needs a row here to be
// covered.
struct Piece {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> clean;
};

// A listener left subscribed by a test or a scene that did not tidy up.
struct Listener {
    void OnFocus(bool) {}
    void OnBack(BackCommand&) {}
    void OnPause() {}
};
// Lives as long as the process, so a subscription still in place never points at a destroyed
// object.
Listener listener;

// The reset is expected to leave the generator as if seeded with 1, so this first value is what a
// clean generator must give next.
float FirstValueAfterSeed1() {
    Random::Seed(1);
    return Random::Value();
}

}  // namespace

// Each piece of engine state is dirtied on its own, then one reset must leave it as a fresh
// process (or a fresh test) expects it.
TEST(EngineContextTest, OneResetLeavesEachPieceClean) {
    // Static, so the captureless lambda in the table can use its address, and the scene outlives
    // the time it is set as active.
    static Scene dirtyScene("Dirty");
    // Taken before the loop because it reseeds the shared generator. The reset at the start of
    // each round clears that again.
    const float seeded = FirstValueAfterSeed1();
    // Each dirty step must move its state away from the default, or its row would pass without a
    // reset. The fog row sets the opposite of a fresh RenderSettings, so it holds whichever way
    // the default goes. The assets and font atlas rows only require that the test's folder is
    // gone, without fixing what the default folder is.
    const Piece pieces[] = {
        {"time",
         [] {
             Time::SetTimeScale(0.5f);
             Time::BeginFrame(0.05f);
         },
         [] {
             return Time::FrameCount() == 0 && Time::TimeScale() == 1.0f &&
                    Time::TimeSinceStart() == 0.0;
         }},
        {"input",
         [] {
             InputState held;
             held.pointerDown = true;
             held.touches.push_back(Touch{});
             Input::SetState(held);
         },
         [] { return !Input::GetMouseButton(0) && Input::TouchCount() == 0; }},
        {"screen size",
         [] {
             Input::SetScreenSize({10.0f, 20.0f});
         },
         [] { return Input::ScreenSize() == glm::vec2(720.0f, 1280.0f); }},
        {"log", [] { Log::Error("left over"); }, [] { return Log::Lines().empty(); }},
        {"random", [] { Random::Seed(99); }, [seeded] { return Random::Value() == seeded; }},
        {"active scene", [] { Scene::SetActive(&dirtyScene); },
         [] { return Scene::Active() == nullptr; }},
        {"focus listeners", [] { AppFocus::focusChanged.Subscribe(&listener, &Listener::OnFocus); },
         [] { return AppFocus::focusChanged.Count() == 0; }},
        {"back and pause listeners",
         [] {
             AppCommands::back.Subscribe(&listener, &Listener::OnBack);
             AppCommands::pauseKey.Subscribe(&listener, &Listener::OnPause);
         },
         [] { return AppCommands::back.Count() == 0 && AppCommands::pauseKey.Count() == 0; }},
        {"quit request", [] { AppCommands::RequestQuit(); },
         [] { return !AppCommands::TakeQuitRequest(); }},
        {"vibration switch", [] { Haptics::SetEnabled(false); }, [] { return Haptics::Enabled(); }},
        {"vibration pulses", [] { Haptics::Pulse(); }, [] { return Haptics::TakePulses() == 0; }},
        {"frame times", [] { FrameTimes::Record(0.016, 0.004, 0.008); },
         [] { return FrameTimes::Summarize().frame.count == 0; }},
        {"scene load asked for", [] { SceneManager::LoadScene("Elsewhere"); },
         [] { return !SceneManager::HasPendingLoad(); }},
        {"settings", [] { SettingsStore::SetInt("left.over", 3); },
         [] { return !SettingsStore::HasKey("left.over") && SettingsStore::DataDir().empty(); }},
        {"settings folder", [] { SettingsStore::SetDataDir("/tmp/engine-context-never-written"); },
         [] {
             return SettingsStore::DataDir().empty() && SettingsStore::AllValues().ints.empty();
         }},
        {"assets folder", [] { AssetLibrary::SetRoot("/tmp/engine-context-assets"); },
         [] { return AssetLibrary::Root() != "/tmp/engine-context-assets"; }},
        {"font file", [] { Font::SetDefaultPath("/tmp/engine-context.ttf"); },
         [] { return Font::DefaultFontPath().empty(); }},
        {"font atlas folder", [] { FontAtlasCache::SetFolder("/tmp/engine-context-atlas"); },
         [] { return FontAtlasCache::Folder() != "/tmp/engine-context-atlas"; }},
        {"look without a scene", [] { RenderSettings::Current().fog = !RenderSettings{}.fog; },
         [] { return RenderSettings::Current().fog == RenderSettings{}.fog; }},
    };
    for (const Piece& piece : pieces) {
        // The first reset clears what earlier rows or tests left, so a failure belongs to this row
        // alone; the second is the one under test.
        EngineContext::Reset();
        piece.dirty();
        EngineContext::Reset();
        // EXPECT and not ASSERT, so one dirty piece does not hide the rows after it.
        EXPECT_TRUE(piece.clean()) << piece.name << " is not clean after the reset";
    }
}

// The app and a test own one: it starts clean and leaves what the run did behind it clean.
TEST(EngineContextTest, AContextStartsAndEndsClean) {
    // Leaves a line in the log, so finding it empty inside the block shows that constructing the
    // context cleaned it.
    Log::Info("before");
    {
        // The context is destroyed at the closing brace, before the checks that follow. They would
        // see the setting and the frame count still in place if its destructor did not clean up.
        EngineContext context;
        EXPECT_TRUE(Log::Lines().empty());
        SettingsStore::SetInt("during", 1);
        Time::BeginFrame(0.02f);
    }
    EXPECT_FALSE(SettingsStore::HasKey("during"));
    EXPECT_EQ(Time::FrameCount(), 0);
}
