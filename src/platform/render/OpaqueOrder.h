#pragma once
// Internal to the GL backend (include from platform .cpp files only): the order opaque items
// are drawn in. Front to back, so the depth test turns away the pixels they hide before any
// shading is spent on them, while renderers sharing a mesh still draw as one instanced call: the
// items of each batch nearest first, and the batches by their nearest item. Each sort starts
// from last frame's order, which a still or slowly moving camera leaves nearly right.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/DrawItem.h"

class OpaqueOrder {
  public:
    // An opaque item as the sort moves it: small, so that moving it is cheap.
    struct Entry {
        // Opaque order in one number: the mesh's batch this frame, the flags, then the depth.
        uint64_t key;
        uint32_t id;    // the item's id, which breaks ties
        uint32_t item;  // where the item is in this frame's collected opaque ones
    };
    // A stretch of sorted entries drawn as one instanced call, and how near its nearest is (the
    // sortable bits of its depth).
    struct Run {
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t nearest = 0;
    };

    // Orders `opaque`, whose ids are all below `ids`, and remembers the order for the next
    // frame. Entries() and Runs() hold the result until the next call.
    void Sort(const std::vector<DrawItem>& opaque, uint32_t ids);
    // Room for sorting `items` items with ids below `items`, so that sorting as many grows nothing.
    void KeepRoom(size_t items);
    // The items in drawing order within each run.
    const std::vector<Entry>& Entries() const { return entries_; }
    // The runs in drawing order (their entries are in Entries()).
    const std::vector<Run>& Runs() const { return runs_; }

  private:
    // Fills entries_ with last frame's items in last frame's order, then the ones new to it.
    void StartFromLastOrder(const std::vector<DrawItem>& opaque, uint32_t ids);
    // Remembers the order for the next frame and cuts it into runs, nearest run first.
    void CutIntoRuns();

    // Last frame's opaque order by item id, where this frame's sort starts from.
    std::vector<uint32_t> lastOrder_;
    std::vector<uint32_t> itemOfId_;
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
};
