#pragma once
// Counts heap allocations for the tests and benchmarks that prove a steady frame allocates
// nothing. It replaces the global operator new and delete, which is program-wide: include this
// header from exactly one .cpp of a program.
//
// Every replaceable form is defined, nothrow, array and aligned ones included, all on malloc and
// free. Replacing only some would pair this file's free with a sanitizer's or the library's own
// operator new (Mesa's LLVM allocates with new(nothrow)), which AddressSanitizer stops on as an
// alloc-dealloc mismatch, and would leave array allocations uncounted under the sanitizers.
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

void* operator new(std::size_t size) {
    if (void* memory = AllocationCounter::Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* memory = AllocationCounter::Allocate(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocationCounter::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocationCounter::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* memory = AllocationCounter::AllocateAligned(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* memory = AllocationCounter::AllocateAligned(size, alignment)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocationCounter::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocationCounter::AllocateAligned(size, alignment);
}

// Every operator new above takes its memory from malloc, so free is the matching release; GCC
// cannot see that once these are inlined and warns of a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
