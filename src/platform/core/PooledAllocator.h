#pragma once
// An allocator for single small blocks of one type, kept on a free list when let go of and carved
// from chunks of many: for what every object and component makes (the life token its Refs
// watch), so that making objects in play takes memory only when more of them are alive than ever
// before. Any thread may take and give blocks. The lists are never freed, so blocks given back as
// the program ends (by objects in static lists) are safe.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>

template <size_t Size, size_t Alignment>
class BlockFreeList {
  public:
    static void* Take() {
        List& list = TheList();
        const std::lock_guard<std::mutex> hold(list.lock);
        if (list.free != nullptr) {
            Block* block = list.free;
            list.free = block->next;
            return block;
        }
        if (list.carve == list.carveEnd) {
            // A chunk, once: an allocation only while more blocks are alive than ever before.
            auto* chunk = static_cast<Block*>(
                ::operator new(sizeof(Block) * kBlocksPerChunk, std::align_val_t(alignof(Block))));
            list.carve = chunk;
            list.carveEnd = chunk + kBlocksPerChunk;
        }
        return list.carve++;
    }
    static void Give(void* memory) {
        List& list = TheList();
        const std::lock_guard<std::mutex> hold(list.lock);
        auto* block = static_cast<Block*>(memory);
        block->next = list.free;
        list.free = block;
    }

  private:
    static constexpr size_t kBlocksPerChunk = 4096;
    union alignas(Alignment) Block {
        Block* next;
        unsigned char bytes[Size];
    };
    struct List {
        std::mutex lock;
        Block* free = nullptr;
        Block* carve = nullptr;
        Block* carveEnd = nullptr;
    };
    static List& TheList() {
        static List* list = new List();
        return *list;
    }
};

// A standard allocator over BlockFreeList for blocks of one T (std::allocate_shared asks for its
// control block with the object inside this way); other counts go to the heap.
template <class T>
struct PooledAllocator {
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) {}

    T* allocate(size_t count) {
        if (count != 1) {
            return std::allocator<T>().allocate(count);
        }
        return static_cast<T*>(BlockFreeList<sizeof(T), alignof(T)>::Take());
    }
    void deallocate(T* memory, size_t count) {
        if (count != 1) {
            std::allocator<T>().deallocate(memory, count);
            return;
        }
        BlockFreeList<sizeof(T), alignof(T)>::Give(memory);
    }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const {
        return true;
    }
};
