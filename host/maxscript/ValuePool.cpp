// Small-block pools for values: a script allocates many short-lived numbers and strings, and
// pooled blocks make both allocation and the sweep's frees cheap. Values belong to the
// user-interface thread, as the collector does. Under AddressSanitizer the pools are bypassed so
// that every freed value is checked.
//
// Blocks come from aligned chunks of one size class each, and a chunk keeps its own free list.
// Allocation fills one chunk before it moves to the next, so values made together sit together
// whatever died before them: a single free list per size, threaded through every block the
// sweep freed, spread a loop's new values over all the memory a big dead array once used, and
// each allocation and each later sweep step missed the cache. A chunk whose last value dies
// goes back to a small reserve, and beyond that to the system, so a large live set that went
// away leaves no scattered free blocks behind.
#include <array>
#include <cstdint>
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
// Empty chunks kept for reuse: about one collection cycle of a loop's numbers, so a loop that
// allocates and drops values does not return chunks to the system and ask for them again.
constexpr std::size_t kReservedChunks = 256;

struct FreeBlock {
    FreeBlock* next;
};

// The header at the start of each chunk; its blocks follow from kFirstBlock on.
struct Chunk {
    Chunk* prev_partial;  // chunks of the same size with free blocks, other than the current one
    Chunk* next_partial;
    FreeBlock* free;            // blocks freed since this chunk was handed out
    unsigned char* untouched;   // blocks never handed out start here
    unsigned char* last_block;  // ... and end after this one
    std::uint32_t used;         // blocks handed out and not yet freed
    std::uint32_t size_class;
    bool on_partial_list;
};

constexpr std::size_t kFirstBlock = (sizeof(Chunk) + kGranule - 1) / kGranule * kGranule;

struct SizeClass {
    Chunk* current = nullptr;  // the chunk allocation takes from
    Chunk* partial = nullptr;  // head of the chunks with free blocks
};

// Plain arrays: values freed by other objects' static destructors at exit still find them.
std::array<SizeClass, kSizeClasses> classes{};
std::array<Chunk*, kReservedChunks> reserved{};
std::size_t reserved_count = 0;

std::size_t block_bytes(std::size_t size_class) {
    return (size_class + 1) * kGranule;
}

Chunk* chunk_of(void* p) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(kChunkBytes - 1));
}

void link_partial(SizeClass& sc, Chunk* c) {
    c->prev_partial = nullptr;
    c->next_partial = sc.partial;
    if (sc.partial) {
        sc.partial->prev_partial = c;
    }
    sc.partial = c;
    c->on_partial_list = true;
}

void unlink_partial(SizeClass& sc, Chunk* c) {
    if (c->prev_partial) {
        c->prev_partial->next_partial = c->next_partial;
    } else {
        sc.partial = c->next_partial;
    }
    if (c->next_partial) {
        c->next_partial->prev_partial = c->prev_partial;
    }
    c->on_partial_list = false;
}

Chunk* new_chunk(std::size_t size_class) {
    void* memory;
    if (reserved_count > 0) {
        memory = reserved[--reserved_count];
    } else {
        memory = ::operator new (kChunkBytes, std::align_val_t{kChunkBytes});
    }
    auto* c = static_cast<Chunk*>(memory);
    c->prev_partial = c->next_partial = nullptr;
    c->free = nullptr;
    c->untouched = reinterpret_cast<unsigned char*>(c) + kFirstBlock;
    const std::size_t bytes = block_bytes(size_class);
    c->last_block = c->untouched + (kChunkBytes - kFirstBlock) / bytes * bytes - bytes;
    c->used = 0;
    c->size_class = static_cast<std::uint32_t>(size_class);
    c->on_partial_list = false;
    return c;
}

void release_chunk(Chunk* c) {
    if (reserved_count < kReservedChunks) {
        reserved[reserved_count++] = c;
    } else {
        ::operator delete (c, std::align_val_t{kChunkBytes});
    }
}

inline void* take_block(Chunk* c, std::size_t size_class) {
    if (FreeBlock* b = c->free) {
        c->free = b->next;
        ++c->used;
        return b;
    }
    if (c->untouched <= c->last_block) {
        void* b = c->untouched;
        c->untouched += block_bytes(size_class);
        ++c->used;
        return b;
    }
    return nullptr;
}

// When the current chunk is full (or there is none yet).
void* allocate_from_next_chunk(std::size_t size_class) {
    SizeClass& sc = classes[size_class];
    // The current chunk is full: it leaves the lists until one of its blocks is freed.
    if (sc.partial) {
        sc.current = sc.partial;
        unlink_partial(sc, sc.current);
    } else {
        sc.current = new_chunk(size_class);
    }
    return take_block(sc.current, size_class);
}

void free_block(void* p) {
    Chunk* c = chunk_of(p);
    SizeClass& sc = classes[c->size_class];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c->free;
    c->free = b;
    --c->used;
    if (c == sc.current) {
        return;
    }
    if (c->used == 0) {
        if (c->on_partial_list) {
            unlink_partial(sc, c);
        }
        release_chunk(c);
    } else if (!c->on_partial_list) {
        link_partial(sc, c);
    }
}

}  // namespace

void* Collectable::operator new(std::size_t size) {
    mxs::detail::Collector::note_allocated_bytes(size);
    if (!KALEIDRA_VALUE_POOLS || size > kGranule * kSizeClasses) {
        return ::operator new(size);
    }
    const std::size_t size_class = (size + kGranule - 1) / kGranule - 1;
    if (Chunk* c = classes[size_class].current) {
        if (void* b = take_block(c, size_class)) {
            return b;
        }
    }
    return allocate_from_next_chunk(size_class);
}

void Collectable::operator delete(void* p, std::size_t size) noexcept {
    if (!KALEIDRA_VALUE_POOLS || size > kGranule * kSizeClasses) {
        ::operator delete(p);
        return;
    }
    free_block(p);
}
