// Deletes a graph of objects without recursion. Deleting an object drops its references, and a
// target left without dependents is deleted in turn, so the usual way to delete a chain of
// maps nests one call per map and a long chain exhausts the stack. This holds every object
// reachable from the given ones while the caller drops references, then lets each object that
// nothing refers to any more drop its own references, parents before children, and deletes
// them all once none refers to another.
#pragma once

#include <deque>
#include <vector>

#include "ref.h"

class IterativeRelease {
public:
    // Holds the objects and everything they refer to, directly or through others.
    explicit IterativeRelease(const std::vector<ReferenceTarget*>& objects);
    // Deletes those of the held objects that nothing outside refers to.
    ~IterativeRelease();
    IterativeRelease(const IterativeRelease&) = delete;
    IterativeRelease& operator=(const IterativeRelease&) = delete;

private:
    // Lets each held object that nothing refers to drop its references, marking it as going.
    void DropUnreferenced(std::vector<bool>& going);

    // Each object before every object it refers to.
    std::vector<ReferenceTarget*> order;
    std::deque<HeldRef> held;
};
