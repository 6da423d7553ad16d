// Error reports: ProcessMAXScriptException writes each report once to the host's script log
// and to standard error.
#include <cstdio>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

std::vector<std::wstring>& log_entries() {
    static std::vector<std::wstring> entries;
    return entries;
}

}  // namespace

const std::vector<std::wstring>& script_error_log() {
    return log_entries();
}

void clear_script_error_log() {
    log_entries().clear();
}

void ProcessMAXScriptException(MAXScriptException& e, const MCHAR* caption, bool, bool, bool,
                               bool) {
    e.CaptureMXSCallstack();
    StringStream report;
    report.puts(caption ? caption : L"MAXScript");
    report.puts(L"\n");
    e.sprin1(&report);
    log_entries().push_back(report.text());
    std::fprintf(stderr, "%ls\n", report.text().c_str());
}
