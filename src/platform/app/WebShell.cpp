#include "platform/app/WebShell.h"

#include <cstdlib>

#include "platform/audio/AudioDevice.h"

namespace {
std::function<void()>& ReportWriter() {
    static std::function<void()> write;
    return write;
}
}  // namespace

void WebShell::OnReportAsked(std::function<void()> write) {
    ReportWriter() = std::move(write);
}

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page calls it at the player's gestures: the first opens the held sound output.
extern "C" EMSCRIPTEN_KEEPALIVE void stairblade_allow_sound() {
    AudioDevice::Allow();
}

extern "C" EMSCRIPTEN_KEEPALIVE void stairblade_write_report() {
    if (ReportWriter()) {
        ReportWriter()();
    }
}

// web/library.js
extern "C" void stairblade_first_frame();
extern "C" void stairblade_finished(int code);

namespace {
struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool drawn = false;
};

void RunOneFrame(void* state) {
    Frames& frames = *static_cast<Frames*>(state);
    if (frames.frame()) {
        if (!frames.drawn) {
            frames.drawn = true;
            stairblade_first_frame();
        }
        return;
    }
    emscripten_cancel_main_loop();
    stairblade_finished(frames.finish());
}
}  // namespace

void WebShell::PrepareEnvironment() {
    setenv("XDG_DATA_HOME", "/save", 0);
    setenv("XDG_CACHE_HOME", "/save/cache", 0);
}

int WebShell::RunFrames(std::function<bool()> frame, std::function<int()> finish) {
    // Lives as long as the page: the loop may run until the tab closes.
    static Frames frames;
    frames = Frames{std::move(frame), std::move(finish)};
    // 0: at the browser's animation frames; true: does not return here.
    emscripten_set_main_loop_arg(&RunOneFrame, &frames, 0, true);
    return 1;
}
#else
void WebShell::PrepareEnvironment() {}

int WebShell::RunFrames(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}
#endif
