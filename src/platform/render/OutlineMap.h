#pragma once
// Internal to the GL backend (include from platform .cpp files only): which enabled outline
// rings each mesh renderer this frame. Outlines are rare (a goal block that was hit), so their
// trees are walked each frame; every renderer outside them pays one emptiness check.
#include <cstddef>
#include <vector>

class RenderWorld;
class MeshRenderer;
class Outline;

class OutlineMap {
  public:
    // Finds the renderers under each of `world`'s outlines, for this frame's lookups.
    void Map(const RenderWorld& world);
    // Room for `renderers` ringed renderers, so that mapping as many grows nothing.
    void KeepRoom(size_t renderers) { outlined_.reserve(renderers); }
    // The outline nearest above `renderer`, or null when none rings it.
    const Outline* Of(const MeshRenderer& renderer) const {
        return outlined_.empty() ? nullptr : Find(renderer);
    }

  private:
    const Outline* Find(const MeshRenderer& renderer) const;

    struct Outlined {
        const MeshRenderer* renderer;
        int depth;  // of the outline's object in the hierarchy
        const Outline* outline;
    };
    std::vector<Outlined> outlined_;  // by renderer, the deepest outline first
};
