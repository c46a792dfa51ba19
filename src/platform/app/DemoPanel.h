#pragma once
// The demo scene's one piece of behaviour (assets/scenes/Demo.json): its button calls OnPress,
// which plays the panel's sound, counts the press on the label and pulses the label's size.
// It shows the window, input, UI, audio and tweens working together before the game's scenes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class AudioSource;
class ComponentType;
class Text;

class DemoPanel : public Component {
    STAIRBLADE_COMPONENT(DemoPanel)

  public:
    Ref<Text> label;
    Ref<AudioSource> sound;
    // The label grows to pulseScale and back within pulseDuration seconds.
    float pulseScale = 1.25f;
    float pulseDuration = 0.3f;
    // What the label reads after a press: the prefix and the number of presses.
    std::string pressedPrefix = "PRESSED ";
    // Runtime state.
    int presses = 0;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(ComponentType& type);

    // The button's handler ("DemoPanel.OnPress").
    void OnPress();
};
