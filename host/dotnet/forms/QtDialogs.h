// The dialogs scripts open, shown as real Qt dialogs (for the interactive editor): message
// boxes as QMessageBox, the file dialog as QFileDialog.
#pragma once

#include <QString>
#include <memory>

#include "host/dotnet/DotNet.h"

namespace dotnet::forms {

std::unique_ptr<DialogPresenter> make_qt_dialog_presenter();

// A Windows Forms filter ("Bitmap(*.bmp)|*.bmp|All Files|*.*") as Qt's name filters
// ("Bitmap(*.bmp) (*.bmp);;All Files (*)"), and the filter of a 1-based filter index.
QString qt_name_filters(const std::wstring& filter);
QString qt_selected_filter(const std::wstring& filter, int filter_index);

}  // namespace dotnet::forms
