// The host's progress bar and its list of map folders, as scripts run without a display see
// them: progressStart, progressUpdate, progressEnd, getProgressCancel and setProgressCancel show
// nothing and answer as the host does when nobody cancels; `mapPaths` (count, get, add, delete)
// is a list kept for the run, empty at its start.
#pragma once

#include <string>
#include <vector>

void install_headless_tools();

// The folders in mapPaths, in order.
const std::vector<std::wstring>& script_map_paths();
