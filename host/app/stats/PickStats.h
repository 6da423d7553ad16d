// The pick of a map seen from outside: for each entry of its list, the share its weight asks
// for, its exact chance under the pick (MapPick.h) and the share it received over a range of
// keys. The keys an entry received come from the map's own evaluation: a probing map with the
// same seed, switches and weights is evaluated once per key as a material ID.
#pragma once

#include "host/app/stats/KeyRange.h"
#include "host/app/stats/MapPick.h"
#include "imtl.h"

class HostSession;

// The report for a Kaleidra map of session at time t (the map is updated at t first). Throws
// std::runtime_error when the map's block lacks a parameter the pick reads.
PickReport ComputePickReport(HostSession& session, Texmap& map, TimeValue t, const KeyRange& keys);
