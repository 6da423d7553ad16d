// A map's rollout as the material editor shows it, drawn by the real widgets of the host's
// window system on Qt's offscreen platform: no display is needed, and the picture is the same
// wherever it is taken.
#pragma once

#include <optional>

#include "host/classes/images/FloatImage.h"
#include "imtl.h"

// Builds the rollout through the map's CreateParamDlg at time t, draws it and closes it again.
// Runs Qt (offscreen) for the call when the program has not started it. Nothing when the map
// offers no rollout (the host's own maps have none).
std::optional<FloatImage> DrawRollout(Texmap& map, TimeValue t);
