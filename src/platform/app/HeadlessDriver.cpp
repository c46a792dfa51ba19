#include "platform/app/HeadlessDriver.h"

#include "platform/app/FrameLoop.h"
#include "platform/app/InputProvider.h"
#include "platform/app/InputRecorder.h"

namespace {
// Frames run after the provider has finished, so the end screen has come up and settled.
constexpr int kFramesAfterProvider = 60;
}  // namespace

HeadlessDriver::HeadlessDriver(glm::vec2 screenSize) : screenSize_(screenSize) {
    mapper_.SetWindowSize(screenSize, screenSize);
}

void HeadlessDriver::SetRecorder(InputRecorder* recorder) {
    recorder_ = recorder;
    mapper_.SetRecorder(recorder);
}

void HeadlessDriver::StepFrame() {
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
