#pragma once
// An engine service that lives as long as its scene (the physics world, the tweens). Made on first
// use by Scene::GetSystem<T>(); T's constructor takes the Scene. The scene calls the hooks at the
// points of the frame order noted on each.
//
// Every system has a fixed place in the frame, its stage: within one hook the scene calls the
// systems stage by stage, whatever order the scene's objects first asked for them in. So the UI
// always takes the frame's presses before the physics step, whether a canvas or a collider comes
// first in the scene file.
#include <cstdint>

class GameObject;

enum class SystemStage : uint8_t {
    INPUT,      // the frame's presses, taken by the UI before anything moves
    PHYSICS,    // fixed steps and their contact reports
    ANIMATION,  // tweens, after the frame's routines
    RENDER,     // what is drawn, read after the frame
    SETTINGS,   // data the scene file carried; no work in the frame
};

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Where in the frame this system runs.
    virtual SystemStage Stage() const = 0;
    // Once, at the end of the scene's first frame, with all that the level's build and the first
    // frame's starts made there (the pools they prepared too): where a system keeps room for
    // what play lists.
    virtual void AfterFirstFrame() {}
    // Before new components start and before Update (fixed physics steps run here).
    virtual void EarlyUpdate(float dt) { (void)dt; }
    // After timed routines, before LateUpdate (tweens advance here).
    virtual void AfterRoutines(float dt) { (void)dt; }
    // Just before `object` is freed, after its components got OnDestroy.
    virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
};
