#include "platform/app/HeadlessDriver.h"

#include "platform/app/FrameLoop.h"

HeadlessDriver::HeadlessDriver(glm::vec2 screenSize) : screenSize_(screenSize) {
    mapper_.SetWindowSize(screenSize, screenSize);
}

void HeadlessDriver::StepFrame() {
    ++framesRun_;
    script_.Apply(framesRun_, mapper_);
    if (!FrameLoop::RunFrame(mapper_.State(), glm::vec2(mapper_.Area().size), kFrameTime)) {
        quitRequested_ = true;
    }
    mapper_.BeginFrame();
}

void HeadlessDriver::Run(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) {
        StepFrame();
    }
}
