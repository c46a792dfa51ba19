#pragma once
// The memory Bullet works in. Bullet takes and returns small blocks all through a level's play
// (a pair cache and its tables for each pair of compound bodies that meet, the arrays a step
// grows), so the physics module gives it an allocator of its own: blocks by size class, kept on
// free lists when Bullet returns them and carved from chunks reserved when a level's world is
// built. After a level's first frames Bullet then takes nothing from the process heap.
#include <cstddef>

class BulletHeap {
  public:
    struct Stats {
        long heapBlocks = 0;     // blocks taken from the process heap: chunks and large blocks
        size_t chunkBytes = 0;   // bytes of the chunks reserved so far
        size_t carvedBytes = 0;  // bytes of them handed out at least once
        size_t liveBytes = 0;    // bytes of pooled blocks Bullet holds now, headers included
    };

    // Makes the pool Bullet's allocator (the first call, before any Bullet object is made) and
    // sees that its chunks hold at least `bytes`. Call when a physics world is built.
    static void Reserve(size_t bytes);
    // What the pool has taken and handed out so far (for tests and benchmarks).
    static Stats Current();

    // Bullet's entry points (installed by Reserve): aligned and plain blocks, and their release.
    static void* Allocate(size_t size, int alignment);
    static void* AllocatePlain(size_t size);
    static void Free(void* memory);
};
