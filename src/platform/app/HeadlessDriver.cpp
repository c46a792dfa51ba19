#include "platform/app/HeadlessDriver.h"

#include <chrono>

#include "platform/app/FrameLoop.h"
#include "platform/app/InputProvider.h"
#include "platform/app/InputRecorder.h"
#include "platform/core/FrameTimes.h"

namespace {
// Frames run after the provider has finished: the end screen comes up and settles.
constexpr int kFramesAfterProvider = 120;
}  // namespace

HeadlessDriver::HeadlessDriver(glm::vec2 screenSize) : screenSize_(screenSize) {
    // A new run: the report's frame times are this run's.
    FrameTimes::Reset();
    mapper_.SetWindowSize(screenSize, screenSize);
}

void HeadlessDriver::SetRecorder(InputRecorder* recorder) {
    recorder_ = recorder;
    if (recorder != nullptr) {
        recorder->Observe(mapper_);
    }
}

void HeadlessDriver::StepFrame() {
    const auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    FrameTimes::BeginFrame(now());
    ++framesRun_;
    if (recorder_ != nullptr) {
        recorder_->BeginFrame(framesRun_);
    }
    script_.Apply(framesRun_, mapper_);
    if (provider_ != nullptr) {
        provider_->Feed(mapper_);
    }
    const float frameTime = script_.FrameTime(framesRun_, kFrameTime);
    if (!FrameLoop::RunFrame(mapper_.State(), glm::vec2(mapper_.Area().size), frameTime)) {
        quitRequested_ = true;
    }
    if (recorder_ != nullptr) {
        recorder_->FrameTime(frameTime);
    }
    mapper_.BeginFrame();
    // Nothing is drawn headless: the frame is its update.
    FrameTimes::UpdateDone(now());
    FrameTimes::DrawDone(now());
}

void HeadlessDriver::Run(int frames) {
    int afterProvider = 0;
    for (int i = 0; i < frames && !quitRequested_ && afterProvider < kFramesAfterProvider; ++i) {
        StepFrame();
        if (provider_ != nullptr && provider_->Finished()) {
            ++afterProvider;
        }
    }
}
