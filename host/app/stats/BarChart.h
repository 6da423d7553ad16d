// A bar chart of shares, as the Qt module draws it (QtModule::DrawBarChart, no display needed): a
// title, a value axis from 0 to 100 %, one group of three bars per named entry with the entry's
// name below it, and a legend naming the three bars.
#pragma once

#include <array>
#include <string>
#include <vector>

struct BarGroup {
    std::string name;              // UTF-8; a long name is shortened with an ellipsis
    std::array<double, 3> values;  // shares in [0, 1]; values outside are clamped
};

struct BarChart {
    std::string title;                // UTF-8
    std::array<std::string, 3> bars;  // the legend: what each bar of a group shows
    std::vector<BarGroup> groups;
};

// The colours of the bars of a group, in order (RGB).
constexpr std::array<std::array<int, 3>, 3> kBarColours{
    {{{70, 110, 200}}, {{230, 150, 40}}, {{60, 170, 90}}}};
