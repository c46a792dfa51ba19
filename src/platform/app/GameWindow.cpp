#include "platform/app/GameWindow.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <stb_image.h>

#include "platform/app/AppOptions.h"
#include "platform/app/FrameDrawer.h"
#include "platform/app/PlayArea.h"
#include "platform/app/WebShell.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/AppFocus.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/io/AssetLibrary.h"
#include "platform/render/GlContext.h"

// Index: the display | opening and closing | events | the frame

namespace {
// SDL's stand-ins for a missing display: a window there is drawn, but nobody can see it.
bool IsInvisibleVideoDriver(const char* driver) {
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The window's icon: the blade of the launch splash, as installed for the desktop's menus.
void SetWindowIcon(SDL_Window* window) {
    const std::string path = AssetLibrary::PathOf("icons/stairblade-64.png");
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Info("no window icon: " + path + " could not be read");
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

// The refresh rate of the display the window is on; 0 when it does not say.
double RefreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0.0;
    }
    return mode.refresh_rate;
}

// A player's window fits the screen it opens on. A scripted run (a frame count given) opens at
// the size asked for, so its pictures and reports are the same on every machine.
glm::ivec2 WindowSizeFor(const AppOptions& options) {
    SDL_Rect usable{0, 0, 0, 0};
    if (options.frames > 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 0, 0};
    }
    const glm::ivec2 asked(options.windowWidth, options.windowHeight);
    const glm::ivec2 size =
        PlayArea::WindowSize(asked, options.windowSizeGiven, glm::ivec2(usable.w, usable.h));
    if (options.windowSizeGiven && size != asked) {
        // A portrait window taller than the screen would hide the bottom of the game.
        Log::Info("window " + std::to_string(asked.x) + "x" + std::to_string(asked.y) +
                  " does not fit the screen; using " + std::to_string(size.x) + "x" +
                  std::to_string(size.y));
    }
    return size;
}
}  // namespace

// --- the display ---

// A video driver asked for by name (a console's kmsdrm) is SDL's to try; without one, the
// display libraries SDL tries would have their own say about a missing display.
bool GameWindow::DisplayMayExist() {
    if (WebShell::kInBrowser) {
        return true;  // the page's canvas
    }
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        return true;
    }
    return IsSet("SDL_VIDEODRIVER") && !IsInvisibleVideoDriver(std::getenv("SDL_VIDEODRIVER"));
}

GameWindow::GameWindow(double (*now)()) : now_(now) {}

GameWindow::~GameWindow() {
    Close();
}

GameWindow::VideoStart GameWindow::StartVideo(std::string& error) {
    // A touch is also the primary pointer (players on phones expect both); the desktop mouse is
    // the pointer only, so one click is not reported twice as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Wayland matches a window to its menu entry by this id (the installed .desktop file's
    // name); on X11 the class stays the executable's name, as the entry's StartupWMClass says.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.stairblade.Stairblade", 0);
    sdlStarted_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!sdlStarted_) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        return VideoStart::FAILED;
    }
    if (IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
        return VideoStart::NO_DISPLAY;
    }
    // Controllers are a bonus: without the subsystem the game plays on with keys and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_ClearError();
    }
    return VideoStart::STARTED;
}

// --- opening and closing ---

bool GameWindow::Open(const AppOptions& options, std::string& error) {
    GlContext::PrepareWindowAttributes();
    const glm::ivec2 size = WindowSizeFor(options);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    handle_ = SDL_CreateWindow("Stairblade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, flags);
    if (handle_ == nullptr) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        return false;
    }
    // Smaller than this, the game's text cannot be read.
    SDL_SetWindowMinimumSize(handle_, 180, 180);
    fullscreen_.Settle(handle_, size.x, size.y);
    SetWindowIcon(handle_);
    pacer_.SetRefreshRate(RefreshRateOf(handle_));
    std::string reason;
    context_ = GlContext::ForWindow(handle_, reason);
    if (context_ == nullptr) {
        error = "cannot draw the game: " + reason +
                ". Update the graphics driver (OpenGL 3.3 or OpenGL ES 3.0 is needed).";
        return false;
    }
    Log::Info("drawing with " + context_->Description());
    // Vsync paces the loop; adaptive first (a late frame tears instead of waiting a whole one).
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    drawer_ = std::make_unique<FrameDrawer>();
    if (!drawer_->Init(reason)) {
        error = "cannot draw the game: " + reason;
        return false;
    }
    FitToSize();
    return true;
}

