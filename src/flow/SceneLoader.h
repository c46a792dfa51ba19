#pragma once
// The launch scene's one job: open the level the player has reached, the scene "_Level" + the
// stored level number. Only the launch scene holds it (in a level it would reload its own level
// at every start).
#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

class SceneLoader : public Component, public Singleton<SceneLoader> {
    STAIRBLADE_COMPONENT(SceneLoader)
  public:
    void Awake() override;
    // Asks for the stored level's scene (falling back to one that exists).
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& visitor) override;

    // Kept from the template game; nothing reads it.
    int levelToLoadForTest = 0;
};
