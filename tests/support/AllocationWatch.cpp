// Kept in a file of its own so the compiler never pairs an inlined release with a
// new-expression elsewhere.
#include "tests/support/AllocationWatch.h"

#include <malloc.h>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts each call to the throwing operator new, which every array and nothrow form reaches too,
// including requests that are then refused by the limit or fail.
std::atomic<long> gAllocations{0};
std::atomic<std::size_t> gLargest{0};
// Zero means no limit; any other value refuses requests larger than it.
std::atomic<std::size_t> gFailAbove{0};
// Held bytes as malloc_usable_size reports them, so each block adds at least what was asked for.
std::atomic<std::size_t> gLiveBytes{0};
std::atomic<std::size_t> gPeakBytes{0};

// Adds p's usable size and raises the peak to the new total. On failure compare_exchange_weak
// reloads peak, so the loop ends once the stored peak is at least live. Example: 100 held, a
// 40-byte block gives live 140.
void* counted(void* p) {
    const std::size_t live =
        gLiveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) +
        malloc_usable_size(p);
    std::size_t peak = gPeakBytes.load(std::memory_order_relaxed);
    while (live > peak &&
           !gPeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

// A null pointer is skipped, so deleting null leaves the byte counts unchanged.
void release(void* p) {
    if (p) {
        gLiveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
        std::free(p);
    }
}
}  // namespace

long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void ResetLargestAllocation() {
    gLargest.store(0, std::memory_order_relaxed);
}

std::size_t LargestAllocation() {
    return gLargest.load(std::memory_order_relaxed);
}

std::size_t LiveAllocatedBytes() {
    return gLiveBytes.load(std::memory_order_relaxed);
}

void ResetPeakAllocatedBytes() {
    // Starts from the bytes held now rather than zero, so the peak is never below what is
    // currently live.
    gPeakBytes.store(LiveAllocatedBytes(), std::memory_order_relaxed);
}

std::size_t PeakAllocatedBytes() {
    return gPeakBytes.load(std::memory_order_relaxed);
}

void FailAllocationsAbove(std::size_t bytes) {
    gFailAbove.store(bytes, std::memory_order_relaxed);
}

// The request is counted and recorded as largest before the limit check, so a refused request
// still shows in both. With a limit of 1000, 1000 bytes succeed and 1001 throw. Size 0 allocates 1
// byte so a non-null pointer comes back. Each failed malloc calls the installed new-handler and
// retries, throwing bad_alloc once no handler is set.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    const std::size_t failAbove = gFailAbove.load(std::memory_order_relaxed);
    if (failAbove != 0 && size > failAbove) {
        throw std::bad_alloc();
    }
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) {
            return counted(p);
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

// The nothrow forms too (the plug-in's heap operators use them): left to the library, they would
// allocate with its allocator what the replaced delete then frees with std::free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Turns any bad_alloc, from the limit or from a failing malloc, into a null result.
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}

void operator delete(void* p) noexcept {
    release(p);
}

void operator delete[](void* p) noexcept {
    release(p);
}

// The size argument is ignored; release counts the usable size of the block instead.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