void GameWindow::FitToSize() {
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(handle_, &windowW, &windowH);
    SDL_GL_GetDrawableSize(handle_, &drawable_.x, &drawable_.y);
    context_->Resize(drawable_.x, drawable_.y);
    mapper_.SetWindowSize(glm::vec2(windowW, windowH), glm::vec2(drawable_));
}

void GameWindow::Close() {
    if (drawer_ != nullptr && context_ != nullptr && context_->MakeCurrent()) {
        drawer_->Shutdown();
    }
    controllers_.CloseAll();
    drawer_.reset();
    context_.reset();
    if (handle_ != nullptr) {
        SDL_DestroyWindow(handle_);
        handle_ = nullptr;
    }
    if (sdlStarted_) {
        // The app is SDL's only user: a full quit also closes its D-Bus connection.
        SDL_Quit();
        sdlStarted_ = false;
    }
}

// --- events ---

bool GameWindow::HandleEvents(bool& quit) {
    SDL_Event event;
    bool haveEvent = false;
    if (activity_.IsPaused() && !WebShell::kInBrowser) {
        // In the background: sleep until something happens, drawing nothing. (A hidden page
        // gets no animation frames, so the browser waits by itself.)
        haveEvent = SDL_WaitEvent(&event) != 0;
    } else {
        haveEvent = SDL_PollEvent(&event) != 0;
    }
    while (haveEvent) {
        HandleEvent(event, quit);
        haveEvent = !quit && SDL_PollEvent(&event) != 0;
    }
    return !quit && !activity_.IsPaused();
}

void GameWindow::HandleEvent(const SDL_Event& event, bool& quit) {
    bool forTheGame = true;
    if (event.type == SDL_QUIT) {
        quit = true;
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        forTheGame = HandleKey(event);
    } else if (event.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(event);
    }
    if (activity_.Handle(event)) {
        OnActivityChanged();
    }
    controllers_.Handle(event);
    if (forTheGame) {
        mapper_.Handle(event);
    }
}

bool GameWindow::HandleKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    // Esc is the game's Back (FrameLoop): it pauses play, and quits only where nothing takes it.
    if (key == SDLK_F11 || altEnter) {
        fullscreen_.Toggle(handle_);
        // Alt+Enter is the window's: its Enter must not also press a button or flip.
        return !altEnter;
    }
    return true;
}

void GameWindow::HandleWindowEvent(const SDL_Event& event) {
    if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        pacer_.SetRefreshRate(RefreshRateOf(handle_));
    } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        FitToSize();
    }
}

void GameWindow::OnActivityChanged() {
    if (activity_.IsPaused()) {
        // Touches held when the window went away may never report their end.
        mapper_.ReleaseAll();
        AudioDevice::SetPaused(true);
        Log::Info("paused: the window is in the background");
    } else {
        AudioDevice::SetPaused(false);
        clock_.Resume(now_());
        Log::Info("resumed");
    }
    // The game shows its own pause screen, so play stays paused until the player resumes.
    AppFocus::Notify(!activity_.IsPaused());
}

// --- the frame ---

void GameWindow::BeginFrame() {
    pacer_.BeginFrame(now_());
}

void GameWindow::PlayHaptics() {
    if (Haptics::TakePulses() > 0) {
        controllers_.Rumble(Haptics::kStrength, Haptics::kMilliseconds);
    }
}

void GameWindow::Draw(Scene* scene) {
    drawer_->Draw(scene, drawable_.x, drawable_.y);
}

bool GameWindow::WritePng(const std::string& path, std::string& error) {
    return drawer_->WritePng(path, drawable_.x, drawable_.y, error);
}

void GameWindow::Present() {
    context_->Present();
}

void GameWindow::SleepOutFrame() {
    // The browser paces frames itself, and a sleep there would hold up the page.
    if (WebShell::kInBrowser) {
        return;
    }
    if (const double rest = pacer_.SleepTime(now_()); rest > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
}
