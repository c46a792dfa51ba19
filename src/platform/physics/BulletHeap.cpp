#include "platform/physics/BulletHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <LinearMath/btAlignedAllocator.h>

namespace {

// Every block starts with a header of one alignment unit, so the block Bullet gets keeps the
// alignment it asked for (16 bytes for its vectors).
constexpr size_t kAlignment = 16;
struct alignas(kAlignment) BlockHeader {
    uint64_t magic;
    uint32_t sizeClass;  // kLargeClass: a block of its own from the heap, `base` its start
    uint32_t unused;
    void* base;
};
static_assert(sizeof(BlockHeader) % kAlignment == 0);
constexpr uint64_t kMagic = 0x5374616972426c64ULL;

// Classes of 32 bytes to 64 KiB, each twice the last. Bigger blocks are rare (the collision
// configuration's pools, made once with the world) and come from the heap on their own.
constexpr int kClassCount = 12;
constexpr size_t kSmallestClass = 32;
constexpr uint32_t kLargeClass = UINT32_MAX;
constexpr size_t kChunkBytes = size_t{1} << 20;
// Chunks are never returned: the pool serves level after level. This many is far beyond what any
// level holds at once.
constexpr int kMaxChunks = 256;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    bool installed = false;
    FreeBlock* freeLists[kClassCount] = {};
    char* chunks[kMaxChunks] = {};
    size_t chunkSizes[kMaxChunks] = {};
    int chunkCount = 0;
    char* carve = nullptr;  // the next unused byte of the newest chunk
    char* carveEnd = nullptr;
    BulletHeap::Stats stats;
};

// Never freed: Bullet objects that outlive the static lists (a world held by a static owner)
// return their blocks as the program ends.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

size_t ClassBytes(int sizeClass) {
    return kSmallestClass << sizeClass;
}

int ClassFor(size_t blockBytes) {
    int sizeClass = 0;
    while (sizeClass < kClassCount && ClassBytes(sizeClass) < blockBytes) {
        ++sizeClass;
    }
    return sizeClass;  // kClassCount: too big for any class
}

bool InChunks(const Pool& pool, const void* memory) {
    const char* at = static_cast<const char*>(memory);
    for (int i = 0; i < pool.chunkCount; ++i) {
        if (at >= pool.chunks[i] && at < pool.chunks[i] + pool.chunkSizes[i]) {
            return true;
        }
    }
    return false;
}

// A new chunk of at least `bytes` to carve from; what the last one had left stays unused.
bool AddChunk(Pool& pool, size_t bytes) {
    if (pool.chunkCount == kMaxChunks) {
        return false;
    }
    const size_t size = std::max(bytes, kChunkBytes);
    auto* chunk = static_cast<char*>(std::aligned_alloc(kAlignment, size));
    if (chunk == nullptr) {
        return false;
    }
    pool.chunks[pool.chunkCount] = chunk;
    pool.chunkSizes[pool.chunkCount] = size;
    ++pool.chunkCount;
    pool.carve = chunk;
    pool.carveEnd = chunk + size;
    ++pool.stats.heapBlocks;
    pool.stats.chunkBytes += size;
    return true;
}

void* TakeSmall(Pool& pool, int sizeClass) {
    const size_t bytes = ClassBytes(sizeClass);
    void* block = pool.freeLists[sizeClass];
    if (block != nullptr) {
        pool.freeLists[sizeClass] = pool.freeLists[sizeClass]->next;
    } else {
        if (static_cast<size_t>(pool.carveEnd - pool.carve) < bytes && !AddChunk(pool, bytes)) {
            return nullptr;
        }
        block = pool.carve;
        pool.carve += bytes;
        pool.stats.carvedBytes += bytes;
    }
    pool.stats.liveBytes += bytes;
    auto* header = static_cast<BlockHeader*>(block);
    header->magic = kMagic;
    header->sizeClass = static_cast<uint32_t>(sizeClass);
    header->base = block;
    return header + 1;
}

// A block of its own, for a size past the classes or an alignment past the header's.
void* TakeLarge(Pool& pool, size_t size, size_t alignment) {
    const size_t bytes = size + sizeof(BlockHeader) + alignment;
    char* base = static_cast<char*>(std::malloc(bytes));
    if (base == nullptr) {
        return nullptr;
    }
    ++pool.stats.heapBlocks;
    const auto start = reinterpret_cast<uintptr_t>(base + sizeof(BlockHeader));
    auto* memory = reinterpret_cast<char*>((start + alignment - 1) / alignment * alignment);
    auto* header = reinterpret_cast<BlockHeader*>(memory) - 1;
    header->magic = kMagic;
    header->sizeClass = kLargeClass;
    header->base = base;
    return memory;
}

// A block Bullet made before the pool was its allocator: its own default stores the start of
// the heap block just before the memory it hands out.
void FreeForeign(void* memory) {
    std::free(static_cast<void**>(memory)[-1]);
}

}  // namespace

void BulletHeap::Reserve(size_t bytes) {
    Pool& pool = ThePool();
    {
        const std::lock_guard<std::mutex> hold(pool.lock);
        // Blocks a level returns serve the next one, so the chunks need only add up to a level.
        if (pool.stats.chunkBytes < bytes) {
            AddChunk(pool, bytes - pool.stats.chunkBytes);
        }
        if (pool.installed) {
            return;
        }
        pool.installed = true;
    }
    btAlignedAllocSetCustom(&BulletHeap::AllocatePlain, &BulletHeap::Free);
    btAlignedAllocSetCustomAligned(&BulletHeap::Allocate, &BulletHeap::Free);
}

BulletHeap::Stats BulletHeap::Current() {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    return pool.stats;
}

void* BulletHeap::Allocate(size_t size, int alignment) {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    const auto wanted = static_cast<size_t>(std::max(alignment, 1));
    const int sizeClass = ClassFor(size + sizeof(BlockHeader));
    if (sizeClass < kClassCount && wanted <= kAlignment) {
        return TakeSmall(pool, sizeClass);
    }
    return TakeLarge(pool, size, std::max(wanted, kAlignment));
}

void* BulletHeap::AllocatePlain(size_t size) {
    return Allocate(size, static_cast<int>(kAlignment));
}

void BulletHeap::Free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.lock);
    auto* header = static_cast<BlockHeader*>(memory) - 1;
    if (InChunks(pool, memory) && header->magic == kMagic && header->sizeClass < kClassCount) {
        const int sizeClass = static_cast<int>(header->sizeClass);
        pool.stats.liveBytes -= ClassBytes(sizeClass);
        auto* block = static_cast<FreeBlock*>(header->base);
        block->next = pool.freeLists[sizeClass];
        pool.freeLists[sizeClass] = block;
    } else if (header->magic == kMagic && header->sizeClass == kLargeClass) {
        std::free(header->base);
    } else {
        FreeForeign(memory);
    }
}
