#pragma once
// The stairblade program once its command line is read: start-up (data folder, assets, font,
// seed, input script, the first scene), then the window loop or the headless run, then the run
// report and the screenshot. main() makes one and runs it; the Xvfb tests run it in-process.
// It runs the order of things; AppStartup readies the run, GameWindow is the window with its
// events, HeadlessDriver runs the frames without one.
//
// The window start: SDL's video, then the window and its GL context on the main thread while a
// helper thread opens the sound device and loads the first scene.
// Window loop, per frame: SDL events -> input state -> FrameLoop (scene Tick, pending load) ->
// draw (3D, then UI, in the 9:16 play area) -> present -> sleep out the rest of the display's
// refresh period where vsync did not. While the window is in the background it waits for events
// without drawing or advancing game time. In the browser a frame runs per animation frame of
// the page, and nothing sleeps or waits (see WebShell).
#include <memory>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/app/InputProvider.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/InputScript.h"
#include "platform/app/ReadySignal.h"
#include "platform/core/EngineContext.h"

class GameWindow;

class Application {
  public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs until the player quits or the frames asked for have run, then writes the report and
    // screenshot asked for. Returns the process exit code: 0, or 1 when start-up failed (the
    // reason is logged, and shown in a message box to a player at the window) or an output
    // could not be written.
    int Run();
    // The window loop's clock (seconds from any fixed origin; SDL's performance counter by
    // default). Tests give it a clock of their own, so frame times do not depend on the machine.
    void UseClock(double (*now)()) { now_ = now; }
    // A player fed each frame after the devices and the script (the autoplay bot); its report
    // joins the run report. Call before Run.
    void SetInputProvider(std::unique_ptr<InputProvider> provider) {
        provider_ = std::move(provider);
    }

  private:
    // Readies the run (AppStartup); false (told) on the first fault.
    bool Prepare();
    bool LoadFirstScene();
    void ReportFirstSceneFailure();
    int RunHeadless();
    int RunWindow();
    // The window run's start (video, window, first scene), its frames and its end.
    bool StartWindowRun();
    // SDL's video and the window, the first scene loading beside them; false (told) on failure.
    bool OpenWindowAndFirstScene();
    bool WindowLoopFrame();
    int EndWindowRun();
    void CloseWindow();
    // Handles the window's events, then runs and draws one frame. False when no frame was run.
    bool WindowFrame();
    // One frame of play: the script, the bot, the scene's tick; then the recording and haptics.
    void RunWindowFrame();
    // Writes --screenshot from the window's back buffer; a failure is logged and fails the run.
    void ScreenshotWindow();
    bool Finish(int frames);
    // The run report (--report) as it stands after `frames` frames.
    Json BuildReport(int frames) const;
    // Starts the --record script: how the run begins, with the window's drawable size.
    void BeginRecording(glm::ivec2 drawable);
    bool ScreenshotOffscreen();
    // Logs `message` as an error and, for a player at the window, shows it in a message box.
    void Fatal(const std::string& message);
    // The one line for a run with no display to show its window on.
    void NoDisplay();

    // First, so the run starts with clean engine state and leaves it clean.
    EngineContext context_;
    AppOptions options_;
    InputScript script_;
    std::unique_ptr<InputProvider> provider_;
    std::unique_ptr<InputRecorder> recorder_;
    uint64_t seed_ = 0;
    std::string firstScene_;
    std::unique_ptr<GameWindow> window_;
    // The window loop's state between frames.
    bool quit_ = false;
    bool screenshotTaken_ = false;
    bool outputsOk_ = true;
    int framesRun_ = 0;
    double (*now_)();
    ReadySignal ready_;
};
