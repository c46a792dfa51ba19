/*
 * Computes a UI element's rectangle from its parent's size, its anchors and its pivot, and writes
 * the result to the Transform's local position. LayoutChain works from the topmost ancestor in the
 * chain down to this element, with LayoutIn doing each step. Because the Transform can also be
 * moved directly, AbsorbTransformMove folds such moves into the anchored position before a layout
 * overwrites them. The Window queries lay out first, while the LaidOut ones read what the last
 * layout left.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

// The laid-out flag and position are visited as a pair: the flag without its matching position
// would make AbsorbTransformMove add a false difference.
void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("pivot", pivot_);
    v.Field("laidOut", laidOut_);
    v.Field("laidOutPosition", laidOutPosition_);
}

// --- the fields ---

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    AbsorbTransformMove();
    anchorMin_ = anchor;
    LayoutChain();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    AbsorbTransformMove();
    anchorMax_ = anchor;
    LayoutChain();
}

// Changes both anchors before a single layout, so no layout runs with one new and one old anchor.
void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    AbsorbTransformMove();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    LayoutChain();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    AbsorbTransformMove();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // A move made through the Transform since the last layout is overridden, not added.
    AbsorbTransformMove();
    // The call above has brought the laid-out position up to date, so the layout below finds no
    // difference to add to this value.
    anchoredPosition_ = position;
    LayoutChain();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    AbsorbTransformMove();
    sizeDelta_ = sizeDelta;
    LayoutChain();
}

// The anchored position is kept, so the rectangle shifts around it: with equal anchors, a width of
// 100 and the pivot going from 0.5 to 0, it spans 0..100 from the same point instead of -50..50.
void RectTransform::SetPivot(glm::vec2 pivot) {
    AbsorbTransformMove();
    pivot_ = pivot;
    LayoutChain();
}

// If the last layout wrote (0, 100) and the Transform is now at (0, 130), the anchored position
// grows by (0, 30). Before the first layout there is nothing to compare with, so the Transform's
// position is ignored. The exact comparison relies on LayoutIn remembering the very floats it
// wrote.
void RectTransform::AbsorbTransformMove() const {
    if (!laidOut_) {
        return;
    }
    const glm::vec3& local = GetTransform().LocalPosition();
    const glm::vec2 now(local.x, local.y);
    if (now != laidOutPosition_) {
        anchoredPosition_ += now - laidOutPosition_;
        laidOutPosition_ = now;
    }
}

// --- layout ---

void RectTransform::ChildFrame(glm::vec2& size, glm::vec2& pivot) const {
    // On an object that is also a canvas, the canvas's size and centre pivot win over the
    // element's own fields.
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        size = canvas->Size();
        pivot = glm::vec2(0.5f);
        return;
    }
    size = Size();
    pivot = pivot_;
}

// A parent that is missing, or has neither a Canvas nor a RectTransform, gives a zero size;
// anchors then have no effect and the size is sizeDelta alone.
void RectTransform::ParentFrame(glm::vec2& size, glm::vec2& pivot) const {
    size = glm::vec2(0.0f);
    pivot = glm::vec2(0.5f);
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr) {
        return;
    }
    const GameObject& object = parent->GetGameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        size = canvas->Size();
    } else if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->ChildFrame(size, pivot);
    }
}

// Climbs the parents on each call through ParentFrame and ChildFrame, without caching or moving
// any Transform. Anchors 0 and 1 in a parent 1080 wide with a sizeDelta of -40 give 1040.
glm::vec2 RectTransform::Size() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        return canvas->Size();
    }
    glm::vec2 parentSize;
    glm::vec2 parentPivot;
    ParentFrame(parentSize, parentPivot);
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

glm::vec2 RectTransform::LayoutIn(glm::vec2 parentSize, glm::vec2 parentPivot) {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        // The canvas places this object; there is nothing to mirror.
        return canvas->Size();
    }
    // Has to come before the local position is written below, or a move made through the Transform
    // would be lost.
    AbsorbTransformMove();
    // Positions are relative to the parent's pivot. For a parent 1000 wide with pivot 0.5 this is
    // -500; anchors 0.25 and 0.75 lie at -250 and 250, and pivot 0 with an anchored position of 10
    // gives -240.
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 anchorLow = parentMin + anchorMin_ * parentSize;
    const glm::vec2 anchorHigh = parentMin + anchorMax_ * parentSize;
    const glm::vec2 local = anchorLow + (anchorHigh - anchorLow) * pivot_ + anchoredPosition_;
    Transform& transform = GetTransform();
    const glm::vec3& current = transform.LocalPosition();
    // Layout owns x and y only; z stays as it was set.
    transform.SetLocalPosition({local.x, local.y, current.z});
    laidOut_ = true;
    laidOutPosition_ = local;
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

// Lays out the ancestors first, since each step needs the parent's size, then this element, and
// returns its size. The climb ends at a canvas or at a parent without a RectTransform. Children
// are not laid out.
glm::vec2 RectTransform::LayoutChain() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->Apply();
        return canvas->Size();
    }
    glm::vec2 parentSize(0.0f);
    glm::vec2 parentPivot(0.5f);
    if (Transform* parent = GetTransform().Parent()) {
        GameObject& object = parent->GetGameObject();
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            canvas->Apply();
            parentSize = canvas->Size();
        } else if (RectTransform* rect = object.GetComponent<RectTransform>()) {
            parentSize = rect->LayoutChain();
            parentPivot = rect->pivot_;
        }
    }
    return LayoutIn(parentSize, parentPivot);
}

void RectTransform::ForceLayout() {
    LayoutChain();
}

// --- the computed rectangle ---

Rect2D RectTransform::LocalRect() const {
    // Measured from the pivot: a 200x100 element with pivot (0.5, 0) spans (-100, 0) to (100,
    // 100).
    const glm::vec2 size = Size();
    return {-pivot_ * size, (glm::vec2(1.0f) - pivot_) * size};
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (Canvas* canvas = t->GetGameObject().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

// Returns the upright box around the four transformed corners, so a 100-pixel square turned by 45
// degrees reports about 141 on each side.
Rect2D RectTransform::WindowRect() {
    LayoutChain();
    const Rect2D local = LocalRect();
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    Rect2D bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    const glm::vec2 corners[4] = {
        local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    for (const glm::vec2& corner : corners) {
        const glm::vec4 p = toWorld * glm::vec4(corner, 0.0f, 1.0f);
        bounds.min = glm::min(bounds.min, glm::vec2(p));
        bounds.max = glm::max(bounds.max, glm::vec2(p));
    }
    return bounds;
}

Rect2D RectTransform::CanvasRect() {
    const Rect2D window = WindowRect();
    const Canvas* canvas = GetCanvas();
    if (canvas == nullptr) {
        return window;
    }
    // The canvas's bottom-left corner is the window's, and one canvas unit is ScaleFactor pixels.
    const float scale = canvas->ScaleFactor();
    return {window.min / scale, window.max / scale};
}

RectTransform::Placement RectTransform::WindowPlacement() {
    LayoutChain();
    return LaidOutPlacement();
}

RectTransform::Placement RectTransform::LaidOutPlacement() const {
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::vec3 scale = transform.LossyScale();
    // The absolute value keeps the size positive when a negative scale mirrors the element.
    const glm::vec2 size = glm::abs(Size() * glm::vec2(scale.x, scale.y));
    Placement placement;
    placement.pivot = pivot_;
    placement.rect.min = glm::vec2(origin) - pivot_ * size;
    placement.rect.max = placement.rect.min + size;
    float degrees = transform.EulerAngles().z;
    // Brings angles above 180 to their negative equal, such as 350 to -10.
    placement.rotation = degrees > 180.0f ? degrees - 360.0f : degrees;
    return placement;
}

bool RectTransform::ContainsWindowPoint(glm::vec2 point) {
    LayoutChain();
    return LaidOutContains(point);
}

bool RectTransform::LaidOutContains(glm::vec2 point) const {
    const glm::vec3 scale = GetTransform().LossyScale();
    // A collapsed element covers no area, and its transform could not be inverted below.
    if (std::abs(scale.x) < 1e-9f || std::abs(scale.y) < 1e-9f) {
        return false;
    }
    // Testing in local space takes rotation into account, which the box from WindowRect would not.
    const glm::vec3 local = GetTransform().InverseTransformPoint({point.x, point.y, 0.0f});
    const Rect2D rect = LocalRect();
    return rect.Contains(glm::vec2(local));
}

// --- world points ---

bool RectTransform::SetAnchorsToWorldPoint(const glm::vec3& world, const Camera* camera) {
    if (camera == nullptr) {
        camera = Camera::MainOf(GetScene());
    }
    if (camera == nullptr) {
        return false;
    }
    const glm::vec3 viewport = camera->WorldToViewportPoint(world);
    // Viewport coordinates serve directly as fractions of the parent: (0.5, 0.75) is half-way
    // across and three quarters up, which fits the point on screen when the parent covers the
    // whole view. Equal anchors leave the size to sizeDelta.
    SetAnchors({viewport.x, viewport.y}, {viewport.x, viewport.y});
    return true;
}

bool RectTransform::PlaceAtWorldPoint(const glm::vec3& world, glm::vec2 offset,
                                      const Camera* camera) {
    // The camera is resolved before anything changes, so a false result leaves the element where
    // it was instead of moving it by the offset alone.
    if (camera == nullptr) {
        camera = Camera::MainOf(GetScene());
    }
    if (camera == nullptr) {
        return false;
    }
    SetAnchoredPosition(offset);
    return SetAnchorsToWorldPoint(world, camera);
}
