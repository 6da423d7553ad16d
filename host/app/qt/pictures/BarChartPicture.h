// A bar chart (host/app/stats/BarChart.h) drawn with Qt's painter into an image; no display is
// needed.
#pragma once

#include "host/app/stats/BarChart.h"
#include "host/classes/images/FloatImage.h"

// The chart as an opaque picture, row 0 at the top. It is at least 600 x 400 pixels and widens
// with the number of groups.
FloatImage DrawBarChart(const BarChart& chart);
