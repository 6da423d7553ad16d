#include "host/app/stats/PickStats.h"

#include <memory>
#include <stdexcept>

#include "host/app/render/RenderScope.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/MapParams.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/Scene.h"
#include "host/text/Utf8.h"

namespace {

constexpr int kPickDraws = 32768;  // the pick draw is in [0, 32767]

// A sub-map that notes its entry's index whenever the map evaluates it.
class PickProbe : public SolidColorMap {
public:
    PickProbe(int entryIndex, int& lastPicked) : index(entryIndex), picked(lastPicked) {}
    AColor EvalColor(ShadeContext& sc) override {
        picked = index;
        return SolidColorMap::EvalColor(sc);
    }

private:
    int index;
    int& picked;
};

// The parameters of the map's block that the pick reads.
struct PickParams {
    ParamID seed;
    ParamID submaps;
    ParamID on;
    ParamID weight;
    ParamID keyMode;

    explicit PickParams(IParamBlock2& block)
        : seed(ParamByName(block, _M("seed"))),
          submaps(ParamByName(block, _M("submaps"))),
          on(ParamByName(block, _M("submap_on"))),
          weight(ParamByName(block, _M("probability"))),
          keyMode(ParamByName(block, _M("rnd_by"))) {}
};

// How many pick draws of the 32768 give each entry: slot (draw mod total) in list order.
void CountDraws(PickReport& report) {
    std::size_t entry = 0;       // the entry owning the slots below entryEnd
    std::uint64_t entryEnd = 0;  // 0: no entry reached yet
    for (int draw = 0; draw < kPickDraws; ++draw) {
        const std::uint64_t slot = static_cast<std::uint64_t>(draw) % report.totalWeight;
        if (slot == 0) {
            entryEnd = 0;
        }
        while (slot >= entryEnd) {
            entry = entryEnd == 0 ? 0 : entry + 1;
            while (!report.entries[entry].inPick) {
                ++entry;
            }
            entryEnd += static_cast<std::uint64_t>(report.entries[entry].weight);
        }
        ++report.entries[entry].draws;
    }
}

// Evaluates, for every key, a map of the plug-in's class that picks as map does (same seed,
// switches and weights, keyed by material ID) with probes as its sub-maps, and counts the
// entry each key picked.
void CountKeys(HostSession& session, const PickReport& report, const KeyRange& keys,
               std::vector<std::int64_t>& keysOfEntry) {
    Scene scene;  // owns the probing map and, through it, the probes
    Texmap* probing = session.NewMultiMap();
    scene.AddRoot(_M("pick probe"), probing);
    IParamBlock2& block = MainBlock(*probing);
    const PickParams params(block);

    int picked = -1;
    for (const PickEntry& e : report.entries) {
        Texmap* probe = e.hasMap ? new PickProbe(e.index, picked) : nullptr;
        block.Append(params.submaps, 1, &probe);
    }
    const int n = static_cast<int>(report.entries.size());
    block.SetCount(params.on, n);
    block.SetCount(params.weight, n);
    bool set = block.SetValue(params.seed, 0, report.seed) && block.SetValue(params.keyMode, 0, 0);
    for (const PickEntry& e : report.entries) {
        set = set && block.SetValue(params.on, 0, e.on ? 1 : 0, e.index) &&
              block.SetValue(params.weight, 0, e.weight, e.index);
    }
    if (!set) {
        throw std::runtime_error("the map's block refused the settings of its pick");
    }

    RenderScope scope(*probing, ReachableMaps({&scene}), 0);
    scope.Update(0);
    SimpleShadeContext sc;
    SampleKeys sample;
    for (std::int64_t key = keys.from; key <= keys.to; ++key) {
        picked = -1;
        sample.mtlNum = static_cast<int>(key);
        scope.Color(sc, sample);
        if (picked < 0) {
            throw std::runtime_error("the map picked no entry for key " + std::to_string(key));
        }
        ++keysOfEntry[static_cast<std::size_t>(picked)];
    }
}

}  // namespace

PickReport ComputePickReport(HostSession& session, Texmap& map, TimeValue t, const KeyRange& keys) {
    // Updating first makes the on/off and weight lists follow the sub-map list.
    Interval valid = FOREVER;
    map.Update(t, valid);
    IParamBlock2& pb = MainBlock(map);
    const PickParams params(pb);

    PickReport report;
    report.seed = pb.GetInt(params.seed, t);
    const int n = pb.Count(params.submaps);
    for (int i = 0; i < n; ++i) {
        PickEntry e;
        e.index = i;
        Texmap* sub = pb.GetTexmap(params.submaps, t, i);
        e.hasMap = sub != nullptr;
        e.name = sub ? ToUtf8(sub->GetName().data()) : "(empty)";
        e.on = pb.GetInt(params.on, t, i) != 0;
        e.weight = pb.GetInt(params.weight, t, i);
        e.inPick = e.on && sub && e.weight > 0;
        if (e.inPick) {
            report.totalWeight += static_cast<std::uint64_t>(e.weight);
        }
        report.entries.push_back(e);
    }
    if (report.totalWeight == 0) {
        return report;  // nothing to pick: every share is 0
    }

    CountDraws(report);
    std::vector<std::int64_t> keysOfEntry(report.entries.size(), 0);
    CountKeys(session, report, keys, keysOfEntry);
    for (PickEntry& e : report.entries) {
        if (e.inPick) {
            e.weightShare = static_cast<double>(e.weight) / static_cast<double>(report.totalWeight);
        }
        e.keys = keysOfEntry[static_cast<std::size_t>(e.index)];
        e.chance = static_cast<double>(e.draws) / kPickDraws;
        e.received = static_cast<double>(e.keys) / static_cast<double>(keys.Count());
    }
    return report;
}
