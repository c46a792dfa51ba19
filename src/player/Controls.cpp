/*
 * Polls input once per frame, touches first and then the primary pointer, and raises the static
 * events that listeners subscribe to. Swipes come from touches alone and holds from the pointer
 * alone. The touch path keeps two positions between frames: fingerDownPosition follows the finger,
 * while fingerUpPosition is the anchor that travel is measured from.
 */
#include "player/Controls.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Input.h"

void Controls::Awake() {
    RegisterInstance();
}

void Controls::OnDestroy() {
    ClearInstance();
}

void Controls::Update(float dt) {
    (void)dt;
    TouchControl();
    MouseControl();
}

void Controls::Fields(FieldVisitor& v) {
    v.Field("fingerDownPosition", fingerDownPosition);
    v.Field("fingerUpPosition", fingerUpPosition);
    v.Field("minDistanceForSwipe", minDistanceForSwipe);
}

void Controls::TouchControl() {
    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const Touch& touch = Input::GetTouch(i);
        if (Input::IsTouchTaken(touch.fingerId)) {
            continue;
        }
        if (touch.phase == TouchPhase::BEGAN) {
            // Both start at the same point, so travel left over from an earlier touch cannot count
            // towards a swipe.
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
            OnTouchBegan.Raise();
        }
        if (touch.phase == TouchPhase::MOVED || touch.phase == TouchPhase::STATIONARY) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
        if (touch.phase == TouchPhase::ENDED) {
            // No swipe check here: travel first seen in the ending frame raises no swipe.
            fingerDownPosition = touch.position;
            OnTouchEnd.Raise();
        }
    }
}

void Controls::MouseControl() {
    if (Input::IsPointerTaken() || Input::IsPointerATouch()) {
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        OnTouchBegan.Raise();
    }
    if (Input::GetMouseButton(0)) {
        OnTouchHold.Raise();
    }
    if (Input::GetMouseButtonUp(0)) {
        OnTouchEnd.Raise();
    }
}

// The anchor stays put until a swipe is reported, so slow travel adds up over frames. With a
// minimum of 20, moving right 12 per frame gives 12, then 24, which reports Right.
void Controls::DetectSwipe() {
    const float dy = fingerDownPosition.y - fingerUpPosition.y;
    const float dx = fingerDownPosition.x - fingerUpPosition.x;
    if (!SwipeDistanceCheckMet()) {
        return;
    }
    SwipeDirection direction;
    if (IsVerticalSwipe()) {
        direction = dy > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        // A tie between the axes goes to the horizontal.
        direction = dx > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    }
    SendSwipe(direction);
    // Must follow SendSwipe, which still reads the old anchor. A long drag can then report again
    // after another full distance.
    fingerUpPosition = fingerDownPosition;
}

void Controls::SendSwipe(SwipeDirection direction) {
    SwipeData swipeData;
    swipeData.StartPosition = fingerDownPosition;
    swipeData.EndPosition = fingerUpPosition;
    swipeData.Direction = direction;
    OnSwipe.Raise(swipeData);
}

float Controls::VerticalMovementDistance() const {
    return std::abs(fingerDownPosition.y - fingerUpPosition.y);
}

float Controls::HorizontalMovementDistance() const {
    return std::abs(fingerDownPosition.x - fingerUpPosition.x);
}

bool Controls::IsVerticalSwipe() const {
    return VerticalMovementDistance() > HorizontalMovementDistance();
}

// Each axis is tested alone and strictly: 15 across and 15 up is no swipe at a minimum of 20,
// though the diagonal is about 21.
bool Controls::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > minDistanceForSwipe ||
           HorizontalMovementDistance() > minDistanceForSwipe;
}
