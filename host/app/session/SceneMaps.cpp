#include "host/app/session/SceneMaps.h"

#include <set>

namespace {

// Depth first, each object's references in slot order, as a recursion would meet them; with a
// stack of its own, for a chain of any length on any thread's stack.
void AddReachableMaps(ReferenceMaker* root, std::set<ReferenceMaker*>& seen,
                      std::vector<Texmap*>& maps) {
    std::vector<ReferenceMaker*> pending{root};
    while (!pending.empty()) {
        ReferenceMaker* maker = pending.back();
        pending.pop_back();
        if (!maker || !seen.insert(maker).second) {
            continue;
        }
        if (auto* map = dynamic_cast<Texmap*>(maker)) {
            maps.push_back(map);
        }
        for (int i = maker->NumRefs() - 1; i >= 0; --i) {
            pending.push_back(maker->GetReference(i));
        }
    }
}

}  // namespace

std::vector<Texmap*> ReachableMaps(const std::vector<ReferenceMaker*>& roots) {
    std::set<ReferenceMaker*> seen;
    std::vector<Texmap*> maps;
    for (ReferenceMaker* root : roots) {
        AddReachableMaps(root, seen, maps);
    }
    return maps;
}
