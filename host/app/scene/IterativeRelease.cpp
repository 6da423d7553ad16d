#include "IterativeRelease.h"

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

IterativeRelease::~IterativeRelease() {
    // Parents come first, so by the time an object is reached every held object that referred
    // to it and is going has let go of it.
    for (ReferenceTarget* obj : order) {
        if (!obj->HasDependents()) {
            obj->DeleteAllRefsFromMe();
            obj->MaybeAutoDelete();
        }
    }
    // Each object marked for deletion goes with its hold, with no references left to follow.
    while (!held.empty()) {
        held.pop_front();
    }
}
