// Error reports: ProcessMAXScriptException writes each report once to the host's script log
// and shows it once: to the host's presenter when one is installed (the editor's message box),
// else on standard error.
#include <cstdio>
#include <utility>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

std::vector<std::wstring>& log_entries() {
    static std::vector<std::wstring> entries;
    return entries;
}

ScriptReportPresenter& report_presenter() {
    static ScriptReportPresenter presenter;
    return presenter;
}

}  // namespace

ScriptReportPresenter set_script_report_presenter(ScriptReportPresenter presenter) {
    return std::exchange(report_presenter(), std::move(presenter));
}

const std::vector<std::wstring>& script_error_log() {
    return log_entries();
}

void clear_script_error_log() {
    log_entries().clear();
}

void ProcessMAXScriptException(MAXScriptException& e, const MCHAR* caption, bool, bool, bool,
                               bool) {
    e.CaptureMXSCallstack();
    const std::wstring label = caption ? caption : L"MAXScript";
    StringStream body;
    e.sprin1(&body);
    log_entries().push_back(label + L"\n" + body.text());
    // A copy: the presenter may install another one while it shows the report.
    if (const ScriptReportPresenter presenter = report_presenter()) {
        presenter(label, body.text());
    } else {
        std::fprintf(stderr, "%ls\n", log_entries().back().c_str());
    }
}
