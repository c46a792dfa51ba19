#pragma once
// The game's one input reader: each frame it turns the touch list and the primary pointer into
// four static events (touch began, held, ended, swipe). It knows nothing of the game, and reads
// only the presses the UI left to play (Input::IsTouchTaken, Input::IsPointerTaken): none that
// lands on a control, none while a full-screen menu is up. A finger the platform also reports as
// the pointer is read once, as the touch.
#include <glm/vec2.hpp>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/EnumInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Input.h"
#include "platform/core/Singleton.h"

STAIRBLADE_ENUM(SwipeDirection, Up = 0, Down = 1, Left = 2, Right = 3)

// One swipe report: StartPosition is the latest finger position, EndPosition the anchor the
// travel was measured from (in that assignment), in screen pixels with y up.
struct SwipeData {
    glm::vec2 StartPosition{0.0f};
    glm::vec2 EndPosition{0.0f};
    SwipeDirection Direction = SwipeDirection::Up;
};

class Controls : public Component, public Singleton<Controls> {
    STAIRBLADE_COMPONENT(Controls)
  public:
    using Swipe = Callback<SwipeData>;
    using TouchBegan = Callback<>;
    using TouchHold = Callback<>;
    using TouchEnd = Callback<>;

    // A touch began, or the primary pointer was pressed.
    static inline Event<> OnTouchBegan;
    // Every frame the primary pointer is down (the press frame included).
    static inline Event<> OnTouchHold;
    // A touch ended, or the primary pointer was released.
    static inline Event<> OnTouchEnd;
    // A tracked finger travelled more than minDistanceForSwipe from the anchor.
    static inline Event<SwipeData> OnSwipe;

    void Awake() override;
    void OnDestroy() override;
    // TouchControl, then MouseControl.
    void Update(float dt) override;
    void Fields(FieldVisitor& visitor) override;

    // Reads the platform's touch list in order: began, moved/stationary (swipe check), ended.
    // Touches the UI took are skipped.
    void TouchControl();
    // Reads the primary pointer: pressed, down, released, three independent checks. Nothing
    // when the UI took the press or the press is a touch's copy.
    void MouseControl();
    // Reports at most one swipe from the anchor to the latest position and moves the anchor.
    void DetectSwipe();
    // Raises OnSwipe with the two positions and `direction`.
    void SendSwipe(SwipeDirection direction);

    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;
    bool IsVerticalSwipe() const;
    bool SwipeDistanceCheckMet() const;

    glm::vec2 fingerDownPosition{0.0f};
    glm::vec2 fingerUpPosition{0.0f};
    float minDistanceForSwipe = 20.0f;
};
