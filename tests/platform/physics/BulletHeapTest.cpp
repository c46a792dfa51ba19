// Bullet's own allocator: blocks Bullet returns serve its next requests of their size without
// the heap, every block keeps the alignment asked for, and blocks past the size classes or the
// header's alignment still come and go.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BulletHeap.h"

namespace {

bool AlignedTo(const void* memory, size_t alignment) {
    return reinterpret_cast<uintptr_t>(memory) % alignment == 0;
}

TEST(BulletHeapTest, AReturnedBlockServesTheNextRequestOfItsSizeWithoutTheHeap) {
    BulletHeap::Reserve(size_t{1} << 20);
    void* first = BulletHeap::Allocate(200, 16);
    ASSERT_NE(first, nullptr);
    BulletHeap::Free(first);
    const long heapBlocks = BulletHeap::Current().heapBlocks;
    // Any size of the same class takes the block just returned.
    void* again = BulletHeap::Allocate(180, 16);
    EXPECT_EQ(again, first);
    BulletHeap::Free(again);
    EXPECT_EQ(BulletHeap::Current().heapBlocks, heapBlocks);
}

TEST(BulletHeapTest, BlocksKeepTheirAlignmentAndTheirBytes) {
    BulletHeap::Reserve(size_t{1} << 20);
    struct Case {
        size_t size;
        int alignment;
    };
    // Small, one byte past a class, past every class, and an alignment past the header's.
    const Case cases[] = {{1, 16}, {16, 16}, {113, 16}, {4096, 16}, {200000, 16}, {96, 64}};
    std::vector<void*> made;
    for (const Case& each : cases) {
        void* memory = BulletHeap::Allocate(each.size, each.alignment);
        ASSERT_NE(memory, nullptr) << each.size;
        EXPECT_TRUE(AlignedTo(memory, static_cast<size_t>(each.alignment))) << each.size;
        std::memset(memory, 0xab, each.size);
        made.push_back(memory);
    }
    // Writing every block whole left the others as they were.
    for (size_t i = 0; i < made.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(made[i]);
        EXPECT_EQ(bytes[0], 0xab) << cases[i].size;
        EXPECT_EQ(bytes[cases[i].size - 1], 0xab) << cases[i].size;
    }
    const size_t liveBefore = BulletHeap::Current().liveBytes;
    for (void* memory : made) {
        BulletHeap::Free(memory);
    }
    EXPECT_LT(BulletHeap::Current().liveBytes, liveBefore);
    BulletHeap::Free(nullptr);
}

}  // namespace
