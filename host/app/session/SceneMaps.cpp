#include "host/app/session/SceneMaps.h"

#include <set>

namespace {

void AddReachableMaps(ReferenceMaker* maker, std::set<ReferenceMaker*>& seen,
                      std::vector<Texmap*>& maps) {
    if (!maker || !seen.insert(maker).second) {
        return;
    }
    if (auto* map = dynamic_cast<Texmap*>(maker)) {
        maps.push_back(map);
    }
    for (int i = 0; i < maker->NumRefs(); ++i) {
        AddReachableMaps(maker->GetReference(i), seen, maps);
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
