/*
 * Reads a Kaleidra map's pick settings into a PickReport and works out exactly what each entry
 * gets from the pick. PickParams looks up the parameter IDs by name. ReadPick updates the map,
 * reads the seed, the key mode and each entry's switch, map and weight, and adds up the weights of
 * the entries that count. CountDraws then checks every one of the 32768 draws against that total,
 * and the shares and chances come from those counts.
 */
#include "host/app/stats/MapPick.h"

#include "host/app/session/MapParams.h"
#include "host/text/Utf8.h"

// The block's description supplies each ID by internal name, so the map's own parameter numbering
// doesn't matter.
PickParams::PickParams(IParamBlock2& block)
    : seed(ParamByName(block, _M("seed"))),
      submaps(ParamByName(block, _M("submaps"))),
      on(ParamByName(block, _M("submap_on"))),
      weight(ParamByName(block, _M("probability"))),
      keyMode(ParamByName(block, _M("rnd_by"))),
      useColor(ParamByName(block, _M("use_color"))) {}

namespace {

// How many pick draws of the 32768 give each entry: slot (draw mod total) in list order.
void CountDraws(PickReport& report) {
    std::size_t entry = 0;       // the entry owning the slots below entryEnd
    std::uint64_t entryEnd = 0;  // 0: no entry reached yet
    for (int draw = 0; draw < kPickDraws; ++draw) {
        const std::uint64_t slot = static_cast<std::uint64_t>(draw) % report.totalWeight;
        // Each time the slot falls back to 0, the walk starts again from the first entry.
        if (slot == 0) {
            entryEnd = 0;
        }
        // Example: weights A 2, B off, C 1, total 3. Slots 0 and 1 fall to A and slot 2 to C, so A
        // gets 21846 draws and C gets 10922. The inner loop ends because slot < totalWeight, and
        // some entry still in the pick covers that slot.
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

}  // namespace

PickReport ReadPick(Texmap& map, TimeValue t) {
    Interval valid = FOREVER;
    // Update runs before any parameter is read, so the on/off and weight lists have as many items
    // as the sub-map list.
    map.Update(t, valid);
    IParamBlock2& pb = MainBlock(map);
    const PickParams params(pb);

    PickReport report;
    report.seed = pb.GetInt(params.seed, t);
    report.keyMode = pb.GetInt(params.keyMode, t);
    report.useColor = pb.GetInt(params.useColor, t) != 0;
    const int n = pb.Count(params.submaps);
    for (int i = 0; i < n; ++i) {
        PickEntry e;
        e.index = i;
        Texmap* sub = pb.GetTexmap(params.submaps, t, i);
        e.hasMap = sub != nullptr;
        e.name = sub ? ToUtf8(sub->GetName().data()) : "(empty)";
        e.on = pb.GetInt(params.on, t, i) != 0;
        e.weight = pb.GetInt(params.weight, t, i);
        // An entry that is out of the pick adds nothing to totalWeight and gets no slots.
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
    for (PickEntry& e : report.entries) {
        if (e.inPick) {
            e.weightShare = static_cast<double>(e.weight) / static_cast<double>(report.totalWeight);
        }
        // An entry that is out of the pick has 0 draws, so its chance stays 0.
        e.chance = static_cast<double>(e.draws) / kPickDraws;
    }
    return report;
}
