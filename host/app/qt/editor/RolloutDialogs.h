// The dialogs scripts open with createDialog, as windows over the editor: each rollout's
// controls as the host's controls (push buttons, spinners, edit fields, lists, ...) at the
// places the automatic layout gave them. A click, a typed text or a picked row sets the
// control's value and runs the script's handler, as in the host; a script setting a property
// shows at once.
#pragma once

#include <QPointer>
#include <map>

#include "standin/ScriptRollouts.h"

class QDialog;
class QWidget;

class RolloutDialogs : public RolloutDisplay {
public:
    // Shows dialogs over `owner` from now on.
    explicit RolloutDialogs(QWidget* owner);
    // Closes the dialogs still open (running their `close` handlers) and gives the display back.
    ~RolloutDialogs() override;
    RolloutDialogs(const RolloutDialogs&) = delete;
    RolloutDialogs& operator=(const RolloutDialogs&) = delete;

    // The window of an open dialog, found by its rollout's title; null when none is open.
    QDialog* Find(const QString& title) const;

    void DialogOpened(Value* rollout) override;
    void DialogClosed(Value* rollout) override;
    void PropertyChanged(Value* rollout, Value* control) override;

private:
    QWidget* owner_;
    RolloutDisplay* before_;
    std::map<Value*, QPointer<QDialog>> windows_;
};
