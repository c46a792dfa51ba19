#include "platform/app/Application.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <random>
#include <thread>

#include <SDL.h>
#include <stb_image.h>

#include "platform/app/ContentCheck.h"
#include "platform/app/FrameClock.h"
#include "platform/app/FrameDrawer.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/FramePacer.h"
#include "platform/app/GameControllers.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/InputMapper.h"
#include "platform/app/PlayArea.h"
#include "platform/app/RunReport.h"
#include "platform/app/WebShell.h"
#include "platform/app/WindowActivity.h"
#include "platform/app/WindowFullscreen.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/AppFocus.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetLibrary.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Font.h"
#include "platform/render/GlContext.h"

// Index: start-up | headless | window | finishing

struct Application::Window {
    SDL_Window* handle = nullptr;
    std::unique_ptr<GlContext> context;
    InputMapper mapper;
    WindowActivity activity;
    FrameClock clock;
    FramePacer pacer;
    GameControllers controllers;
    WindowFullscreen fullscreen;
    glm::ivec2 drawable{0};
    bool sdlStarted = false;
    // The window loop's state between frames.
    bool quit = false;
    bool screenshotTaken = false;
    bool ok = true;
};

namespace {
double SdlNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// SDL's stand-ins for a missing display: a window there is drawn, but nobody can see it.
bool IsInvisibleVideoDriver(const char* driver) {
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Checked before anything starts, so the one line is all a run without a display prints (the
// display libraries SDL tries have their own say otherwise). A video driver asked for by name
// (a console's kmsdrm) is SDL's to try.
bool DisplayMayExist() {
    if (WebShell::kInBrowser) {
        return true;  // the page's canvas
    }
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        return true;
    }
    return IsSet("SDL_VIDEODRIVER") && !IsInvisibleVideoDriver(std::getenv("SDL_VIDEODRIVER"));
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
}  // namespace

Application::Application(AppOptions options)
    : options_(std::move(options)), now_(&SdlNow), ready_(options_.readyFd) {}

Application::~Application() {
    CloseWindow();
}

int Application::Run() {
    WebShell::PrepareEnvironment();
    if (!options_.headless && !options_.check && !DisplayMayExist()) {
        NoDisplay();
        return 1;
    }
    if (!Prepare()) {
        return 1;
    }
    if (options_.check) {
        return ContentCheck::Run(std::cout) == 0 ? 0 : 1;
    }
    const int code = options_.headless ? RunHeadless() : RunWindow();
    SceneManager::UnloadAll();
    return code;
}

// --- start-up ---

namespace {
// An installed game keeps its assets in <prefix>/share/stairblade/assets next to <prefix>/bin, so
// a copy installed or moved anywhere finds its own assets before any compiled-in path.
std::string InstalledAssetsBesideExecutable() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    const std::filesystem::path candidate =
        std::filesystem::path(base) / ".." / "share" / "stairblade" / "assets";
    SDL_free(base);
    std::error_code ignored;
    return std::filesystem::is_directory(candidate, ignored)
               ? std::filesystem::weakly_canonical(candidate, ignored).string()
               : std::string();
}
}  // namespace

bool Application::Prepare() {
    if (options_.headless) {
        // A headless run is never heard: OpenAL Soft's null output, unless the caller chose one.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    if (!options_.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options_.assetsDir)) {
            Fatal("--assets: " + options_.assetsDir + " is not a folder");
            return false;
        }
        AssetLibrary::SetRoot(options_.assetsDir);
    } else if (const std::string beside = InstalledAssetsBesideExecutable(); !beside.empty()) {
        AssetLibrary::SetRoot(beside);
    }
    if (AssetLibrary::Root().empty()) {
        Fatal(
            "no assets folder found next to the game or where it is installed (give one with "
            "--assets DIR)");
        return false;
    }
    if (!options_.fontFile.empty()) {
        if (!std::filesystem::is_regular_file(options_.fontFile)) {
            Fatal("--font: " + options_.fontFile + " is not a font file that can be read");
            return false;
        }
        Font::SetDefaultPath(options_.fontFile);
    }
    std::string error;
    if (!options_.inputsFile.empty()) {
        if (!InputScript::Load(options_.inputsFile, script_, error)) {
            Fatal("--inputs: " + error);
            return false;
        }
        // A recorded run begins as it began, where the command line says nothing else.
        if (!options_.seedGiven && script_.seed.has_value()) {
            options_.seed = *script_.seed;
            options_.seedGiven = true;
        }
        if (options_.scene.empty()) {
            options_.scene = script_.scene;
        }
        if (!options_.windowSizeGiven && script_.window.x > 0) {
            options_.windowWidth = script_.window.x;
            options_.windowHeight = script_.window.y;
        }
        // Headless, a recording runs as long as it was recorded (the window runs until quit).
        if (options_.headless && options_.frames == 0) {
            options_.frames = script_.FrameTimeCount();
        }
    }
    if (options_.headless && options_.frames == 0) {
        Fatal("--headless needs --frames N: the --inputs script holds no frame times");
        return false;
    }
    if (!options_.dataDir.empty()) {
        std::error_code fault;
        std::filesystem::create_directories(options_.dataDir, fault);
        SettingsStore::SetDataDir(options_.dataDir);
    } else if (options_.headless) {
        // A replay or test must not change the player's saved progress, and must not depend on
        // it either: it starts from an empty store kept in memory.
        SettingsStore::UseMemoryOnly();
        // A replay starts from the progress its recording started from.
        if (script_.settings.is_object()) {
            const Json ints = script_.settings.value("int", Json::object());
            const Json floats = script_.settings.value("float", Json::object());
            for (const auto& [key, value] : ints.items()) {
                SettingsStore::SetInt(key, value.get<int>());
            }
            for (const auto& [key, value] : floats.items()) {
                SettingsStore::SetFloat(key, value.get<float>());
            }
        }
    } else {
        SettingsStore::UseDefaultDir();
    }
    uint64_t seed = options_.seed;
    if (!options_.seedGiven && !options_.headless) {
        seed = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
    }
    Random::Seed(seed);
    seed_ = seed;
    Log::Info("seed " + std::to_string(seed));

