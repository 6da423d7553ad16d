#include "host/dotnet/ObjectGraph.h"

#include <map>
#include <set>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

namespace {

unsigned epoch = 1;

// Objects whose lifetime is .NET's, by address, and the objects native code pins (counted:
// the same object may be pinned twice).
std::map<const Object*, ObjectRef>& kept() {
    static std::map<const Object*, ObjectRef> objects;
    return objects;
}

std::map<Object*, int>& pinned() {
    static std::map<Object*, int> objects;
    return objects;
}

// Never destroyed: objects held by other statics (the cache of type objects) leave it from their
// destructors when the program ends, whichever static goes first.
std::set<Object*>& script_holders() {
    static auto* objects = new std::set<Object*>;
    return *objects;
}

std::set<HeldValues*>& held_lists() {
    static std::set<HeldValues*> lists;
    return lists;
}

void mark_reached(Object* obj) {
    Collectable::mark(obj->script_wrapper);
    for (const auto& entry : obj->handlers()) {
        for (const EventHandler& h : entry.second) {
            Collectable::mark(h.function);
        }
    }
    obj->each_script_value([](Value* v) { Collectable::mark(v); });
}

// Whether `root` or an object it holds can raise events. `without_events` holds objects
// known to reach none (each walk that finds none adds what it saw), so that kept objects
// sharing what they hold are not walked again.
bool reaches_event_source(Object* root, std::set<const Object*>& without_events) {
    std::vector<Object*> pending{root};
    std::set<const Object*> seen{root};
    while (!pending.empty()) {
        Object* obj = pending.back();
        pending.pop_back();
        if (without_events.count(obj) != 0) {
            continue;
        }
        if (obj->can_raise_events()) {
            return true;
        }
        obj->each_child([&](const ObjectRef& child) {
            if (child && seen.insert(child.get()).second) {
                pending.push_back(child.get());
            }
        });
    }
    without_events.insert(seen.begin(), seen.end());
    return false;
}

void start_collection() {
    // Copy: dropping may free nothing, but keep the walk independent of the set anyway.
    const std::vector<Object*> holders(script_holders().begin(), script_holders().end());
    for (Object* obj : holders) {
        obj->drop_dead_script_values();
    }
    ++epoch;
    std::set<const Object*> without_events;
    for (const auto& entry : kept()) {
        if (reaches_event_source(entry.second.get(), without_events)) {
            trace_object(entry.second.get());
        }
    }
    for (const auto& entry : pinned()) {
        trace_object(entry.first);
    }
    for (HeldValues* list : held_lists()) {
        for (Value* v : list->values) {
            Collectable::mark(v);
        }
    }
}

// After a collection: kept objects that it did not reach are garbage to .NET too. They go
// once out of the table, so that their destructors never meet a half-changed one.
void release_unreached() {
    std::vector<ObjectRef> unreached;
    for (auto it = kept().begin(); it != kept().end();) {
        if (it->first->traced_epoch != epoch) {
            unreached.push_back(std::move(it->second));
            it = kept().erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

void install_object_graph() {
    static const bool installed = [] {
        add_gc_root_provider(start_collection);
        add_gc_finished_hook(release_unreached);
        return true;
    }();
    (void)installed;
}

void note_script_holder(Object* obj) {
    script_holders().insert(obj);
}

void forget_script_holder(Object* obj) {
    script_holders().erase(obj);
}

unsigned current_epoch() {
    return epoch;
}

bool holds_live_value(const Object& holder, unsigned stored_epoch) {
    return stored_epoch == epoch || holder.traced_epoch == epoch;
}

void trace_object(Object* root) {
    if (!root || root->traced_epoch == epoch) {
        return;
    }
    // Explicit stack: object graphs (a list of a thousand rows) can be wide and deep.
    std::vector<Object*> pending{root};
    root->traced_epoch = epoch;
    while (!pending.empty()) {
        Object* obj = pending.back();
        pending.pop_back();
        // Values stored after this collection began are marked by whoever stored them.
        mark_reached(obj);
        obj->each_child([&pending](const ObjectRef& child) {
            if (child && child->traced_epoch != epoch) {
                child->traced_epoch = epoch;
                pending.push_back(child.get());
            }
        });
    }
}

void keep_alive(const ObjectRef& obj) {
    kept()[obj.get()] = obj;
}

void release(const Object& obj) {
    kept().erase(&obj);
}

bool is_kept_alive(const Object& obj) {
    return kept().count(&obj) != 0;
}

bool any_pinned() {
    return !pinned().empty();
}

Pin::Pin(ObjectRef obj) : pinned(std::move(obj)) {
    if (pinned) {
        ++dotnet::pinned()[pinned.get()];
    }
}

Pin::~Pin() {
    if (pinned) {
        Object* const key = pinned.get();
        const bool last = --dotnet::pinned().find(key)->second == 0;
        // Let go while still counted as pinned: when this was the object's last reference, it
        // goes while native code is still working with it (see any_pinned).
        pinned.reset();
        if (last) {
            dotnet::pinned().erase(key);
        }
    }
}

HeldValues::HeldValues() {
    held_lists().insert(this);
}

HeldValues::~HeldValues() {
    held_lists().erase(this);
}

}  // namespace dotnet
