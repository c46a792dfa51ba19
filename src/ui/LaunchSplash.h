#pragma once
// The launch scene's branded splash: the logo pops in and holds for a moment, then the object
// holding SceneLoader is switched on, which opens the player's level. Should the level fail to
// load (a broken scene file; the loader has logged why), the splash says so instead of waiting
// forever.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;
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
    // The "LOADING..." line; shows failedText when the launch scene is still running
    // failSeconds after the loader was switched on (a load replaces it between frames).
    Ref<Text> status;
    std::string failedText = "THE LEVEL COULD NOT BE OPENED";
    float failSeconds = 1.0f;
};