    if (!RunReport::CheckFields(options_.reportFields, error)) {
        Fatal(error);
        return false;
    }
    return ChooseFirstScene();
}

// The scene to start: the one named, else the first of the scene list. Checked before a window
// opens, so a mistyped name is told at once.
bool Application::ChooseFirstScene() {
    firstScene_ = options_.scene;
    if (firstScene_.empty()) {
        const std::vector<std::string>& names = SceneManager::SceneNames();
        if (names.empty()) {
            Fatal("no scene to start: the scene list " +
                  AssetLibrary::PathOf("scenes/scenes.json") + " names none");
            return false;
        }
        firstScene_ = names.front();
    }
    if (!SceneManager::SceneExists(firstScene_)) {
        std::string listed;
        for (const std::string& each : SceneManager::SceneNames()) {
            listed += (listed.empty() ? "" : ", ") + each;
        }
        Fatal("no scene \"" + firstScene_ + "\" to start (the scenes are: " +
              (listed.empty() ? "none" : listed) + "; a scene needs its name in " +
              AssetLibrary::PathOf("scenes/scenes.json") + " and its file beside it)");
        return false;
    }
    return true;
}

bool Application::LoadFirstScene() {
    if (!SceneManager::LoadSceneNow(firstScene_)) {
        ReportFirstSceneFailure();
        return false;
    }
    return true;
}

void Application::ReportFirstSceneFailure() {
    // SceneManager has logged the file, the object and the field at fault.
    Fatal("the scene \"" + firstScene_ + "\" could not be loaded; see the message above");
}

// --- headless ---

int Application::RunHeadless() {
    if (!LoadFirstScene()) {
        return 1;
    }
    HeadlessDriver driver(glm::vec2(options_.windowWidth, options_.windowHeight));
    driver.SetScript(std::move(script_));
    driver.SetInputProvider(provider_.get());
    BeginRecording(glm::ivec2(options_.windowWidth, options_.windowHeight));
    driver.SetRecorder(recorder_.get());
    driver.Run(options_.frames);
    framesRun_ = driver.FramesRun();
    ready_.Send();
    const bool screenshotOk = options_.screenshotFile.empty() || ScreenshotOffscreen();
    return Finish(framesRun_) && screenshotOk ? 0 : 1;
}

