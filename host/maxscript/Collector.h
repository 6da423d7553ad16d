// The tracing collector behind Collectable: every heap value is on one list; gc() marks from
// the roots and frees every unmarked value that is neither permanent nor static.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "maxscript/kernel/value.h"

namespace mxs::detail {

class Collector {
public:
    static void on_heap(Collectable* c);
    static void off_heap(Collectable* c);
    static void mark(const Collectable* c);
    static void collect();
    // Collects when enough was allocated since the last collection; called by the interpreter
    // at points where everything it holds is in rooted slots.
    static void collect_if_due() {
        if (collection_due()) {
            collect();
        }
    }
    static bool collection_due() {
        return allocated_since_collect > allocations_allowed ||
               allocated_bytes_since_collect > bytes_allowed;
    }
    static std::size_t live_count();
    // Counts bytes a value allocated: its own block, or a buffer it grew (text, elements).
    static void note_allocated_bytes(std::size_t bytes) { allocated_bytes_since_collect += bytes; }
    // Heap values that are permanent or static: the roots among the heap values.
    static void set_rooted(Collectable* c, bool rooted);

private:
    static void mark_roots();
    static void drain();
    static void sweep();
    static void pace();

    static Collectable* head;
    static std::size_t heap_count;
    static std::size_t allocated_since_collect;
    // The pacing: a collection is due when either count passes its limit, set after each one.
    static std::size_t allocations_allowed;
    static std::size_t bytes_allowed;
    static std::size_t live_after_collect;
    static std::size_t allocated_bytes_since_collect;
    static std::size_t live_bytes_after_collect;
    static bool collecting;
    static std::vector<Collectable*> gray;
    static std::unordered_set<Collectable*>& rooted();
};

// Runs `change` on a container a value owns (a text, an array's elements) and counts what it
// added to the container's capacity toward the next collection.
template <typename Container, typename Change>
void counting_growth(Container& owned, Change change) {
    const std::size_t before = owned.capacity();
    change();
    if (owned.capacity() > before) {
        Collector::note_allocated_bytes((owned.capacity() - before) *
                                        sizeof(typename Container::value_type));
    }
}

}  // namespace mxs::detail
