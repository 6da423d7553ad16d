// A rollout floater a script opened with newRolloutFloater: its rollouts one below the other,
// each under its title bar, in a tool window over the editor. Closing the window closes the
// floater, as closeRolloutFloater does.
#pragma once

#include <QDialog>
#include <map>

#include "standin/ScriptRollouts.h"

class QVBoxLayout;
class RolloutPanel;

class RolloutFloaterWindow : public QDialog {
    Q_OBJECT
public:
    RolloutFloaterWindow(Value* floater, QWidget* owner);

    void AddRollout(Value* rollout);
    void RemoveRollout(Value* rollout);
    // The panel of a rollout in this floater, or null.
    RolloutPanel* Panel(Value* rollout) const;
    // The script closed the floater: the window goes without telling it again.
    void CloseFromScript();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Value* floater_;
    QVBoxLayout* rollouts_;
    std::map<Value*, QWidget*> sections_;  // a rollout's title bar and panel
    bool closed_ = false;
};
