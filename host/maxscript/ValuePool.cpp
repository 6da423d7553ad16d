// Small-block pools for values: a script allocates many short-lived numbers and strings, and a
// free list per block size makes both allocation and the sweep's frees cheap. Values belong to
// the user-interface thread, as the collector does. Under AddressSanitizer the pools are
// bypassed so that every freed value is checked.
#include <array>
#include <new>

#include "host/maxscript/Collector.h"
#include "maxscript/kernel/value.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALEIDRA_VALUE_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALEIDRA_VALUE_POOLS 0
#endif
#endif
#ifndef KALEIDRA_VALUE_POOLS
#define KALEIDRA_VALUE_POOLS 1
#endif

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kSizeClasses = 8;  // blocks of 16 to 128 bytes
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kSizeClasses> free_lists{};

void refill(std::size_t size_class) {
    const std::size_t block = (size_class + 1) * kGranule;
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
    for (std::size_t offset = 0; offset + block <= kChunkBytes; offset += block) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + offset);
        b->next = free_lists[size_class];
        free_lists[size_class] = b;
    }
}

}  // namespace

void* Collectable::operator new(std::size_t size) {
    mxs::detail::Collector::note_allocated_bytes(size);
    if (!KALEIDRA_VALUE_POOLS || size > kGranule * kSizeClasses) {
        return ::operator new(size);
    }
    const std::size_t size_class = (size + kGranule - 1) / kGranule - 1;
    if (!free_lists[size_class]) {
        refill(size_class);
    }
    FreeBlock* b = free_lists[size_class];
    free_lists[size_class] = b->next;
    return b;
}

void Collectable::operator delete(void* p, std::size_t size) noexcept {
    if (!KALEIDRA_VALUE_POOLS || size > kGranule * kSizeClasses) {
        ::operator delete(p);
        return;
    }
    const std::size_t size_class = (size + kGranule - 1) / kGranule - 1;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_lists[size_class];
    free_lists[size_class] = b;
}
