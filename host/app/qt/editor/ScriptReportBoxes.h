// Script error reports while the editor runs: each report the script runtime makes
// (ProcessMAXScriptException: a failing texture-manager script, a .NET event handler that
// raised) becomes a message box over the editor's window, titled with the report's label, as
// the host shows them; standard error is where a person at the window never looks.
#pragma once

#include <QPointer>

#include "standin/ScriptRuntime.h"

class QWidget;

class ScriptReportBoxes {
public:
    // Shows the reports over window from now on.
    explicit ScriptReportBoxes(QWidget* window);
    // Gives the reports back to whatever showed them before.
    ~ScriptReportBoxes();
    ScriptReportBoxes(const ScriptReportBoxes&) = delete;
    ScriptReportBoxes& operator=(const ScriptReportBoxes&) = delete;

private:
    QPointer<QWidget> window_;
    ScriptReportPresenter previous_;
};
