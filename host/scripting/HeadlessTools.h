// The host's list of map folders as scripts run without the host see it: `mapPaths` (count,
// get, add, delete) is a list kept for the run, empty at its start.
#pragma once

#include <string>
#include <vector>

void install_headless_tools();

// The folders in mapPaths, in order.
const std::vector<std::wstring>& script_map_paths();
