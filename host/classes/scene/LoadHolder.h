// Keeps every object a load creates alive until the load is over: the objects refer to one
// another while they are filled, and an object briefly left without dependents would otherwise
// be deleted by the reference protocol. It holds them the way undo records do (HeldRef), so
// that holding costs the same per object however many there are. Release lets go; an object
// that nothing refers to by then (everything, after a failed load) is deleted.
#pragma once

#include <deque>

#include "ref.h"

class LoadHolder {
public:
    LoadHolder() = default;
    LoadHolder(const LoadHolder&) = delete;
    LoadHolder& operator=(const LoadHolder&) = delete;
    ~LoadHolder() { Release(); }

    void Hold(ReferenceTarget* obj) { held.emplace_back(obj); }

    // Lets go of the objects; those nothing refers to are deleted, and with them what only
    // they referred to (the reference system does that without recursion, however long the
    // chains).
    void Release() {
        for (const HeldRef& obj : held) {
            if (ReferenceTarget* target = obj.Target()) {
                target->MaybeAutoDelete();  // marks it: deleted when its hold goes below
            }
        }
        held.clear();
    }

    // After a failed load: every held object drops its own references first, so that objects
    // left referring to one another in a loop (loops are looked for only once all are filled)
    // go too, then the holder lets go.
    void Discard() {
        for (const HeldRef& obj : held) {
            if (ReferenceTarget* target = obj.Target()) {
                target->DeleteAllRefsFromMe();
            }
        }
        Release();
    }

private:
    std::deque<HeldRef> held;
};
