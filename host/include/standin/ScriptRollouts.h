// Stand-in only: what the host application and tests see of the script rollouts beyond the
// script surface: their events, raised as the host raises them on user input.
#pragma once

#include <vector>

#include "maxscript/maxscript.h"

ScripterExport bool is_rollout(Value* v);

// Runs the handler of `event` on the control `control` of `rollout` (null `control`: the
// rollout's own event, `open`, `resized`, ...) with `args`, fewer when the handler declares
// fewer, `undefined` for those it declares beyond them. Returns the handler's result, or null
// when the rollout has no such handler.
ScripterExport Value* fire_rollout_event(Value* rollout, const MCHAR* control, const MCHAR* event,
                                         std::vector<Value*> args = {});
