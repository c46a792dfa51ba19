#pragma once
// Where the browser build's window run differs from the desktop's, behind one seam. In the
// browser the page owns the loop: a frame runs from each of its animation frames and returns to
// the browser, which also paces it (nothing may block or sleep). The data and cache folders are
// the page's IndexedDB mount (see BrowserStorage), filled before the game starts.
#include <functional>

class WebShell {
  public:
#ifdef __EMSCRIPTEN__
    static constexpr bool kInBrowser = true;
#else
    static constexpr bool kInBrowser = false;
#endif
    // In the browser: points the data and cache folders at the page's saved folder. Call before
    // anything reads them. Does nothing on the desktop.
    static void PrepareEnvironment();
    // Runs `frame` until it returns false, then `finish`. On the desktop a blocking loop that
    // returns finish's exit code. In the browser it returns only on failure to start: the frames
    // run from the page's animation frames (the caller's stack stays, as they need it), and
    // finish's code goes to the page.
    static int RunFrames(std::function<bool()> frame, std::function<int()> finish);
    // In the browser: what the page's stairblade.report() calls to have the run report of the
    // moment written to kReportPath (its tests read the game's state through it). Kept on the
    // desktop, where nothing calls it.
    static void OnReportAsked(std::function<void()> write);
    static constexpr const char* kReportPath = "/tmp/report.json";
};
