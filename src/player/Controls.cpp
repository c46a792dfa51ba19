#include "player/Controls.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "ui/BladeShop.h"
#include "ui/UIPause.h"

namespace {
// The game's own menu controls that share the screen with play. A press that begins on one of
// them is meant for that control only; it must not also flip or throw the blade. The start
// control is not among them: its release starting the first flip is how the game begins.
constexpr std::string_view kMenuHandlers[] = {
    "UIPause.OnTapPause",         "UIPause.OnTapResume", "UISoundSettings.OnTapSfx",
    "UISoundSettings.OnTapMusic", "BladeShop.OnTapOpen",
};
}  // namespace

void Controls::Awake() {
    RegisterInstance();
    heldBackTouches_.reserve(10);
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
        if (touch.phase == TouchPhase::BEGAN) {
            if (IsHeldBack(&touch)) {
                SetTouchHeldBack(touch.fingerId, true);
                continue;
            }
            SetTouchHeldBack(touch.fingerId, false);
        }
        if (IsTouchHeldBack(touch.fingerId)) {
            if (touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELLED) {
                SetTouchHeldBack(touch.fingerId, false);
            }
            continue;
        }
        if (touch.phase == TouchPhase::BEGAN) {
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
            OnTouchBegan.Raise();
        }
        if (touch.phase == TouchPhase::MOVED || touch.phase == TouchPhase::STATIONARY) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
        if (touch.phase == TouchPhase::ENDED) {
            fingerDownPosition = touch.position;
            OnTouchEnd.Raise();
        }
    }
}

void Controls::MouseControl() {
    if (Input::GetMouseButtonDown(0)) {
        pointerHeldBack_ = IsHeldBack(nullptr);
        if (!pointerHeldBack_) {
            OnTouchBegan.Raise();
        }
    }
    if (pointerHeldBack_) {
        // The whole press, down to its release, belongs to the control it began on.
        if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
            pointerHeldBack_ = false;
        }
        return;
    }
    if (Input::GetMouseButton(0)) {
        OnTouchHold.Raise();
    }
    if (Input::GetMouseButtonUp(0)) {
        OnTouchEnd.Raise();
    }
}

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

bool Controls::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > minDistanceForSwipe ||
           HorizontalMovementDistance() > minDistanceForSwipe;
}

bool Controls::IsHeldBack(const Touch* touch) const {
    // The pause screen and the shop cover the level: nothing pressed on them is play.
    if (UIPause::IsGamePaused() || BladeShop::IsShopOpen()) {
        return true;
    }
    UiSystem* ui = GetScene().FindSystem<UiSystem>();
    if (ui == nullptr) {
        return false;
    }
    // A touch goes to the button under it; the pointer to the one its press holds (with a key
    // or a controller as the finger, the screen's default button, wherever the mouse rests).
    const Button* button =
        touch != nullptr ? ui->ButtonAt(touch->position) : ui->PointerPressTarget(Input::State());
    if (button == nullptr) {
        return false;
    }
    return std::find(std::begin(kMenuHandlers), std::end(kMenuHandlers),
                     std::string_view(button->onClick.name)) != std::end(kMenuHandlers);
}

bool Controls::IsTouchHeldBack(int fingerId) const {
    return std::find(heldBackTouches_.begin(), heldBackTouches_.end(), fingerId) !=
           heldBackTouches_.end();
}

void Controls::SetTouchHeldBack(int fingerId, bool heldBack) {
    std::erase(heldBackTouches_, fingerId);
    if (heldBack) {
        heldBackTouches_.push_back(fingerId);
    }
}
