// Stand-in only: what the scene loader asks of a parameter block it filled while reference
// messages were off.
#pragma once

#include "iparamb2.h"

// Sends, for each table of block in definition order, the message a block sends when a table's
// count changes (REFMSG_SUBANIM_STRUCTURE_CHANGED, not propagated, LastNotifyParamID naming the
// table), so that an owner keeping something in step with its tables catches up with the counts
// the load set silently. Sends nothing while reference messages are off.
CoreExport void AnnounceLoadedTables(IParamBlock2* block);
