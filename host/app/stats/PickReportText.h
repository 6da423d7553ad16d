// A pick report as `kaleidra stats` shows it: a table on standard output and a bar chart.
#pragma once

#include <string>

#include "host/app/stats/BarChart.h"
#include "host/app/stats/PickStats.h"

// The table: a line with the seed, total weight and keys, then one row per entry.
void PrintPickReport(const PickReport& report, const KeyRange& keys);

// The chart: per entry (named by index and sub-map), its weight share, chance and received
// share, titled with the map's name (UTF-8), seed and keys.
BarChart PickChart(const PickReport& report, const std::string& mapName, const KeyRange& keys);
