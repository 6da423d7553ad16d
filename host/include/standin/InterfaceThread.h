// Stand-in only: which thread is the host's user-interface thread. Dialogs, scripts, undo and
// scene edits run there and only there; another thread may edit only a private copy of a map
// (a seed search's probing map, say), which no rollout shows and no undo step may record.
#pragma once

#include "maxapi.h"

// True on the thread that loaded the host's runtime: the process's main thread.
CoreExport bool OnInterfaceThread();
