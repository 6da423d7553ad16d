// Stand-in only: the host application has no viewports, so it keeps count of how often scene
// redraws were switched off, for tests that check an operation asks for it once.
#pragma once

#include "maxapi.h"

// How many times DisableSceneRedraw was called on the core interface since the start.
CoreExport int SceneRedrawDisableCount();
