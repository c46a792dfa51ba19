// The whole program in-process: the real window on the suite's own X server, the GLES fallback,
// headless offscreen screenshots, and start-up failures that must be told rather than crash.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/PlatformModule.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/io/JsonText.h"
#include "platform/io/SettingsStore.h"
#include "support/PrivateDisplay.h"

namespace {

// Sets (or, given null, removes) an environment variable for one test and puts the old value
// back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        old_ = hadOld_ ? old : "";
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadOld_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool hadOld_ = false;
    std::string old_;
};

class ApplicationTest : public ::testing::Test {
  protected:
    static constexpr int kWindowWidth = 270;
    static constexpr int kWindowHeight = 480;

    static void SetUpTestSuite() { PrivateDisplay::Start(); }
    static void TearDownTestSuite() { PrivateDisplay::Stop(); }
    void SetUp() override {
        ASSERT_TRUE(PrivateDisplay::Ready());
        EngineContext::Reset();
        RegisterPlatformComponents();
        dir =
            std::filesystem::path(::testing::TempDir()) / ("app-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A press and release on the demo's button (bottom centre).
        std::ofstream(dir / "press.json") << R"({"events": [
            {"frame": 2, "type": "press", "x": 0.5, "y": 0.156},
            {"frame": 3, "type": "release", "x": 0.5, "y": 0.156}]})";
    }
    void TearDown() override {
        EngineContext::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    AppOptions DemoRun(int frames) const {
        AppOptions options;
        options.scene = "Demo";
        options.frames = frames;
        options.seedGiven = true;
        options.inputsFile = (dir / "press.json").string();
        options.reportFile = (dir / "report.json").string();
        options.reportFields = {"DemoPanel.presses"};
        options.screenshotFile = (dir / "shot.png").string();
        options.dataDir = (dir / "data").string();
        // A window that does not fit the screen is shrunk, and the screenshot would not have the
        // size asked for: this one fits any screen, the suite's own included.
        options.windowWidth = kWindowWidth;
        options.windowHeight = kWindowHeight;
        return options;
    }

    Json Report() const {
        std::string text;
        std::string error;
        Json report;
        EXPECT_TRUE(JsonText::ReadFile((dir / "report.json").string(), text, error)) << error;
        EXPECT_TRUE(JsonText::Parse(text, "report", report, error)) << error;
        return report;
    }

    // Width and height from the PNG's header; 0 x 0 when the file is not a PNG.
    std::pair<int, int> PngSize() const {
        std::ifstream in(dir / "shot.png", std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (!in || !std::equal(signature, signature + 8, header)) {
            return {0, 0};
        }
        const auto big = [&](int at) {
            return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                   header[at + 3];
        };
        return {big(16), big(20)};
    }

    bool LogHas(const std::string& fragment) const {
        for (const LogLine& line : Log::Lines()) {
            if (line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dir;
};

TEST_F(ApplicationTest, WindowOpensPlaysTheDemoAndWritesAScreenshot) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    AppOptions options = DemoRun(6);
    options.readyFd = ready[1];
    Application app(options);
    ASSERT_EQ(app.Run(), 0);
    char said[16] = {};
    EXPECT_EQ(read(ready[0], said, sizeof said), 6);
    EXPECT_STREQ(said, "ready\n");
    close(ready[0]);
    EXPECT_TRUE(LogHas("drawing with OpenGL"));
    const Json report = Report();
    EXPECT_EQ(report["scene"], "Demo");
    EXPECT_EQ(report["frames"], 6);
    EXPECT_EQ(report["fields"]["DemoPanel.presses"], 1);
    EXPECT_EQ(PngSize(), std::make_pair(kWindowWidth, kWindowHeight));
}

TEST_F(ApplicationTest, FallsBackToGlesWhenCoreGlCannotBeMade) {
    // Mesa then offers no desktop GL above 3.0, as an old driver would.
    ScopedEnv oldDriver("MESA_GL_VERSION_OVERRIDE", "3.0");
    Application app(DemoRun(2));
    ASSERT_EQ(app.Run(), 0);
    EXPECT_TRUE(LogHas("drawing with OpenGL ES"));
    EXPECT_EQ(PngSize(), std::make_pair(kWindowWidth, kWindowHeight));
}

TEST_F(ApplicationTest, HeadlessRunDrawsItsScreenshotOffscreen) {
    AppOptions options = DemoRun(4);
    options.headless = true;
    options.windowWidth = 360;
    options.windowHeight = 640;
    Application app(options);
    ASSERT_EQ(app.Run(), 0);
    EXPECT_EQ(Report()["fields"]["DemoPanel.presses"], 1);
    EXPECT_EQ(PngSize(), std::make_pair(360, 640));
}

TEST_F(ApplicationTest, AWindowThatCannotOpenIsToldNotCrashed) {
    ScopedEnv noVideo("SDL_VIDEODRIVER", "no-such-driver");
    Application app(DemoRun(3));
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(LogHas("cannot open the game window"));
    EXPECT_FALSE(std::filesystem::exists(dir / "report.json"));
}

// Without a display a window would run where nobody sees it, for ever: the run is refused in one
// line, before anything else is said or done. Headless runs need no display.
TEST_F(ApplicationTest, NoDisplayIsRefusedUnlessHeadless) {
    struct Case {
        const char* what;
        const char* display;
        const char* driver;
    };
    const Case cases[] = {
        {"no display at all", nullptr, nullptr},
        {"SDL's offscreen stand-in asked for", nullptr, "offscreen"},
        {"a display, but SDL told to draw where nobody sees", ":77", "dummy"},
    };
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        Log::Clear();
        Application app(DemoRun(3));
        EXPECT_EQ(app.Run(), 1) << c.what;
        EXPECT_TRUE(LogHas("no display: set DISPLAY or use --headless")) << c.what;
        if (c.display == nullptr) {
            EXPECT_EQ(Log::Lines().size(), 1u) << c.what << ": the one line is all it says";
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "report.json")) << c.what;
    }
    ScopedEnv display("DISPLAY", nullptr);
    AppOptions options = DemoRun(3);
    options.headless = true;
    Application headless(options);
    EXPECT_EQ(headless.Run(), 0);
}

// Esc in a scene without a pause screen ends the run after its frame, in the window and headless
// alike, and the run still writes its report.
TEST_F(ApplicationTest, EscWhereNothingTakesItEndsTheRunAfterItsFrame) {
    std::ofstream(dir / "esc.json")
        << R"({"events": [{"frame": 3, "type": "key", "key": "escape"}]})";
    for (const bool headless : {false, true}) {
        AppOptions options = DemoRun(30);
        options.headless = headless;
        options.inputsFile = (dir / "esc.json").string();
        Application app(options);
        ASSERT_EQ(app.Run(), 0) << (headless ? "headless" : "window");
        EXPECT_EQ(Report()["frames"], 3) << (headless ? "headless" : "window");
    }
}

TEST_F(ApplicationTest, ABrokenFirstSceneEndsAWindowedStartWithItsReason) {
    // The scene loads beside the opening window: its failure must still be told, once, and
    // nothing may run or be written.
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::ofstream(assets / "scenes" / "scenes.json") << R"({"scenes": ["Broken"]})";
    std::ofstream(assets / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "X", "components": [{"type": "NoSuchComponent"}]}]})";
    AppOptions options = DemoRun(3);
    options.scene.clear();
    options.inputsFile.clear();
    options.reportFields.clear();
    options.assetsDir = assets.string();
    Log::Clear();
    Application app(options);
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(LogHas("NoSuchComponent"));
    EXPECT_TRUE(LogHas("the scene \"Broken\" could not be loaded"));
    EXPECT_FALSE(std::filesystem::exists(dir / "report.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST_F(ApplicationTest, BadStartIsRefusedBeforeAnythingRuns) {
    struct Case {
        const char* what;
        void (*change)(AppOptions&, const std::filesystem::path&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown scene", [](AppOptions& o, const auto&) { o.scene = "Nowhere"; },
         "no scene \"Nowhere\" to start"},
        {"broken script",
         [](AppOptions& o, const auto& d) {
             std::ofstream(d / "bad.json") << R"({"events": [{"frame": 1, "type": "wave"}]})";
             o.inputsFile = (d / "bad.json").string();
         },
         "events[0] (frame 1): unknown type \"wave\""},
        {"unknown report field",
         [](AppOptions& o, const auto&) { o.reportFields = {"DemoPanel.clicks"}; },
         "DemoPanel has no field \"clicks\""},
        {"missing font", [](AppOptions& o, const auto&) { o.fontFile = "/no/such/font.ttf"; },
         "--font: /no/such/font.ttf"},
        {"missing assets", [](AppOptions& o, const auto&) { o.assetsDir = "/no/such/assets"; },
         "--assets: /no/such/assets is not a folder"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        AppOptions options = DemoRun(2);
        options.headless = true;
        c.change(options, dir);
        Application app(options);
        EXPECT_EQ(app.Run(), 1) << c.what;
        EXPECT_TRUE(LogHas(c.message)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "report.json")) << c.what;
    }
}

}  // namespace
