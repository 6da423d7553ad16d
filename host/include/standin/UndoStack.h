// Stand-in only: what the host application and the host's own objects need of the undo stack
// beyond the SDK's Hold interface (hold.h): notice of every change of the stack, a save point,
// work put off until a step is wholly restored, and where a record sits among the open holds.
#pragma once

#include <cstddef>
#include <functional>

#include "hold.h"

// What happened to the stack. Pushed: an outermost hold was accepted with records (the redo
// side is gone); Undone / Redone: a step was taken back / done again; Cleared: every step was
// forgotten; SavePointMoved: MarkUndoSavePoint was called, or the step at the save point was
// dropped, so the saved state can no longer be reached.
enum class UndoStackChange { Pushed, Undone, Redone, Cleared, SavePointMoved };

using UndoStackListener = std::function<void(UndoStackChange)>;

// Calls `listener` after each change of theHold's stack, on the interface thread, once the
// stack is consistent again. Returns a key for RemoveUndoStackListener. A listener may add or
// remove listeners; one removed while others are called is not called any more.
CoreExport int AddUndoStackListener(UndoStackListener listener);
CoreExport void RemoveUndoStackListener(int key);

// Marks the stack's current place as the saved state (a scene was saved or loaded).
CoreExport void MarkUndoSavePoint();
// True while the stack is at the place last marked: no step pushed, undone, redone or cleared
// since, or as many undone as redone again. A step pushed below the save point drops the redo
// side that led back to it: false from then on until the next mark.
CoreExport bool UndoStackAtSavePoint();

// While theHold takes a step back (Cancel, Undo) or does it again (Redo), runs `work` once every
// record of the step has been restored, before the step is over (Restoring or Redoing still
// true); at any other time runs it at once. Jobs run in the order they were put off. Lets an
// object whose state several records restore announce it once, whole.
CoreExport void AfterRecordsRestored(std::function<void()> work);

// The place the next record theHold.Put records would take (valid while a hold is open).
CoreExport std::size_t NextHoldRecordPlace();
// True when `record` is the record at `place` and was recorded since the innermost open hold
// began: a change merged into it is taken back with that hold, whether it is cancelled or
// accepted. Compares addresses only; `record` is never read.
CoreExport bool RecordedInInnermostHold(std::size_t place, const RestoreObj* record);
