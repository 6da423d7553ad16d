#include "host/maxscript/Collector.h"

#include <algorithm>

#include "host/maxscript/GcRoots.h"
#include "standin/ScriptRuntime.h"

using mxs::detail::Collector;

Collectable::Collectable() : flags(kOnHeap) {
    Collector::on_heap(this);
}

Collectable::Collectable(StaticStorage) : flags(kStatic) {}

Collectable::~Collectable() {
    if (flags & kOnHeap) {
        if (is_permanent()) {
            Collector::set_rooted(this, false);
        }
        Collector::off_heap(this);
    }
}

void Collectable::make_permanent() {
    flags |= kPermanent;
    Collector::set_rooted(this, true);
}

void Collectable::make_collectable() {
    flags &= ~static_cast<unsigned>(kPermanent);
    Collector::set_rooted(this, (flags & kStatic) != 0);
}

void Collectable::make_static() {
    flags |= kStatic;
    Collector::set_rooted(this, true);
}

void Collectable::mark(const Collectable* held) {
    Collector::mark(held);
}

void Collectable::gc() {
    Collector::collect();
}

namespace mxs::detail {

namespace {

// A value's own block, about: the collector's links, its class and a few fields.
constexpr std::size_t kValueBytes = 48;

// Collecting after as many allocations as there were live values keeps the cost of each
// collection proportional to the allocation that made it due. Counting values alone lets a few
// big texts or arrays take gigabytes between collections, so bytes count too, paced the same
// way: the peak stays near three times what is alive. The floor is low enough that the garbage
// of a list refill (a value and a .NET object per cell) is freed while it is still in the
// cache: the texture window adds a thousand files 15% faster than with ten times the floor.
constexpr std::size_t kMinimumAllocations = 20000;
constexpr std::size_t kMinimumBytes = std::size_t{8} << 20;

}  // namespace

Collectable* Collector::head = nullptr;
std::size_t Collector::heap_count = 0;
std::size_t Collector::allocated_since_collect = 0;
std::size_t Collector::allocations_allowed = kMinimumAllocations;
std::size_t Collector::bytes_allowed = kMinimumBytes;
std::size_t Collector::live_after_collect = 0;
std::size_t Collector::allocated_bytes_since_collect = 0;
std::size_t Collector::live_bytes_after_collect = 0;
bool Collector::collecting = false;
std::vector<Collectable*> Collector::gray;

void Collector::on_heap(Collectable* c) {
    c->next_on_heap = head;
    c->prev_on_heap = nullptr;
    if (head) {
        head->prev_on_heap = c;
    }
    head = c;
    ++heap_count;
    ++allocated_since_collect;
}

void Collector::off_heap(Collectable* c) {
    if (c->prev_on_heap) {
        c->prev_on_heap->next_on_heap = c->next_on_heap;
    } else {
        head = c->next_on_heap;
    }
    if (c->next_on_heap) {
        c->next_on_heap->prev_on_heap = c->prev_on_heap;
    }
    c->flags &= ~static_cast<unsigned>(Collectable::kOnHeap);
    --heap_count;
}

void Collector::mark(const Collectable* held) {
    if (!held) {
        return;
    }
    auto* c = const_cast<Collectable*>(held);
    if ((c->flags & Collectable::kOnHeap) == 0 || (c->flags & Collectable::kMarked) != 0) {
        return;
    }
    c->flags |= Collectable::kMarked;
    gray.push_back(c);
}

void Collector::drain() {
    while (!gray.empty()) {
        Collectable* c = gray.back();
        gray.pop_back();
        c->gc_trace();
    }
}

std::unordered_set<Collectable*>& Collector::rooted() {
    static std::unordered_set<Collectable*> all;
    return all;
}

void Collector::set_rooted(Collectable* c, bool is_rooted) {
    if ((c->flags & Collectable::kOnHeap) == 0) {
        return;
    }
    if (is_rooted) {
        rooted().insert(c);
    } else {
        rooted().erase(c);
    }
}

void Collector::mark_roots() {
    for (Collectable* c : rooted()) {
        mark(c);
    }
    mark_thread_roots();
    mark_provided_roots();
}

void Collector::sweep() {
    // Survivors are relinked in order as the walk goes; a freed value is taken off the heap
    // list here, so its destructor leaves the list alone.
    Collectable* c = head;
    Collectable* last_kept = nullptr;
    head = nullptr;
    live_bytes_after_collect = 0;
    while (c) {
        Collectable* next = c->next_on_heap;
        if ((c->flags & Collectable::kMarked) != 0 || c->is_permanent()) {
            c->flags &= ~static_cast<unsigned>(Collectable::kMarked);
            c->prev_on_heap = last_kept;
            c->next_on_heap = nullptr;
            if (last_kept) {
                last_kept->next_on_heap = c;
            } else {
                head = c;
            }
            last_kept = c;
            live_bytes_after_collect += kValueBytes + c->owned_bytes();
        } else {
            c->flags &= ~static_cast<unsigned>(Collectable::kOnHeap);
            --heap_count;
            if (const std::size_t plain_size = c->flags >> Collectable::kPlainShift) {
                Collectable::operator delete(c, plain_size);
            } else {
                delete c;
            }
        }
        c = next;
    }
}

void Collector::pace() {
    allocations_allowed = std::max(kMinimumAllocations, 2 * live_after_collect);
    bytes_allowed = std::max(kMinimumBytes, 2 * live_bytes_after_collect);
}

void Collector::collect() {
    if (collecting) {
        return;
    }
    collecting = true;
    mark_roots();
    drain();
    sweep();
    collecting = false;
    allocated_since_collect = 0;
    allocated_bytes_since_collect = 0;
    live_after_collect = heap_count;
    pace();
    run_gc_finished_hooks();
}

std::size_t Collector::live_count() {
    std::size_t n = 0;
    for (const Collectable* c = head; c; c = c->next_on_heap) {
        if ((c->flags & Collectable::kStatic) == 0) {
            ++n;
        }
    }
    return n;
}

}  // namespace mxs::detail

std::size_t live_value_count() {
    return Collector::live_count();
}
