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
    static void collect_if_due();
    static std::size_t live_count();
    // Heap values that are permanent or static: the roots among the heap values.
    static void set_rooted(Collectable* c, bool rooted);

private:
    static void mark_roots();
    static void drain();
    static void sweep();

    static Collectable* head;
    static std::size_t heap_count;
    static std::size_t allocated_since_collect;
    static std::size_t live_after_collect;
    static bool collecting;
    static std::vector<Collectable*> gray;
    static std::unordered_set<Collectable*>& rooted();
};

}  // namespace mxs::detail
