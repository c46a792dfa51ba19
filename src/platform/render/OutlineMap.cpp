/*
 * Flattens the trees under the listed outlines into pairs of renderer and outline, sorts them, and
 * answers lookups by binary search. The pairs hold bare pointers, so Map has to run again after
 * renderers or outlines come or go, before the next Find.
 */
#include "platform/render/OutlineMap.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderWorld.h"

void OutlineMap::Map(const RenderWorld& world) {
    outlined_.clear();
    for (const Outline* outline : world.Outlines()) {
        // Counts ancestors: 0 for an outline on a root object, 2 on a grandchild of the root.
        int depth = 0;
        for (const Transform* t = outline->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
            ++depth;
        }
        const auto visit = [&](const auto& self, const GameObject& object) -> void {
            // Ends the walk for the whole subtree, so nothing below an inactive object is listed.
            if (!object.ActiveInHierarchy()) {
                return;
            }
            for (const auto& component : object.Components()) {
                if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
                    outlined_.push_back({renderer, depth, outline});
                }
            }
            for (const Transform* child : object.GetTransform().Children()) {
                self(self, child->GetGameObject());
            }
        };
        visit(visit, outline->GetGameObject());
    }
    // Per renderer, the deepest outline first: it is the nearest one above it.
    std::sort(outlined_.begin(), outlined_.end(), [](const Outlined& a, const Outlined& b) {
        return a.renderer != b.renderer ? a.renderer < b.renderer : a.depth > b.depth;
    });
}

const Outline* OutlineMap::Find(const MeshRenderer& renderer) const {
    // Lands on the renderer's first entry; with outlines at depths 3 and 1 above it, that is the
    // one at depth 3.
    const auto it = std::lower_bound(
        outlined_.begin(), outlined_.end(), &renderer,
        [](const Outlined& entry, const MeshRenderer* key) { return entry.renderer < key; });
    return it != outlined_.end() && it->renderer == &renderer ? it->outline : nullptr;
}
