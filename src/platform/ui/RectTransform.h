#pragma once
// The rectangle of a UI element, kept beside its object's Transform: anchors in the parent's
// rectangle, a pivot, an anchored position and a size, for every label, image and button.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/render/DrawList2D.h"

class Camera;
class Canvas;

// Anchors are fractions of the parent's rectangle; the pivot is a fraction of the element's own;
// anchoredPosition places the pivot relative to the anchor point and sizeDelta adds to the
// anchored span. The Transform's localScale scales the element about its pivot, and the
// Transform's local x and y mirror the pivot's place in the parent, so transform moves and tweens
// (the world x of a hand icon) move the element too: a move made through the Transform is folded
// into anchoredPosition at the next read or layout.
//
// Under a Canvas, world x and y are window pixels. The parent's rectangle is the parent's
// RectTransform, the Canvas itself when the parent is the canvas, or an empty rectangle at the
// parent's origin otherwise. Until an element is first laid out its fields decide its place; a
// position the scene file gives its transform is then replaced.
class RectTransform : public Component {
    STAIRBLADE_COMPONENT(RectTransform)

  public:
    // Where an element lands in the window: its unrotated rectangle in pixels, the rotation in
    // degrees counter-clockwise about its pivot, and the pivot as a fraction of the rectangle.
    struct Placement {
        Rect2D rect;
        float rotation = 0.0f;
        glm::vec2 pivot{0.5f};
    };

    void Fields(FieldVisitor& v) override;

    // --- the fields; every setter lays the element out again at once ---
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    // Includes moves made through the Transform since the last layout.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);

    // --- the computed rectangle ---
    // Width and height in the element's own units (canvas units unless a parent is scaled).
    glm::vec2 Size() const;
    // The rectangle around the pivot in the element's own units (before its scale).
    Rect2D LocalRect() const;
    // The bounds in canvas units, from the canvas's bottom-left corner; scales of the element and
    // its parents apply. Without a canvas above, the same as WindowRect.
    Rect2D CanvasRect();
    // The bounds in window pixels, y up (as Input reports positions).
    Rect2D WindowRect();
    // The unrotated pixel rectangle, rotation and pivot as drawn.
    Placement WindowPlacement();
    // True when the window point lies inside the rectangle, rotation and scale included; an
    // element scaled to zero contains nothing.
    bool ContainsWindowPoint(glm::vec2 point);
    // WindowPlacement and ContainsWindowPoint as of the last layout, for the UI system's walks,
    // which lay every canvas out once first.
    Placement LaidOutPlacement() const;
    bool LaidOutContains(glm::vec2 point) const;
    // The canvas this element is drawn on (the nearest above it), or null.
    Canvas* GetCanvas() const;
    // Lays this element and the elements above it out now, so that its Transform is current.
    // The UI system lays every canvas out at the start of each frame and before drawing.
    void ForceLayout();

    // --- world points ---
    // Pins both anchors to the viewport point of `world` as the camera (the main camera when
    // null) sees it. False, changing nothing, when there is no camera.
    bool SetAnchorsToWorldPoint(const glm::vec3& world, const Camera* camera = nullptr);
    // The same, with anchoredPosition set to `offset` first: the pivot sits on the world point's
    // screen position when the parent covers the camera's view.
    bool PlaceAtWorldPoint(const glm::vec3& world, glm::vec2 offset = {0.0f, 0.0f},
                           const Camera* camera = nullptr);

    // Lays this element out in a parent rectangle of `parentSize` with `parentPivot`; returns the
    // element's size. For the UI system's layout pass, which goes from the canvas down.
    glm::vec2 LayoutIn(glm::vec2 parentSize, glm::vec2 parentPivot);
    // The size and pivot that children lay out against (the canvas's when this object is one).
    void ChildFrame(glm::vec2& size, glm::vec2& pivot) const;

  private:
    // Takes a move made through the Transform into anchoredPosition.
    void AbsorbTransformMove() const;
    // Lays out from the canvas down to this element; returns this element's size.
    glm::vec2 LayoutChain();
    // The parent's rectangle (size and pivot), computed without laying anything out.
    void ParentFrame(glm::vec2& size, glm::vec2& pivot) const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    mutable glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};
    // The local x and y last written to the Transform; `laidOut` is false until the first layout.
    mutable bool laidOut_ = false;
    mutable glm::vec2 laidOutPosition_{0.0f, 0.0f};
};
