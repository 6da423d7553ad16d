/*
 * Builds a new map of the plug-in's class in its own scene, with the same seed, switches and
 * weights as the examined map. Each filled slot holds a PickProbe. Pick clears `picked`, evaluates
 * the map once, and reads back the index of whichever probe wrote to it.
 */
#include "host/app/stats/ProbingMap.h"

#include <stdexcept>

#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/SolidColorMap.h"

namespace {

// A sub-map that notes its entry's index whenever the map evaluates it.
class PickProbe : public SolidColorMap {
public:
    // The probe holds a reference to the ProbingMap's `picked`, so it must not outlive it; the
    // scene owns the probes through the map.
    PickProbe(int entryIndex, int& lastPicked) : index(entryIndex), picked(lastPicked) {}
    AColor EvalColor(ShadeContext& sc) override {
        picked = index;
        return SolidColorMap::EvalColor(sc);
    }

private:
    int index;
    int& picked;
};

}  // namespace

ProbingMap::ProbingMap(HostSession& session, const PickReport& pick, int keyMode, TimeValue t)
    : time(t) {
    map = session.NewMultiMap();
    scene.AddRoot(_M("pick probe"), map);
    block = &MainBlock(*map);
    const PickParams params(*block);
    seedParam = params.seed;

    for (const PickEntry& e : pick.entries) {
        // An empty slot stays empty, so the copy leaves out exactly the same entries as the
        // original.
        Texmap* probe = e.hasMap ? new PickProbe(e.index, picked) : nullptr;
        block->Append(params.submaps, 1, &probe);
    }
    const int n = static_cast<int>(pick.entries.size());
    // The on and weight lists are sized to the sub-map list before any value is set by index.
    block->SetCount(params.on, n);
    block->SetCount(params.weight, n);
    // The && chain stops at the first setting the block refuses, and that leads to the throw
    // below.
    bool set =
        block->SetValue(params.seed, 0, pick.seed) && block->SetValue(params.keyMode, 0, keyMode);
    for (const PickEntry& e : pick.entries) {
        set = set && block->SetValue(params.on, 0, e.on ? 1 : 0, e.index) &&
              block->SetValue(params.weight, 0, e.weight, e.index);
    }
    if (!set) {
        throw std::runtime_error("the map's block refused the settings of its pick");
    }
    // The scope is built only after every setting is in place, so the render starts with the final
    // seed and weights.
    scope = std::make_unique<RenderScope>(*map, ReachableMaps({&scene}), t);
    scope->Update(t);
}

// The scope ends the render before the scene deletes the map.
ProbingMap::~ProbingMap() {
    scope.reset();
}

// The map is updated after the new seed is set, so that the next Pick uses it.
void ProbingMap::SetSeed(std::int32_t seed) {
    block->SetValue(seedParam, 0, seed);
    Interval valid = FOREVER;
    map->Update(time, valid);
}
