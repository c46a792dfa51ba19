#pragma once
// The game's window for the length of a window run: SDL's video, the window with its GL context
// and frame drawer, and what comes with them (the input mapper its events feed, whether it is in
// front, the controllers, fullscreen, the frame clock and pacer). Application owns one for a
// window run; headless runs and --check never make one.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/app/FrameClock.h"
#include "platform/app/FramePacer.h"
#include "platform/app/GameControllers.h"
#include "platform/app/InputMapper.h"
#include "platform/app/WindowActivity.h"
#include "platform/app/WindowFullscreen.h"

struct AppOptions;
struct SDL_Window;
union SDL_Event;
class FrameDrawer;
class GlContext;
class Scene;

class GameWindow {
  public:
    enum class VideoStart { STARTED, FAILED, NO_DISPLAY };

    // Whether a display may be there to show a window on: checked before anything starts, so
    // the one line is all a run without a display prints.
    static bool DisplayMayExist();

    // `now` is the window loop's clock (seconds from any fixed origin).
    explicit GameWindow(double (*now)());
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts SDL's video and controllers. FAILED with `error` when SDL cannot; NO_DISPLAY when
    // the only video there is would draw where nobody sees it. Call once, first.
    VideoStart StartVideo(std::string& error);
    // Opens the window `options` ask for, its GL context and the drawer. False with `error` (the
    // player's message) when one cannot be made; Handle() stays valid for a message box then.
    bool Open(const AppOptions& options, std::string& error);
    // Shuts down the drawer, the controllers, the context, the window and then SDL. Harmless
    // when done already.
    void Close();

    // Handles the events waiting (while the window is in the background, waits for one first).
    // False when no frame is to run: `quit` set, or the window is in the background.
    bool HandleEvents(bool& quit);
    // A frame of the loop begins (for the pacer).
    void BeginFrame();
    // Rumbles the controllers for the haptic pulses the last frame asked for.
    void PlayHaptics();
    // Draws `scene` (3D, then UI) into the back buffer.
    void Draw(Scene* scene);
    // Writes the back buffer to `path` as PNG. False with `error`.
    bool WritePng(const std::string& path, std::string& error);
    // Shows the frame drawn.
    void Present();
    // Sleeps the rest of the display's refresh period where vsync did not (never in the browser,
    // which paces frames itself).
    void SleepOutFrame();

    // The window's input mapper: its events, the script and the bot feed it; valid until Close.
    InputMapper& Mapper() { return mapper_; }
    WindowActivity& Activity() { return activity_; }
    FrameClock& Clock() { return clock_; }
    glm::ivec2 Drawable() const { return drawable_; }
    // The SDL window, or null before it opens (a message box's parent).
    SDL_Window* Handle() const { return handle_; }

  private:
    // One event: the window's own keys, display and size changes, focus, then the game's input.
    void HandleEvent(const SDL_Event& event, bool& quit);
    // F11 and Alt+Enter toggle fullscreen; false when the key is the window's alone.
    bool HandleKey(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    // The window came to the front or went to the background.
    void OnActivityChanged();
    // Reads the window's size and drawable size after it changed.
    void FitToSize();

    double (*now_)();
    SDL_Window* handle_ = nullptr;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<FrameDrawer> drawer_;
    InputMapper mapper_;
    WindowActivity activity_;
    FrameClock clock_;
    FramePacer pacer_;
    GameControllers controllers_;
    WindowFullscreen fullscreen_;
    glm::ivec2 drawable_{0};
    bool sdlStarted_ = false;
};
