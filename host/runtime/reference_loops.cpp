// Finding whether a new reference would close a loop. A scene is a graph without loops: the
// renderer, the scene file and deletion all walk it down to its leaves, so a loop is refused
// where it would be made.
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "ref.h"

namespace {

// One side of the search: the objects reached from its start so far, and the position in the
// edges of the one being followed. Edges come one at a time, so that a side reaching an object
// with very many edges does not hold up the other side.
struct Side {
    explicit Side(ReferenceMaker* start) : reached{start}, seen{start} {}

    // Marks maker as reached; true when it is new.
    bool Reach(ReferenceMaker* maker) {
        if (!seen.insert(maker).second) {
            return false;
        }
        reached.push_back(maker);
        return true;
    }

    std::vector<ReferenceMaker*> reached;
    std::unordered_set<ReferenceMaker*> seen;
    std::size_t current = 0;  // the object whose edges are being followed
    int edge = 0;             // its next edge
    int edges = -1;           // how many it has; -1 until counted
};

}  // namespace

// The maker would close a loop when this target reaches it going down (through the targets each
// object refers to), or, the same thing seen from the other end, when the maker reaches this
// target going up (through the dependents of each target). Both walks run side by side, one
// edge each in turn; the first to finish answers. So a test costs about twice the smaller of
// the two graphs: making a chain from its top down costs as little per reference as making it
// from the bottom up.
RefResult ReferenceTarget::TestForLoop(const Interval&, RefMakerHandle hmaker) {
    if (!hmaker) {
        return REF_SUCCEED;
    }
    if (hmaker == static_cast<ReferenceMaker*>(this)) {
        return REF_FAIL;
    }
    Side down(this);
    Side up(hmaker);
    for (;;) {
        // Down: the references of each object reached.
        for (;;) {
            if (down.current == down.reached.size()) {
                return REF_SUCCEED;
            }
            ReferenceMaker* obj = down.reached[down.current];
            if (down.edges < 0) {
                down.edges = obj->NumRefs();
            }
            if (down.edge < down.edges) {
                ReferenceTarget* target = obj->GetReference(down.edge++);
                if (target && down.Reach(target) && target == hmaker) {
                    return REF_FAIL;
                }
                break;
            }
            ++down.current;
            down.edge = 0;
            down.edges = -1;
        }
        // Up: the dependents of each target reached.
        for (;;) {
            if (up.current == up.reached.size()) {
                return REF_SUCCEED;
            }
            auto* obj = dynamic_cast<ReferenceTarget*>(up.reached[up.current]);
            if (up.edges < 0) {
                up.edges = obj ? static_cast<int>(obj->dependents.Cells()) : 0;
            }
            if (up.edge < up.edges) {
                ReferenceMaker* maker = obj->dependents.ItemAt(static_cast<std::size_t>(up.edge++));
                if (maker && up.Reach(maker) && maker == this) {
                    return REF_FAIL;
                }
                break;
            }
            ++up.current;
            up.edge = 0;
            up.edges = -1;
        }
    }
}
