#include "core/SubMapUpdate.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the walk goes into sub: a map with sub-maps, unless it says it is current.
bool MayBeStale(Texmap* sub, TimeValue t) {
    if (!sub || sub->NumSubTexmaps() <= 0) {
        return false;
    }
    auto* validity = static_cast<FrameValidity*>(sub->GetInterface(FRAME_VALIDITY_INTERFACE_ID));
    return !validity || !validity->CurrentAt(t);
}

}  // namespace

void UpdateStaleSubMapsDeepestFirst(Texmap* map, TimeValue t) {
    struct Step {
        Texmap* map;
        int next;  // the next sub-map slot of map to look at
    };
    std::vector<Step> path{{map, 0}};
    // A map of the family reached again is current by then (each is updated before the walk
    // leaves it); other maps with sub-maps cannot say so and are kept here.
    std::vector<Texmap*> others;
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next < step.map->NumSubTexmaps()) {
            Texmap* sub = step.map->GetSubTexmap(step.next++);
            if (!MayBeStale(sub, t)) {
                continue;
            }
            if (!sub->GetInterface(FRAME_VALIDITY_INTERFACE_ID)) {
                if (std::find(others.begin(), others.end(), sub) != others.end()) {
                    continue;
                }
                others.push_back(sub);
            }
            path.push_back({sub, 0});  // `step` is not used past this
            continue;
        }
        Texmap* done = step.map;
        path.pop_back();
        if (!path.empty()) {
            Interval valid = FOREVER;
            done->Update(t, valid);
        }
    }
}
