// The parameters of a Kaleidra map that the editor's seed search reads and sets, found by the
// names the block's description gives them.
#pragma once

#include <cstdint>

#include "host/app/seeds/KeyLayout.h"
#include "host/app/seeds/SeedSearch.h"
#include "imtl.h"

// The seeds map's seed parameter takes (its range; every int without one).
SeedRange SeedLimits(Texmap& map);

// Sets map's seed at t as one undo step, as a seed typed into the rollout is set (in animate
// mode it keys t). Records nothing when the map has that seed already.
void SetSeedAsOneStep(Texmap& map, TimeValue t, std::int32_t seed);

// Sets the seed of a preview's clone: no undo record, no key, whatever the animate mode.
void SetCloneSeed(Texmap& clone, TimeValue t, std::int32_t seed);
