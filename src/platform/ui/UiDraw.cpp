/*
 * Records a scene's canvases as 2D commands and hands them to the renderer. Each canvas is walked
 * depth first, parents before children, so later commands cover earlier ones. The press feedback
 * travels down the walk by value: a held button changes its own object and those below it, not its
 * siblings. Placements come from the last layout, so the layout pass must run before the walk.
 */
#include "platform/ui/UiDraw.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

// The press feedback in force: window points map to offset + point * scale, colours multiply by
// tint. A held button composes its own onto its parent's.
struct Look {
    glm::vec2 offset{0.0f};
    float scale = 1.0f;
    Color tint = Color::White();

    glm::vec2 Map(glm::vec2 point) const { return offset + point * scale; }
    Rect2D Map(const Rect2D& rect) const { return {Map(rect.min), Map(rect.max)}; }
};

struct Walk {
    DrawList2D& list;
    std::shared_ptr<Font> font;
    bool fontTried = false;

    // Loads the font at the first label that needs it and tries only once per walk, so a failed
    // load is not repeated for every label.
    const Font* GetFont() {
        if (!fontTried) {
            fontTried = true;
            font = Font::Default();
        }
        return font.get();
    }

    void Draw(Transform& transform, Look look, bool isRoot) {
        GameObject& object = transform.GetGameObject();
        // A nested canvas is skipped here because the system's canvas list gives it a walk of its
        // own; drawing it here too would record it twice.
        if (!object.ActiveInHierarchy() || (!isRoot && object.GetComponent<Canvas>() != nullptr)) {
            return;
        }
        if (!isRoot) {
            DrawObject(object, look);
        }
        for (Transform* child : transform.Children()) {
            Draw(*child, look, false);
        }
    }

    void DrawObject(GameObject& object, Look& look) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (rect == nullptr) {
            return;
        }
        const RectTransform::Placement placement = rect->LaidOutPlacement();
        // Buttons go first, in a pass of their own, so that their feedback reaches this object's
        // image and label whatever the component order.
        for (const auto& component : object.Components()) {
            if (const auto* button = dynamic_cast<const Button*>(component.get())) {
                if (!button->Enabled()) {
                    continue;
                }
                const float k = button->DrawScale();
                const glm::vec2 pivot =
                    placement.rect.min + placement.pivot * placement.rect.Size();
                // Keeps the pivot in place while the rest shrinks or grows around it: with pivot
                // 100, scale 1 and k 0.9 the offset becomes 10, and 10 + 100 * 0.9 is 100 again.
                look.offset += pivot * look.scale * (1.0f - k);
                look.scale *= k;
                const Color t = button->DrawTint();
                look.tint = {look.tint.r * t.r, look.tint.g * t.g, look.tint.b * t.b,
                             look.tint.a * t.a};
            }
        }
        // The absolute value keeps sizes positive when an element is mirrored by a negative scale.
        const float unitsToPixels = std::abs(object.GetTransform().LossyScale().y) * look.scale;
        const Rect2D drawn = look.Map(placement.rect);
        for (const auto& component : object.Components()) {
            if (!component->Enabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                list.Add(image->ToShape(drawn, placement.rotation, placement.pivot, unitsToPixels,
                                        look.tint));
            }
        }
        // A second pass puts labels over images even when the Text component comes before the
        // Image.
        for (const auto& component : object.Components()) {
            if (!component->Enabled()) {
                continue;
            }
            if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                if (text->text.empty()) {
                    continue;
                }
                if (const Font* f = GetFont()) {
                    text->Record(list, *f, drawn, unitsToPixels, look.tint);
                }
            }
        }
    }
};

}  // namespace

void UiDraw::Record(Scene& scene, DrawList2D& list) {
    UiSystem* system = scene.FindSystem<UiSystem>();
    if (system == nullptr) {
        return;
    }
    system->LayoutAll();
    // One walk serves all canvases, so they share the font and its single load attempt.
    Walk walk{list, nullptr};
    for (Canvas* canvas : system->Canvases()) {
        walk.Draw(canvas->GetTransform(), Look{}, true);
    }
}

void UiDraw::Draw(Scene& scene, GlRenderer& renderer, int width, int height) {
    // Record appends, so last frame's commands must go first.
    list_.Clear();
    if (const UiSystem* system = scene.FindSystem<UiSystem>()) {
        list_.Reserve(system->DrawRoom());
    }
    Record(scene, list_);
    if (!list_.Empty()) {
        renderer.DrawUi(list_, width, height);
    }
}