bool Application::ScreenshotOffscreen() {
    std::string error;
    std::unique_ptr<GlContext> context =
        GlContext::Offscreen(options_.windowWidth, options_.windowHeight, error);
    if (context == nullptr || !context->MakeCurrent()) {
        Log::Error("--screenshot: " + (error.empty() ? "no offscreen GL context" : error));
        return false;
    }
    FrameDrawer drawer;
    bool ok = drawer.Init(error);
    if (ok) {
        drawer.Draw(SceneManager::ActiveScene(), context->Width(), context->Height());
        ok = drawer.WritePng(options_.screenshotFile, context->Width(), context->Height(), error);
    }
    drawer.Shutdown();
    if (!ok) {
        Log::Error("--screenshot: " + error);
    }
    return ok;
}

// --- window ---

bool Application::StartVideo() {
    window_ = std::make_unique<Window>();
    Window& w = *window_;
    // A touch is also the primary pointer (players on phones expect both); the desktop mouse is
    // the pointer only, so one click is not reported twice as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Wayland matches a window to its menu entry by this id (the installed .desktop file's
    // name); on X11 the class stays the executable's name, as the entry's StartupWMClass says.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.stairblade.Stairblade", 0);
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    w.sdlStarted = started;
    if (!started) {
        Fatal(std::string("cannot open the game window: ") + SDL_GetError());
        return false;
    }
    if (IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
        NoDisplay();
        return false;
    }
    // Controllers are a bonus: without the subsystem the game plays on with keys and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_ClearError();
    }
    return true;
}

bool Application::OpenWindow() {
    Window& w = *window_;
    GlContext::PrepareWindowAttributes();

    // A player's window fits the screen it opens on. A scripted run (a frame count given) opens
    // at the size asked for, so its pictures and reports are the same on every machine.
    SDL_Rect usable{0, 0, 0, 0};
    if (options_.frames > 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 0, 0};
    }
    const glm::ivec2 asked(options_.windowWidth, options_.windowHeight);
    const glm::ivec2 size =
        PlayArea::WindowSize(asked, options_.windowSizeGiven, glm::ivec2(usable.w, usable.h));
    const int width = size.x;
    const int height = size.y;
    if (options_.windowSizeGiven && size != asked) {
        // A portrait window taller than the screen would hide the bottom of the game.
        Log::Info("window " + std::to_string(asked.x) + "x" + std::to_string(asked.y) +
                  " does not fit the screen; using " + std::to_string(width) + "x" +
                  std::to_string(height));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    w.handle = SDL_CreateWindow("Stairblade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (w.handle == nullptr) {
        Fatal(std::string("cannot open the game window: ") + SDL_GetError());
        return false;
    }
    // Smaller than this, the game's text cannot be read.
    SDL_SetWindowMinimumSize(w.handle, 180, 180);
    w.fullscreen.Settle(w.handle, width, height);
    SetWindowIcon(w.handle);
    w.pacer.SetRefreshRate(RefreshRateOf(w.handle));
    std::string error;
    w.context = GlContext::ForWindow(w.handle, error);
    if (w.context == nullptr) {
        Fatal("cannot draw the game: " + error +
              ". Update the graphics driver (OpenGL 3.3 or OpenGL ES 3.0 is needed).");
        return false;
    }
    Log::Info("drawing with " + w.context->Description());
    // Vsync paces the loop; adaptive first (a late frame tears instead of waiting a whole one).
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    drawer_ = std::make_unique<FrameDrawer>();
    if (!drawer_->Init(error)) {
        Fatal("cannot draw the game: " + error);
        return false;
    }
    int windowW = 0;
    int windowH = 0;
    SDL_GetWindowSize(w.handle, &windowW, &windowH);
    SDL_GL_GetDrawableSize(w.handle, &w.drawable.x, &w.drawable.y);
    w.context->Resize(w.drawable.x, w.drawable.y);
    w.mapper.SetWindowSize(glm::vec2(windowW, windowH), glm::vec2(w.drawable));
    return true;
}

void Application::CloseWindow() {
    if (window_ == nullptr) {
        return;
    }
    Window& w = *window_;
    if (drawer_ != nullptr && w.context != nullptr && w.context->MakeCurrent()) {
        drawer_->Shutdown();
    }
    w.controllers.CloseAll();
    drawer_.reset();
    w.context.reset();
    if (w.handle != nullptr) {
        SDL_DestroyWindow(w.handle);
    }
    if (w.sdlStarted) {
        // The app is SDL's only user: a full quit also closes its D-Bus connection.
        SDL_Quit();
    }
    window_.reset();
}

