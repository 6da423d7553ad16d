// The dialogs scripts open, shown as real Qt dialogs (for the interactive editor): message
// boxes as QMessageBox, the file dialog as QFileDialog.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "host/dotnet/DotNet.h"

namespace dotnet::forms {

// A file dialog whose script names no InitialDirectory opens where the last one of this
// presenter was answered, as the system's dialog does, and the first one in `start_folder()`
// (empty: the current folder). Dialogs open over the active window.
std::unique_ptr<DialogPresenter> make_qt_dialog_presenter(
    std::function<std::wstring()> start_folder = {});

// A Windows Forms filter ("Bitmap(*.bmp)|*.bmp|All Files|*.*") as Qt's name filters
// ("Bitmap(*.bmp) (*.bmp);;All Files (*)"), and the filter of a 1-based filter index.
QString qt_name_filters(const std::wstring& filter);
QString qt_selected_filter(const std::wstring& filter, int filter_index);

}  // namespace dotnet::forms
