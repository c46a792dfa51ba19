#pragma once
// An engine service that lives as long as its scene (the physics world, the tweens). Made on first
// use by Scene::GetSystem<T>(); T's constructor takes the Scene. The scene calls the hooks at the
// points of the frame order noted on each.
class GameObject;

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // Before new components start and before Update (fixed physics steps run here).
    virtual void EarlyUpdate(float dt) { (void)dt; }
    // After timed routines, before LateUpdate (tweens advance here).
    virtual void AfterRoutines(float dt) { (void)dt; }
    // Just before `object` is freed, after its components got OnDestroy.
    virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
};
