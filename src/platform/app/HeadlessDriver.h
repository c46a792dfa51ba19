#pragma once
// Runs the game without a window: the running scene is stepped frame by frame at a fixed frame
// time (1/60 s, or the frame times a recorded script holds) with scripted input, so the same script
// and seed give the same run every time. The game sees the 9:16 play area of the screen (PlayArea),
// as in the window. The --headless mode, replays and whole-level tests use it; drawing (for a
// screenshot) is the caller's, after the frames it wants.
#include <glm/vec2.hpp>

#include "platform/app/InputMapper.h"
#include "platform/app/InputScript.h"

class InputProvider;
class InputRecorder;

class HeadlessDriver {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // A driver for a screen of `screenSize` pixels (script positions are fractions of it).
    explicit HeadlessDriver(glm::vec2 screenSize = {720.0f, 1280.0f});

    // The events to feed, by frame number (the first frame stepped is frame 1).
    void SetScript(InputScript script) { script_ = std::move(script); }
    // A player fed each frame after the script (not owned; null for none). Run() ends two seconds
    // after it has finished.
    void SetInputProvider(InputProvider* provider) { provider_ = provider; }
    // Records the run's input and frame times (--record; not owned, null for none).
    void SetRecorder(InputRecorder* recorder);
    // Input for the next frame besides the script: calls made on it between two StepFrame calls
    // land in the next frame.
    InputMapper& Mapper() { return mapper_; }

    // Runs one frame: the script's events of this frame, the scene's Tick, a pending load.
    void StepFrame();
    // Runs `frames` frames, or fewer when the game asks to quit (a quit control, Esc on the title
    // screen) or the input provider has finished for two seconds.
    void Run(int frames);
    // Whether a frame run so far asked the program to quit.
    bool QuitRequested() const { return quitRequested_; }
    // Frames run so far.
    int FramesRun() const { return framesRun_; }
    glm::vec2 ScreenSize() const { return screenSize_; }

  private:
    glm::vec2 screenSize_;
    InputMapper mapper_;
    InputScript script_;
    InputProvider* provider_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    int framesRun_ = 0;
    bool quitRequested_ = false;
};
