#pragma once
// What the stairblade command line asked for; filled by CommandLine::Parse, read by the
// Application. The defaults are a plain start: the portrait window, the first scene of the
// scene list, the player's own data folder.
#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
    std::string scene;      // empty: the first scene of the scene list
    std::string dataDir;    // empty: the standard data folder (memory only when headless)
    std::string assetsDir;  // empty: the assets folder found next to the build or install
    std::string fontFile;   // empty: DejaVu Sans Bold through fontconfig
    bool seedGiven = false;
    uint64_t seed = 0;
    int windowWidth = 720;
    int windowHeight = 1280;
    bool windowSizeGiven = false;  // false: a 9:16 window sized to the screen
    bool fullscreen = false;
    bool headless = false;
    int frames = 0;  // 0: until the player quits (window only)
    std::string inputsFile;
    std::string recordFile;  // --record: the input script of this run is written here
    std::string reportFile;
    std::vector<std::string> reportFields;  // "Type.field"
    std::string screenshotFile;
    // "head", "body", "miss" or "human[:newcomer|practised]": the autoplay bot plays the first
    // level (main.cpp makes it); empty: no bot.
    std::string autoplay;
    bool check = false;  // load all content, report errors, run nothing
    int readyFd = -1;    // --ready-fd: told "ready" once the first frame is on screen; -1: none
};
