/*
 * Adds the share of keys each entry received to the computed pick. It does this by evaluating a
 * ProbingMap that copies the map's settings once for each key in the range, instead of working the
 * pick out again.
 */
#include "host/app/stats/PickStats.h"

#include <stdexcept>

#include "host/app/stats/ProbingMap.h"

namespace {

// Counts, for every key as a material ID, the entry the map's own pick gives it.
void CountKeys(HostSession& session, const PickReport& report, const KeyRange& keys,
               std::vector<std::int64_t>& keysOfEntry) {
    // Key mode 0 makes the probe pick by material ID, which is why each key goes into mtlNum.
    ProbingMap probing(session, report, 0, 0);
    SampleKeys sample;
    for (std::int64_t key = keys.from; key <= keys.to; ++key) {
        sample.mtlNum = static_cast<int>(key);
        const int picked = probing.Pick(sample);
        // A pick of -1 means no probe was evaluated. Since this only runs when some entry is in
        // the pick, -1 is treated as an error.
        if (picked < 0) {
            throw std::runtime_error("the map picked no entry for key " + std::to_string(key));
        }
        ++keysOfEntry[static_cast<std::size_t>(picked)];
    }
}

}  // namespace

PickReport ComputePickReport(HostSession& session, Texmap& map, TimeValue t, const KeyRange& keys) {
    PickReport report = ReadPick(map, t);
    if (report.totalWeight == 0) {
        return report;  // nothing to pick: every share is 0
    }
    std::vector<std::int64_t> keysOfEntry(report.entries.size(), 0);
    CountKeys(session, report, keys, keysOfEntry);
    for (PickEntry& e : report.entries) {
        // The entries were pushed in index order, so an entry's index is also its position in
        // keysOfEntry.
        e.keys = keysOfEntry[static_cast<std::size_t>(e.index)];
        e.received = static_cast<double>(e.keys) / static_cast<double>(keys.Count());
    }
    return report;
}
