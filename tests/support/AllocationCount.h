#pragma once
// The count AllocationCounter.h keeps, for the other files of a program that one of its .cpp files
// gives the counting operator new (by including AllocationCounter.h).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace AllocationCounter {

inline std::atomic<long> allocations{0};

// Heap allocations the whole program has made so far, from any thread.
inline long Count() {
    return allocations.load(std::memory_order_relaxed);
}

// One counted allocation of at least one byte; null when the heap is exhausted.
inline void* Allocate(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// The same at an alignment above the default; aligned_alloc wants a whole number of alignments.
inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

}  // namespace AllocationCounter
