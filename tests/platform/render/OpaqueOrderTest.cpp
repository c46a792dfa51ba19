// The order opaque items are drawn in: each mesh's items front to back, the meshes' runs by their
// nearest item, and the same order whatever order the last frame left.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/OpaqueOrder.h"

namespace {
DrawItem Item(GpuMesh& mesh, uint32_t id, float depth, bool unlit = false) {
    DrawItem item;
    item.mesh = &mesh;
    item.id = id;
    item.depth = depth;
    item.flags = unlit ? kUnlitItem : 0;
    return item;
}

// The ids in drawing order, each run closed by a bar.
std::vector<int> Drawn(const OpaqueOrder& order, const std::vector<DrawItem>& items) {
    std::vector<int> drawn;
    for (const OpaqueOrder::Run& run : order.Runs()) {
        for (uint32_t i = run.first; i < run.first + run.count; ++i) {
            drawn.push_back(static_cast<int>(items[order.Entries()[i].item].id));
        }
        drawn.push_back(-1);
    }
    return drawn;
}

class OpaqueOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        step.batch = 0;
        enemy.batch = 1;
    }
    GpuMesh step;
    GpuMesh enemy;
};
}  // namespace

TEST_F(OpaqueOrderTest, RunsGoByTheirNearestItemAndTheirItemsFrontToBack) {
    // A step's item behind the camera (depth below zero) makes the steps' run the nearest; an
    // unlit enemy is drawn apart from the lit ones, and equal depths go by id.
    const std::vector<DrawItem> items = {
        Item(step, 0, 9.0f),  Item(step, 1, 3.0f),         Item(enemy, 2, 1.0f),
        Item(enemy, 3, 7.0f), Item(step, 4, -2.0f),        Item(enemy, 5, 0.5f, true),
        Item(step, 6, 3.0f),  Item(enemy, 7, 20.0f, true),
    };
    OpaqueOrder order;
    order.Sort(items, 8);
    EXPECT_EQ(Drawn(order, items), (std::vector<int>{4, 1, 6, 0, -1, 5, 7, -1, 2, 3, -1}));
}

TEST_F(OpaqueOrderTest, TheOrderIsTheSameWhateverTheLastFrameLeft) {
    std::vector<DrawItem> items;
    for (uint32_t id = 0; id < 40; ++id) {
        items.push_back(Item(id % 3 == 0 ? enemy : step, id, static_cast<float>((id * 7) % 11)));
    }
    OpaqueOrder fresh;
    fresh.Sort(items, 40);
    const std::vector<int> expected = Drawn(fresh, items);

    struct Case {
        const char* lastFrame;
        std::vector<DrawItem> before;
        uint32_t beforeIds;
    };
    std::vector<DrawItem> reversed(items.rbegin(), items.rend());
    for (DrawItem& item : reversed) {
        item.depth = 100.0f - item.depth;  // the camera turned round
    }
    std::vector<DrawItem> more = items;
    more.push_back(Item(step, 55, 0.0f));  // an item with an id past this frame's
    const Case cases[] = {
        {"the camera turned round", reversed, 40},
        {"an item that has gone since", more, 56},
        {"nothing drawn", {}, 0},
    };
    for (const Case& c : cases) {
        OpaqueOrder order;
        order.Sort(c.before, c.beforeIds);
        std::vector<DrawItem> shuffled(items.rbegin(), items.rend());
        order.Sort(shuffled, 40);
        EXPECT_EQ(Drawn(order, shuffled), expected) << c.lastFrame;
    }
}
