#pragma once
// The launch scene's branded splash: the logo pops in and holds for a moment, then the object
// holding SceneLoader is switched on, which opens the player's level.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Transform;

class LaunchSplash : public Component {
    STAIRBLADE_COMPONENT(LaunchSplash)
  public:
    // Starts the logo's pop and the hold.
    void Start() override;
    void Fields(FieldVisitor& visitor) override;

    // Built inactive in the scene; activated after holdSeconds of game time.
    Ref<GameObject> loader;
    // Scaled from popScale up to its own scale as the splash opens (optional).
    Ref<Transform> logo;
    float holdSeconds = 0.8f;
    float popScale = 0.85f;
    float popSeconds = 0.45f;
};
