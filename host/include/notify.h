// The host's broadcast notifications: a plug-in registers a callback for a code, and the host
// calls every callback registered for that code when the event happens. Callbacks run on the
// interface thread, in the order they were registered.
#pragma once

#include "maxtypes.h"

// Sent after a step of the scene's undo stack was taken back; callParam is the step's name
// (const MCHAR*).
#define NOTIFY_SCENE_UNDO 0x00000061
// Sent after an undone step was done again; callParam is the step's name (const MCHAR*).
#define NOTIFY_SCENE_REDO 0x00000062

struct NotifyInfo {
    int intcode;
    void* callParam;
};

typedef void (*NOTIFYPROC)(void* param, NotifyInfo* info);

// Registers proc with param for code. Registering the same triple twice registers it once.
// Returns nonzero.
CoreExport int RegisterNotification(NOTIFYPROC proc, void* param, int code);
// Removes the registration of proc with param for code; a callback removed while a broadcast is
// under way is not called by it any more. Returns nonzero when it was registered.
CoreExport int UnRegisterNotification(NOTIFYPROC proc, void* param, int code);
// Removes every registration of proc with param. Returns nonzero when there was one.
CoreExport int UnRegisterNotification(NOTIFYPROC proc, void* param);
// Calls every callback registered for code, with callParam.
CoreExport void BroadcastNotification(int code);
CoreExport void BroadcastNotification(int code, void* callParam);
