#pragma once
// A headless scene with one canvas at the 1080x1920 reference, a 720x1280 window (two window
// pixels per three canvas units) and helpers to build elements and script the pointer.
#include <gtest/gtest.h>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

class UiFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::SetScreenSize({720.0f, 1280.0f});
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Input::SetScreenSize({720.0f, 1280.0f});
    }

    // An element under `parent` (the canvas when null).
    RectTransform* Element(const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f},
                           Transform* parent = nullptr) {
        GameObject* object = Make(name, parent != nullptr ? parent : &canvasObject->GetTransform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    // A centred element of `size` at `position` (canvas units from the centre).
    RectTransform* Centred(const char* name, glm::vec2 position, glm::vec2 size,
                           Transform* parent = nullptr) {
        return Element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, {0.5f, 0.5f}, parent);
    }
    UiSystem& Ui() { return scene->GetSystem<UiSystem>(); }

    // Window pixels of a canvas point (canvas units from the bottom-left).
    static glm::vec2 Pixels(glm::vec2 canvasPoint) { return canvasPoint * (2.0f / 3.0f); }

    static InputState PointerPress(glm::vec2 at) {
        InputState s;
        s.pointerPressed = s.pointerDown = true;
        s.pointerPosition = at;
        return s;
    }
    static InputState PointerHold(glm::vec2 at) {
        InputState s;
        s.pointerDown = true;
        s.pointerPosition = at;
        return s;
    }
    static InputState PointerRelease(glm::vec2 at) {
        InputState s;
        s.pointerReleased = true;
        s.pointerPosition = at;
        return s;
    }
    static InputState TouchAt(TouchPhase phase, glm::vec2 at, int finger = 0) {
        InputState s;
        s.touches.push_back({finger, phase, at});
        return s;
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// Prints rectangles in failure messages.
inline void PrintTo(const Rect2D& r, std::ostream* os) {
    *os << "[(" << r.min.x << ", " << r.min.y << ") - (" << r.max.x << ", " << r.max.y << ")]";
}

inline bool RectNear(const Rect2D& a, const Rect2D& b, float tolerance = 0.01f) {
    return std::abs(a.min.x - b.min.x) <= tolerance && std::abs(a.min.y - b.min.y) <= tolerance &&
           std::abs(a.max.x - b.max.x) <= tolerance && std::abs(a.max.y - b.max.y) <= tolerance;
}
