#include "host/app/qt/editor/ScriptReportBoxes.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "host/app/qt/editor/WarningBox.h"

namespace {

QString Headed(const QString& heading, int times) {
    return times > 1 ? QStringLiteral("%1 (%2 times in a row)").arg(heading).arg(times) : heading;
}

}  // namespace

ScriptReportBoxes::ScriptReportBoxes(QWidget* window) : window_(window) {
    previous_ = set_script_report_presenter(
        [this](const std::wstring& label, const std::wstring& report) { Show(label, report); });
}

ScriptReportBoxes::~ScriptReportBoxes() {
    set_script_report_presenter(std::move(previous_));
}

void ScriptReportBoxes::Show(const std::wstring& label, const std::wstring& text) {
    if (box_ == nullptr) {
        reports_.clear();
        dropped_ = 0;
        box_ = NewWarningBox(window_, QString(), QString(), QStringLiteral("scriptReport"));
        // A message box is modal unless told otherwise.
        box_->setWindowModality(Qt::NonModal);
    }
    if (!reports_.empty() && reports_.back().label == label && reports_.back().text == text) {
        ++reports_.back().times;
    } else {
        reports_.push_back({label, text});
        if (reports_.size() > kKeptReports + 1) {
            reports_.pop_front();
            ++dropped_;
        }
    }
    Fill();
    box_->show();
    box_->raise();
}

void ScriptReportBoxes::Fill() {
    const Report& newest = reports_.back();
    box_->setWindowTitle(QString::fromStdWString(newest.label));
    box_->setText(QString::fromStdWString(newest.text));
    const int earlier = static_cast<int>(reports_.size()) - 1 + dropped_;
    QStringList notes;
    if (newest.times > 1) {
        notes << QStringLiteral("This report came %1 times in a row.").arg(newest.times);
    }
    if (earlier > 0) {
        notes << (earlier == 1
                      ? QStringLiteral("1 earlier report is under Show Details.")
                      : QStringLiteral("%1 earlier reports are under Show Details.").arg(earlier));
    }
    box_->setInformativeText(notes.join(u' '));
    // The earlier reports, newest first.
    QStringList details;
    for (auto r = reports_.rbegin() + 1; r != reports_.rend(); ++r) {
        details << Headed(QString::fromStdWString(r->label), r->times) + u'\n' +
                       QString::fromStdWString(r->text);
    }
    if (dropped_ > 0) {
        details << QStringLiteral("(%1 older reports are not kept.)").arg(dropped_);
    }
    box_->setDetailedText(details.join(QStringLiteral("\n\n")));
}
