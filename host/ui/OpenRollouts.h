// The rollouts open at the moment, newest last, and the window system's link to the block
// descriptors: a procedure attached after a rollout was built reaches that rollout, and the
// descriptor's InvalidateUI requests redraw the named controls.
#pragma once

#include "iparamm2.h"

class RolloutParamMap;

namespace OpenRollouts {

// Registers the link with the runtime; AutoParamDlg::Install calls it.
void Install();

void Add(RolloutParamMap* map);
void Remove(RolloutParamMap* map);

// The procedure a new rollout of `desc` starts with: the descriptor's, unless an open rollout
// already has it (each rollout releases its own procedure, so two must never share one).
ParamMap2UserDlgProc* UnclaimedProcedure(ParamBlockDesc2* desc);

}  // namespace OpenRollouts
