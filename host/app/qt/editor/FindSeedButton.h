// The editor's "Find Seed…" button on a Kaleidra map's rollout: the host's own control, placed
// by the parameter the Seed spinner shows, not by where the plug-in's template happens to put it.
#pragma once

#include <QPushButton>

#include "iparamm2.h"

// Adds "Find Seed…" to the rollout of map, right-aligned under the controls of the block's
// "seed" parameter, in a row the rollout opens for it (the template leaves no room beside the
// spinner). Null, and the rollout as it was, when the rollout shows no seed.
QPushButton* AddFindSeedButton(IParamMap2& map);
