#include "host/dotnet/forms/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace dotnet::forms {

namespace {

// Qt reads "*.*" as names with a dot; Windows means every file.
QString qt_patterns(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
        out << (p.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*") : p.trimmed());
    }
    return out.join(u' ');
}

QStringList filters_of(const std::wstring& filter) {
    const QStringList parts = QString::fromStdWString(filter).split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        out << parts[i] + QStringLiteral(" (") + qt_patterns(parts[i + 1]) + u')';
    }
    return out;
}

class QtPresenter : public DialogPresenter {
public:
    explicit QtPresenter(std::function<std::wstring()> start) : start_folder(std::move(start)) {}

    DialogAnswer message_box(const MessageBoxRequest& r) override {
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        if (r.buttons == 1) {
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
        } else if (r.buttons == 3) {
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        } else if (r.buttons == 4) {
            buttons = QMessageBox::Yes | QMessageBox::No;
        }
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(r.title),
                        QString::fromStdWString(r.text), buttons, QApplication::activeWindow());
        switch (box.exec()) {
            case QMessageBox::Ok:
                return DialogAnswer::OK;
            case QMessageBox::Yes:
                return DialogAnswer::Yes;
            case QMessageBox::No:
                return DialogAnswer::No;
            default:
                return DialogAnswer::Cancel;
        }
    }

    FileDialogAnswer open_file_dialog(const FileDialogRequest& r) override {
        QFileDialog dialog(QApplication::activeWindow(), QString::fromStdWString(r.title),
                           folder_for(r));
        if (r.choose_folder) {
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog.setFileMode(r.multiselect ? QFileDialog::ExistingFiles
                                             : QFileDialog::ExistingFile);
            dialog.setNameFilters(filters_of(r.filter));
            dialog.selectNameFilter(qt_selected_filter(r.filter, r.filter_index));
        }
        FileDialogAnswer answer;
        if (dialog.exec() == QDialog::Accepted) {
            answer.result = DialogAnswer::OK;
            for (const QString& f : dialog.selectedFiles()) {
                answer.files.push_back(f.toStdWString());
            }
            last_folder = dialog.directory().absolutePath();
        }
        return answer;
    }

private:
    QString folder_for(const FileDialogRequest& r) const {
        if (!r.initial_directory.empty()) {
            return QString::fromStdWString(r.initial_directory);
        }
        if (!last_folder.isEmpty()) {
            return last_folder;
        }
        return start_folder ? QString::fromStdWString(start_folder()) : QString();
    }

    std::function<std::wstring()> start_folder;
    QString last_folder;
};

}  // namespace

std::unique_ptr<DialogPresenter> make_qt_dialog_presenter(
    std::function<std::wstring()> start_folder) {
    return std::make_unique<QtPresenter>(std::move(start_folder));
}

QString qt_name_filters(const std::wstring& filter) {
    return filters_of(filter).join(QStringLiteral(";;"));
}

QString qt_selected_filter(const std::wstring& filter, int filter_index) {
    const QStringList all = filters_of(filter);
    // FilterIndex is 1-based; out of range means the first.
    return filter_index >= 1 && filter_index <= all.size() ? all[filter_index - 1] : all.value(0);
}

}  // namespace dotnet::forms