int Application::RunWindow() {
    if (!StartWindowRun()) {
        CloseWindow();
        return 1;
    }
    return WebShell::RunFrames([this] { return WindowLoopFrame(); },
                               [this] { return EndWindowRun(); });
}

bool Application::StartWindowRun() {
    if (!StartVideo()) {
        return false;
    }
    // The sound device opens, the first scene loads and the text's font is read (or, the first
    // time ever, baked) on a helper thread while this one opens the window and its GL context,
    // the longest wait before the first frame. The two share nothing but the log: the scene and
    // the font build no GL object (meshes and textures go to the GPU when first drawn) and call
    // no SDL function. Nothing may change the environment while both run (setenv can move the
    // table the other thread's getenv is reading), so the sound output's settings go in first.
    // The browser has no threads: there the work runs after the window opens.
    AudioDevice::PrepareEnvironment();
    std::future<bool> firstScene =
        std::async(WebShell::kInBrowser ? std::launch::deferred : std::launch::async, [this] {
            if (WebShell::kInBrowser) {
                AudioDevice::HoldUntilAllowed();  // until the player's first gesture
            } else {
                AudioDevice::Open();
            }
            const bool loaded = SceneManager::LoadSceneNow(firstScene_);
            Font::Default();
            return loaded;
        });
    const bool windowOpen = OpenWindow();
    const bool sceneLoaded = firstScene.get();
    if (windowOpen && !sceneLoaded) {
        ReportFirstSceneFailure();
    }
    if (!windowOpen || !sceneLoaded) {
        return false;
    }
    Window& w = *window_;
    BeginRecording(w.drawable);
    w.mapper.SetRecorder(recorder_.get());
    w.activity.SetPausesOnFocusLoss(options_.frames == 0);
    w.clock.Start(now_());
    FrameTimes::Reset();
    WebShell::OnReportAsked([this] {
        std::string error;
        if (!RunReport::Write(WebShell::kReportPath, BuildReport(framesRun_), error)) {
            Log::Error(error);
        }
    });
    return true;
}

