#include "platform/app/Application.h"

#include <future>
#include <iostream>

#include <SDL.h>

#include "platform/app/AppStartup.h"
#include "platform/app/ContentCheck.h"
#include "platform/app/FrameDrawer.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/GameWindow.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/RunReport.h"
#include "platform/app/WebShell.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/FrameTimes.h"
#include "platform/core/Log.h"
#include "platform/io/SceneManager.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Font.h"
#include "platform/render/GlContext.h"

// Index: start-up | headless | window | finishing
// (Readying the run is AppStartup's; the window itself and its events are GameWindow's.)

namespace {
double SdlNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

Application::Application(AppOptions options)
    : options_(std::move(options)), now_(&SdlNow), ready_(options_.readyFd) {}

Application::~Application() {
    CloseWindow();
}

int Application::Run() {
    WebShell::PrepareEnvironment();
    if (!options_.headless && !options_.check && !GameWindow::DisplayMayExist()) {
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

bool Application::Prepare() {
    AppStartup startup(options_, script_);
    std::string error;
    if (!startup.Prepare(error)) {
        Fatal(error);
        return false;
    }
    seed_ = startup.Seed();
    firstScene_ = startup.FirstScene();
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

void Application::CloseWindow() {
    if (window_ != nullptr) {
        window_->Close();
        window_.reset();
    }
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
    if (!OpenWindowAndFirstScene()) {
        return false;
    }
    GameWindow& window = *window_;
    BeginRecording(window.Drawable());
    if (recorder_ != nullptr) {
        recorder_->Observe(window.Mapper());
    }
    window.Activity().SetPausesOnFocusLoss(options_.frames == 0);
    window.Clock().Start(now_());
    FrameTimes::Reset();
    WebShell::OnReportAsked([this] {
        std::string error;
        if (!RunReport::Write(WebShell::kReportPath, BuildReport(framesRun_), error)) {
            Log::Error(error);
        }
    });
    return true;
}

bool Application::OpenWindowAndFirstScene() {
    window_ = std::make_unique<GameWindow>(now_);
    std::string error;
    switch (window_->StartVideo(error)) {
        case GameWindow::VideoStart::FAILED:
            Fatal(error);
            return false;
        case GameWindow::VideoStart::NO_DISPLAY:
            NoDisplay();
            return false;
        case GameWindow::VideoStart::STARTED:
            break;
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
    const bool windowOpen = window_->Open(options_, error);
    if (!windowOpen) {
        Fatal(error);
    }
    const bool sceneLoaded = firstScene.get();
    if (windowOpen && !sceneLoaded) {
        ReportFirstSceneFailure();
    }
    return windowOpen && sceneLoaded;
}

// One turn of the window loop; false once it is to end.
bool Application::WindowLoopFrame() {
    GameWindow& window = *window_;
    window.BeginFrame();
    FrameTimes::BeginFrame(now_());
    if (!WindowFrame()) {
        return !quit_;
    }
    const bool last = options_.frames > 0 && framesRun_ >= options_.frames;
    if (last && !options_.screenshotFile.empty()) {
        ScreenshotWindow();
    }
    window.Present();
    FrameTimes::DrawDone(now_());
    ready_.Send();
    quit_ = quit_ || last;
    if (!quit_) {
        window.SleepOutFrame();
    }
    return !quit_;
}

int Application::EndWindowRun() {
    if (!options_.screenshotFile.empty() && !screenshotTaken_) {
        // The player quit: the back buffer is gone after the last swap, so draw the scene as it
        // stands once more for the picture.
        window_->Draw(SceneManager::ActiveScene());
        ScreenshotWindow();
    }
    const bool ok = Finish(framesRun_) && outputsOk_;
    WebShell::OnReportAsked(nullptr);
    CloseWindow();
    return ok ? 0 : 1;
}

void Application::ScreenshotWindow() {
    std::string error;
    if (!window_->WritePng(options_.screenshotFile, error)) {
        Log::Error("--screenshot: " + error);
        outputsOk_ = false;
    }
    screenshotTaken_ = true;
}

bool Application::WindowFrame() {
    if (recorder_ != nullptr) {
        recorder_->BeginFrame(framesRun_ + 1);
    }
    if (!window_->HandleEvents(quit_)) {
        return false;
    }
    RunWindowFrame();
    FrameTimes::UpdateDone(now_());
    window_->Draw(SceneManager::ActiveScene());
    return true;
}

void Application::RunWindowFrame() {
    InputMapper& mapper = window_->Mapper();
    ++framesRun_;
    script_.Apply(framesRun_, mapper);
    if (provider_ != nullptr) {
        provider_->Feed(mapper);
    }
    const float measured = window_->Clock().NextFrame(now_());
    if (!FrameLoop::RunFrame(mapper.State(), glm::vec2(mapper.Area().size), measured)) {
        quit_ = true;
    }
    if (recorder_ != nullptr) {
        recorder_->FrameTime(measured);
    }
    mapper.BeginFrame();
    window_->PlayHaptics();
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
                                 window_ != nullptr ? window_->Handle() : nullptr);
    }
}
