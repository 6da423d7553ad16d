/*
 * Shows a PickReport in two forms: a fixed-width table on standard output, and a BarChart with one
 * group per entry.
 */
#include "host/app/stats/PickReportText.h"

#include <cstdio>

void PrintPickReport(const PickReport& report, const KeyRange& keys) {
    // The key count is given as a 64-bit value, so a range that spans all of int still prints
    // correctly.
    std::printf("seed %d, total weight %llu, keys %d..%d (%lld keys), 32768 pick draws\n",
                report.seed, static_cast<unsigned long long>(report.totalWeight), keys.from,
                keys.to, static_cast<long long>(keys.Count()));
    std::printf("%5s  %-24s %-3s %10s %12s %7s %12s %12s %12s\n", "index", "sub-map", "on",
                "weight", "weight share", "draws", "chance", "keys", "received");
    for (const PickEntry& e : report.entries) {
        // Every entry gets a row, including ones that are off, empty or weightless; their shares,
        // draws and keys print as 0.
        std::printf("%5d  %-24s %-3s %10d %12.6f %7d %12.6f %12lld %12.6f\n", e.index,
                    e.name.c_str(), e.on ? "on" : "off", e.weight, e.weightShare, e.draws, e.chance,
                    static_cast<long long>(e.keys), e.received);
    }
    // A report whose total weight is 0 still prints its rows, all at 0, and then this line
    // explains why.
    if (report.totalWeight == 0) {
        std::printf("no entry is on with a map and a weight above 0: nothing is picked\n");
    }
}

// The bars follow the order of the three values in each group, and groups follow entry order.
BarChart PickChart(const PickReport& report, const std::string& mapName, const KeyRange& keys) {
    BarChart chart;
    chart.title = "Pick of \"" + mapName + "\": seed " + std::to_string(report.seed) + ", keys " +
                  std::to_string(keys.from) + ".." + std::to_string(keys.to);
    chart.bars = {"weight share", "chance", "received"};
    for (const PickEntry& e : report.entries) {
        chart.groups.push_back(
            {std::to_string(e.index) + " " + e.name, {e.weightShare, e.chance, e.received}});
    }
    return chart;
}
