#include "host/classes/scene/IterativeRelease.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

IterativeRelease::IterativeRelease(const std::vector<ReferenceTarget*>& objects) {
    // Depth-first without recursion; an object is finished after everything it refers to, so
    // the reversed finishing order lists each object before its targets.
    std::unordered_set<ReferenceTarget*> seen;
    std::vector<std::pair<ReferenceTarget*, int>> path;
    for (ReferenceTarget* start : objects) {
        if (!start || !seen.insert(start).second) {
            continue;
        }
        path.emplace_back(start, 0);
        while (!path.empty()) {
            auto& [obj, next] = path.back();
            if (next < obj->NumRefs()) {
                ReferenceTarget* target = obj->GetReference(next++);
                if (target && seen.insert(target).second) {
                    path.emplace_back(target, 0);
                }
                continue;
            }
            order.push_back(obj);
            path.pop_back();
        }
    }
    std::reverse(order.begin(), order.end());
    for (ReferenceTarget* obj : order) {
        held.emplace_back(obj);
    }
}

// Parents come first, so by the time an object is reached every held object that referred to
// it and is going has let go of it. Each object marked for deletion goes with its hold, with no
// references left to follow.
IterativeRelease::~IterativeRelease() {
    std::vector<bool> going(order.size(), false);
    DropUnreferenced(going);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (going[i]) {
            held[i] = HeldRef();
        }
    }
    // A maker that refused a target may still have counted as its dependent until it went.
    DropUnreferenced(going);
    held.clear();
}

void IterativeRelease::DropUnreferenced(std::vector<bool>& going) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        ReferenceTarget* obj = held[i].Target();
        if (!going[i] && obj && !obj->HasDependents()) {
            obj->DeleteAllRefsFromMe();
            obj->MaybeAutoDelete();
            going[i] = true;
        }
    }
}
