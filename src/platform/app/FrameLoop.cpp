#include "platform/app/FrameLoop.h"

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/SceneManager.h"

void FrameLoop::RunFrame(const InputState& input, glm::vec2 screenSize, float measuredSeconds) {
    Input::SetScreenSize(screenSize);
    Input::SetState(input);
    Time::BeginFrame(measuredSeconds);
    if (Scene* scene = SceneManager::ActiveScene()) {
        scene->Tick(Time::DeltaTime());
    }
    // Between frames: a load asked for by this frame's components replaces the scene now, so
    // the next frame (and the drawing of this one) sees the new scene.
    SceneManager::ProcessPendingLoad();
}
