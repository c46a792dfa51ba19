#pragma once
// Counts every heap allocation of the program, by any allocator: malloc, calloc, realloc, the
// aligned forms, and operator new (which takes its memory from malloc), from the game, Bullet,
// OpenAL and the standard library alike. The C allocator's entry points are replaced for the
// whole program, so include this header from exactly one .cpp of a program, and never beside
// AllocationCounter.h. Under AddressSanitizer, which owns the allocator, its allocation hook
// counts instead.
//
// While a trace is armed, the first allocations counted print their call stacks to stderr, to
// find where a frame allocates. Allocations made inside the GL driver (the software rasteriser,
// its compiler, the GL dispatch libraries) can be left out of the count (LeaveOutGlDriver), so
// that a drawn frame's count is the game's own: an allocation is the driver's when any frame of
// its call stack lies in one of the driver's libraries.
#include <atomic>
#include <cstddef>
#include <cstdio>

#include <cstdint>
#include <cstring>

#include <execinfo.h>
#include <link.h>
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

// The code of the GL driver's libraries, as address ranges; found once the driver is loaded.
struct CodeRange {
    uintptr_t begin = 0;
    uintptr_t end = 0;
};
inline constexpr int kMostDriverRanges = 64;
inline CodeRange driverCode[kMostDriverRanges];
inline std::atomic<int> driverRanges{0};
inline std::atomic<long> driverAllocations{0};
inline thread_local bool unwinding = false;

inline bool IsGlDriverLibrary(const char* path) {
    for (const char* part : {"_dri.so", "libgallium", "libLLVM", "mesa", "libglapi",
                             "libGLdispatch", "libGLX", "libEGL", "libGL.", "libepoxy"}) {
        if (std::strstr(path, part) != nullptr) {
            return true;
        }
    }
    return false;
}

inline int NoteDriverCode(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name == nullptr || !IsGlDriverLibrary(info->dlpi_name)) {
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const int at = driverRanges.load(std::memory_order_relaxed);
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0 && at < kMostDriverRanges) {
            driverCode[at].begin = info->dlpi_addr + segment.p_vaddr;
            driverCode[at].end = driverCode[at].begin + segment.p_memsz;
            driverRanges.store(at + 1, std::memory_order_release);
        }
    }
    return 0;
}

// From now on, allocations made inside the GL driver are not counted (but in DriverCount). Call
// once the GL context is made and has drawn, so that the driver's libraries are all loaded.
inline void LeaveOutGlDriver() {
    void* warm[4];
    backtrace(warm, 4);  // the first backtrace loads the unwinder, which allocates
    driverRanges.store(0, std::memory_order_relaxed);
    dl_iterate_phdr(&NoteDriverCode, nullptr);
}

// Allocations left out as the driver's.
inline long DriverCount() {
    return driverAllocations.load(std::memory_order_relaxed);
}

inline bool MadeByGlDriver() {
    const int ranges = driverRanges.load(std::memory_order_acquire);
    if (ranges == 0) {
        return false;
    }
    void* frames[64];
    const int depth = backtrace(frames, 64);
    for (int f = 0; f < depth; ++f) {
        const auto at = reinterpret_cast<uintptr_t>(frames[f]);
        for (int r = 0; r < ranges; ++r) {
            if (at >= driverCode[r].begin && at < driverCode[r].end) {
                return true;
            }
        }
    }
    return false;
}

// The stack is printed with the allocation-free forms; the first backtrace() loads the unwinder,
// which allocates, so a nested allocation is counted but not traced.
inline void Counted() {
    if (unwinding) {
        return;  // the unwinder's own, while it looks at an allocation's stack
    }
    if (driverRanges.load(std::memory_order_relaxed) > 0) {
        unwinding = true;
        const bool driver = MadeByGlDriver();
        unwinding = false;
        if (driver) {
            driverAllocations.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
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
