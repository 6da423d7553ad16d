// One dialog a script opened with createDialog: its rollout's panel in a tool window over the
// editor. Closing, moving or resizing the window tells the rollout, as the host's would.
#pragma once

#include <QDialog>

#include "standin/ScriptRollouts.h"

class RolloutPanel;

class RolloutDialogWindow : public QDialog {
    Q_OBJECT
public:
    RolloutDialogWindow(Value* rollout, QWidget* owner);

    // Shows the script's values of `control` again; null: the title, place and size.
    void Refresh(Value* control);
    // The script closed the dialog (destroyDialog): the window goes without telling it again.
    void CloseFromScript();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Value* rollout_;
    RolloutPanel* panel_;
    bool fromScript_ = false;  // the window changes because the script said so
    bool closed_ = false;
};