// One turn of the window loop; false once it is to end.
bool Application::WindowLoopFrame() {
    Window& w = *window_;
    w.pacer.BeginFrame(now_());
    FrameTimes::BeginFrame(now_());
    if (!WindowFrame(w.quit)) {
        return !w.quit;
    }
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    if (last && !options_.screenshotFile.empty()) {
        std::string error;
        if (!drawer_->WritePng(options_.screenshotFile, w.drawable.x, w.drawable.y, error)) {
            Log::Error("--screenshot: " + error);
            w.ok = false;
        }
        w.screenshotTaken = true;
    }
    w.context->Present();
    FrameTimes::DrawDone(now_());
    ready_.Send();
    w.quit = w.quit || last;
    // The browser paces frames itself, and a sleep there would hold up the page.
    if (!w.quit && !WebShell::kInBrowser) {
        if (const double rest = w.pacer.SleepTime(now_()); rest > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    return !w.quit;
}

int Application::EndWindowRun() {
    Window& w = *window_;
    if (!options_.screenshotFile.empty() && !w.screenshotTaken) {
        // The player quit: the back buffer is gone after the last swap, so draw the scene as it
        // stands once more for the picture.
        drawer_->Draw(SceneManager::ActiveScene(), w.drawable.x, w.drawable.y);
        std::string error;
        if (!drawer_->WritePng(options_.screenshotFile, w.drawable.x, w.drawable.y, error)) {
            Log::Error("--screenshot: " + error);
            w.ok = false;
        }
    }
    const bool ok = Finish(framesRun_) && w.ok;
    WebShell::OnReportAsked(nullptr);
    CloseWindow();
    return ok ? 0 : 1;
}

// Handles the events waiting (or, while paused, waits for one), then runs and draws one frame.
// False when no frame was run.
bool Application::WindowFrame(bool& quit) {
    Window& w = *window_;
    SDL_Event event;
    bool haveEvent = false;
    if (recorder_ != nullptr) {
        recorder_->BeginFrame(framesRun_ + 1);
    }
    if (w.activity.IsPaused() && !WebShell::kInBrowser) {
        // In the background: sleep until something happens, drawing nothing. (A hidden page
        // gets no animation frames, so the browser waits by itself.)
        haveEvent = SDL_WaitEvent(&event) != 0;
    } else {
        haveEvent = SDL_PollEvent(&event) != 0;
    }
    while (haveEvent) {
        bool forTheGame = true;
        if (event.type == SDL_QUIT) {
            quit = true;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) &&
                                  (event.key.keysym.mod & KMOD_ALT) != 0;
            // Esc is the game's Back (FrameLoop): it pauses play, and quits only where nothing
            // takes it.
            if (key == SDLK_F11 || altEnter) {
                w.fullscreen.Toggle(w.handle);
                // Alt+Enter is the window's: its Enter must not also press a button or flip.
                forTheGame = !altEnter;
            }
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            w.pacer.SetRefreshRate(RefreshRateOf(w.handle));
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int windowW = 0;
            int windowH = 0;
            SDL_GetWindowSize(w.handle, &windowW, &windowH);
            SDL_GL_GetDrawableSize(w.handle, &w.drawable.x, &w.drawable.y);
            w.context->Resize(w.drawable.x, w.drawable.y);
            w.mapper.SetWindowSize(glm::vec2(windowW, windowH), glm::vec2(w.drawable));
        }
        if (w.activity.Handle(event)) {
            if (w.activity.IsPaused()) {
                // Touches held when the window went away may never report their end.
                w.mapper.ReleaseAll();
                AudioDevice::SetPaused(true);
                Log::Info("paused: the window is in the background");
            } else {
                AudioDevice::SetPaused(false);
                w.clock.Resume(now_());
                Log::Info("resumed");
            }
            // The game shows its own pause screen, so play stays paused until the player resumes.
            AppFocus::Notify(!w.activity.IsPaused());
        }
        w.controllers.Handle(event);
        if (forTheGame) {
            w.mapper.Handle(event);
        }
        haveEvent = !quit && SDL_PollEvent(&event) != 0;
    }
    if (quit || w.activity.IsPaused()) {
        return false;
    }
    ++framesRun_;
    script_.Apply(framesRun_, w.mapper);
    if (provider_ != nullptr) {
        provider_->Feed(w.mapper);
    }
    const float measured = w.clock.NextFrame(now_());
    if (!FrameLoop::RunFrame(w.mapper.State(), glm::vec2(w.mapper.Area().size), measured)) {
        quit = true;
    }
    if (recorder_ != nullptr) {
        recorder_->FrameTime(measured);
    }
    w.mapper.BeginFrame();
    if (Haptics::TakePulses() > 0) {
        w.controllers.Rumble(Haptics::kStrength, Haptics::kMilliseconds);
    }
    FrameTimes::UpdateDone(now_());
    drawer_->Draw(SceneManager::ActiveScene(), w.drawable.x, w.drawable.y);
    return true;
}

// --- finishing ---

void Application::BeginRecording(glm::ivec2 drawable) {
    if (options_.recordFile.empty()) {
        return;
    }
    Json settings = {{"int", Json::object()}, {"float", Json::object()}};
    for (const auto& [key, value] : SettingsStore::AllValues().ints) {
        settings["int"][key] = value;
    }
    for (const auto& [key, value] : SettingsStore::AllValues().floats) {
        settings["float"][key] = JsonText::Float(value);
    }
    recorder_ = std::make_unique<InputRecorder>();
    recorder_->Begin(seed_, firstScene_, drawable, settings);
}

Json Application::BuildReport(int frames) const {
    Json report = RunReport::Build(frames, options_.reportFields);
    if (provider_ != nullptr) {
        report["autoplay"] = provider_->Report();
    }
    return report;
}

bool Application::Finish(int frames) {
    std::string error;
    bool recorded = true;
    if (recorder_ != nullptr && !recorder_->Write(options_.recordFile, error)) {
        Log::Error(error);
        recorded = false;
    }
    if (options_.reportFile.empty()) {
        return recorded;
    }
    if (!RunReport::Write(options_.reportFile, BuildReport(frames), error)) {
        Log::Error(error);
        return false;
    }
    return recorded;
}

void Application::NoDisplay() {
    // No message box either: there is nowhere to show it.
    Log::Error("no display: set DISPLAY or use --headless");
}

void Application::Fatal(const std::string& message) {
    Log::Error(message);
    // Scripted runs (a frame count given) have nobody to click the box away.
    if (!options_.headless && options_.frames == 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Stairblade", message.c_str(),
                                 window_ != nullptr ? window_->handle : nullptr);
    }
}
