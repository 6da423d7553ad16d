// Stand-in only: what the host application and tests see of the script rollouts beyond the
// script surface: their events, raised as the host raises them on user input, and the display
// that shows open dialogs as windows.
#pragma once

#include <string>
#include <vector>

#include "maxscript/maxscript.h"

ScripterExport bool is_rollout(Value* v);

// Runs the handler of `event` on the control `control` of `rollout` (null `control`: the
// rollout's own event, `open`, `resized`, ...) with `args`, fewer when the handler declares
// fewer, `undefined` for those it declares beyond them. Returns the handler's result, or null
// when the rollout has no such handler.
ScripterExport Value* fire_rollout_event(Value* rollout, const MCHAR* control, const MCHAR* event,
                                         std::vector<Value*> args = {});

// A dialog's place on the screen and its client size, in pixels.
struct RolloutDialogRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One control of a rollout as a display draws it. `control` is the script value: its
// properties (`items`, `value`, ...) are read and set through HostValue.
struct RolloutControlView {
    Value* control = nullptr;  // null for a group box
    std::wstring type;         // the control type, lower case ("button", "spinner"; "group")
    std::wstring name;
    std::wstring caption;
    int x = 0, y = 0, width = 0, height = 0;
};

ScripterExport std::wstring rollout_title(Value* rollout);
ScripterExport RolloutDialogRect rollout_dialog_rect(Value* rollout);
ScripterExport std::vector<RolloutControlView> rollout_control_views(Value* rollout);

ScripterExport std::wstring floater_title(Value* floater);
ScripterExport RolloutDialogRect floater_rect(Value* floater);
// The person closed the floater's window: the same as closeRolloutFloater.
ScripterExport void close_floater(Value* floater);

// The person closed the dialog's window: the same as destroyDialog.
ScripterExport void close_rollout_dialog(Value* rollout);
// The person moved or resized the dialog: its rollout hears `moved` or `resized`.
ScripterExport void rollout_dialog_moved(Value* rollout, int x, int y);
ScripterExport void rollout_dialog_resized(Value* rollout, int width, int height);

// What shows dialogs as windows. Without one, dialogs open and close without a display. The
// calls come on the thread the script runs on; a rollout stays alive while its dialog is open.
class RolloutDisplay {
public:
    virtual ~RolloutDisplay() = default;
    virtual void DialogOpened(Value* rollout) = 0;
    virtual void DialogClosed(Value* rollout) = 0;
    // A script set a property of `control` (or of the rollout itself, when null).
    virtual void PropertyChanged(Value* rollout, Value* control) = 0;
    // Rollout floaters: opened by newRolloutFloater, rollouts added and removed in order,
    // closed by closeRolloutFloater. A floater stays alive while it is open.
    virtual void FloaterOpened(Value* floater) { (void)floater; }
    virtual void FloaterClosed(Value* floater) { (void)floater; }
    virtual void RolloutAdded(Value* floater, Value* rollout) { (void)floater, (void)rollout; }
    virtual void RolloutRemoved(Value* floater, Value* rollout) { (void)floater, (void)rollout; }
};
// Installs `display` (null: none) and returns the one it replaces.
ScripterExport RolloutDisplay* set_rollout_display(RolloutDisplay* display);
