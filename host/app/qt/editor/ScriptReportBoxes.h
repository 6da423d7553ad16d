// Script error reports while the editor runs: each report the script runtime makes
// (ProcessMAXScriptException: a failing texture-manager script, a .NET event handler that
// raised) is shown in a message box over the editor's window, titled with the report's label, as
// the host shows them; standard error is where a person at the window never looks.
//
// The box does not block the editor: the person goes on working with the report beside it (the
// window system keeps it above the editor). There is one box at a time: reports made while it is
// open join it, so that a handler failing on every mouse move does not pile up boxes. It shows
// the newest report and how often it came in a row; the earlier ones are under its details.
#pragma once

#include <QPointer>
#include <deque>
#include <string>

#include "standin/ScriptRuntime.h"

class QMessageBox;
class QWidget;

class ScriptReportBoxes {
public:
    // Shows the reports over window from now on.
    explicit ScriptReportBoxes(QWidget* window);
    // Gives the reports back to whatever showed them before.
    ~ScriptReportBoxes();
    ScriptReportBoxes(const ScriptReportBoxes&) = delete;
    ScriptReportBoxes& operator=(const ScriptReportBoxes&) = delete;

    // The box on show, or null.
    QMessageBox* Box() const { return box_; }

    // How many earlier reports the details keep; older ones are counted only.
    static constexpr std::size_t kKeptReports = 20;

private:
    struct Report {
        std::wstring label;
        std::wstring text;
        int times = 1;  // in a row
    };
    void Show(const std::wstring& label, const std::wstring& text);
    void Fill();

    QPointer<QWidget> window_;
    QPointer<QMessageBox> box_;
    // The reports the open box shows, oldest first; the last is on show.
    std::deque<Report> reports_;
    int dropped_ = 0;  // earlier reports no longer kept
    ScriptReportPresenter previous_;
};
