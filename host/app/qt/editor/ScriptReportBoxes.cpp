#include "host/app/qt/editor/ScriptReportBoxes.h"

#include <QString>
#include <QWidget>

#include "host/app/qt/editor/WarningBox.h"

ScriptReportBoxes::ScriptReportBoxes(QWidget* window) : window_(window) {
    previous_ =
        set_script_report_presenter([this](const std::wstring& label, const std::wstring& report) {
            OpenWarningBox(window_, QString::fromStdWString(label), QString::fromStdWString(report),
                           QStringLiteral("scriptReport"));
        });
}

ScriptReportBoxes::~ScriptReportBoxes() {
    set_script_report_presenter(std::move(previous_));
}
