#pragma once
// A control of the game's screens (start, next level, replay) that calls its handler
// ("UIManager.OnTapStart") when a press that began on it is released on it.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

// The handler runs on the first active, enabled component of that registered type in the
// button's scene. While held (and the pointer is over it) the button and everything inside it
// draw scaled by pressedScale about its pivot and tinted by pressedTint; a button that is not
// interactable draws tinted by disabledTint and ignores presses. A press that lands on a button
// is the UI's from press to release (UiSystem): gameplay never sees it.
// A screen's main control (PLAY, NEXT LEVEL, RESUME) is marked `isDefault`: a press made with a
// key or a controller button (Space, Enter, A) goes to the topmost default button showing, so
// the whole game can be played without pointing.
class Button : public Component {
    STAIRBLADE_COMPONENT(Button)

  public:
    Handler onClick;
    bool interactable = true;
    // The screen's main control, pressed by Space, Enter or a controller's A.
    bool isDefault = false;
    // Press feedback: 1 and white turn the respective feedback off.
    float pressedScale = 0.92f;
    Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
    Color disabledTint{0.6f, 0.6f, 0.6f, 1.0f};
    // Held by a press that began on it; `pointerOver` while that press is over it.
    bool pressed = false;
    bool pointerOver = false;

    void Fields(FieldVisitor& v) override;
    void OnDisable() override;

    // Calls the handler now, as a release on the button does; nothing when not interactable or
    // when the handler is empty. A handler that cannot be found writes one error line naming the
    // button and the handler. Returns whether the handler ran.
    bool Click();
    // Whether the pressed look applies now.
    bool ShowsPressed() const { return pressed && pointerOver && interactable; }
    // The scale and tint this button draws itself and its contents with.
    float DrawScale() const { return ShowsPressed() ? pressedScale : 1.0f; }
    Color DrawTint() const;
};
