#pragma once
// Counts every heap allocation of the program, by any allocator: malloc, calloc, realloc, the
// aligned forms, and operator new (which takes its memory from malloc), from the game, Bullet,
// OpenAL and the standard library alike. The C allocator's entry points are replaced for the
// whole program, so include this header from exactly one .cpp of a program, and never beside
// AllocationCounter.h. Under AddressSanitizer, which owns the allocator, its allocation hook
// counts instead.
//
// While a trace is armed, the first allocations counted print their call stacks to stderr, to
// find where a frame allocates.
#include <atomic>
#include <cstddef>
#include <cstdio>

#include <execinfo.h>
#include <unistd.h>

namespace HeapCounter {

inline std::atomic<long> allocations{0};
inline std::atomic<int> tracesLeft{0};
inline thread_local bool tracing = false;
inline thread_local long threadAllocations = 0;

// Heap allocations the whole program has made so far, from any thread.
inline long Count() {
    return allocations.load(std::memory_order_relaxed);
}

// Those the calling thread has made: a frame's, apart from what threads working beside it
// (sound decoding, the sound mixer) do at their own pace.
inline long ThisThreadCount() {
    return threadAllocations;
}

// Prints the call stack of each of the next `count` allocations (0 stops).
inline void TraceNext(int count) {
    tracesLeft.store(count, std::memory_order_relaxed);
}

// The stack is printed with the allocation-free forms; the first backtrace() loads the unwinder,
// which allocates, so a nested allocation is counted but not traced.
inline void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (tracesLeft.load(std::memory_order_relaxed) <= 0 || tracing) {
        return;
    }
    tracing = true;
    tracesLeft.fetch_sub(1, std::memory_order_relaxed);
    void* frames[24];
    const int depth = backtrace(frames, 24);
    // The header names the thread (its kernel id), so that a worker's allocations stand apart.
    char header[48] = "--- allocation, thread ";
    size_t length = sizeof("--- allocation, thread ") - 1;
    char digits[20];
    int count = 0;
    for (auto id = static_cast<unsigned long>(gettid()); count == 0 || id != 0; id /= 10) {
        digits[count++] = static_cast<char>('0' + id % 10);
    }
    while (count > 0) {
        header[length++] = digits[--count];
    }
    header[length++] = '\n';
    [[maybe_unused]] const auto written = write(STDERR_FILENO, header, length);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tracing = false;
}

}  // namespace HeapCounter

#if defined(__SANITIZE_ADDRESS__)

extern "C" {
void __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                               void (*onFree)(const volatile void*));
}

namespace HeapCounter {
inline void OnMalloc(const volatile void*, size_t) {
    Counted();
}
inline void OnFree(const volatile void*) {}
inline const bool hooked = (__sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree), true);
}  // namespace HeapCounter

#else

// glibc's own allocator stays underneath, under its exported names, so memory from either side
// may be freed by the other and malloc_usable_size still holds.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);

void* malloc(size_t size) noexcept {
    HeapCounter::Counted();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    HeapCounter::Counted();
    return __libc_calloc(count, size);
}
// A realloc that frees (size 0) is no allocation; one that grows or moves a block is.
void* realloc(void* memory, size_t size) noexcept {
    if (memory == nullptr || size != 0) {
        HeapCounter::Counted();
    }
    return __libc_realloc(memory, size);
}
void* reallocarray(void* memory, size_t count, size_t size) noexcept {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        return nullptr;
    }
    return realloc(memory, bytes);
}
void free(void* memory) noexcept {
    __libc_free(memory);
}
void* memalign(size_t alignment, size_t size) noexcept {
    HeapCounter::Counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}
void* valloc(size_t size) noexcept {
    return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return 22;  // EINVAL
    }
    void* memory = memalign(alignment, size);
    if (memory == nullptr) {
        return 12;  // ENOMEM
    }
    *out = memory;
    return 0;
}
}

#endif
