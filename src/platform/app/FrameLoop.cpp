#include "platform/app/FrameLoop.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/AppCommands.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/SceneManager.h"

bool FrameLoop::RunFrame(const InputState& input, glm::vec2 screenSize, float measuredSeconds) {
    Input::SetScreenSize(screenSize);
    Input::SetState(input);
    Time::BeginFrame(measuredSeconds);
    // Before the scene's own frame, so a pause taken by Esc already holds this frame's time.
    bool keepRunning = AppCommands::Dispatch(input);
    bool levelStarts = false;
    if (Scene* scene = SceneManager::ActiveScene()) {
        levelStarts = scene->FrameNumber() == 0;
        scene->Tick(Time::DeltaTime());
    }
    // Between frames: a load asked for by this frame's components replaces the scene now, so
    // the next frame (and the drawing of this one) sees the new scene.
    SceneManager::ProcessPendingLoad();
    // Sounds synthesised since the load go to the output before they first play: in a scene's
    // first frame all of them (waiting for the last), so that play hands over none; later ones
    // one a frame.
    if (levelStarts) {
        AudioClip::HandOverAll();
    } else {
        AudioClip::HandOverOne();
    }
    // A quit control pressed during the frame.
    keepRunning = !AppCommands::TakeQuitRequest() && keepRunning;
    return keepRunning;
}
