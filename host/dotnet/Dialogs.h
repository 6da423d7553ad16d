// Modal dialogs that scripts open: message boxes (the script's messageBox, queryBox and
// yesNoCancelBox, and System.Windows.Forms.MessageBox.Show) and the file dialog
// (System.Windows.Forms.OpenFileDialog, and FolderBrowserDialog, which asks the same way for a
// folder). A presenter answers them: by default the scripted
// answer queue below, which tests fill; the editor installs one that shows real dialogs.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace dotnet {

// DialogResult values.
enum class DialogAnswer : std::int64_t { None = 0, OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::wstring text;
    std::wstring title;
    // MessageBoxButtons: 0 OK, 1 OKCancel, 3 YesNoCancel, 4 YesNo.
    int buttons = 0;
};

struct FileDialogRequest {
    std::wstring title;
    std::wstring filter;   // "Name|*.ext|Other|*.*"
    int filter_index = 1;  // 1-based
    bool multiselect = false;
    std::wstring initial_directory;
    // FolderBrowserDialog: one folder is chosen, not files (the title is its Description).
    bool choose_folder = false;
};

struct FileDialogAnswer {
    DialogAnswer result = DialogAnswer::Cancel;
    std::vector<std::wstring> files;  // full paths, in the order chosen (the folder chosen)
};

class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    virtual DialogAnswer message_box(const MessageBoxRequest& request) = 0;
    virtual FileDialogAnswer open_file_dialog(const FileDialogRequest& request) = 0;
};

// Installs a presenter (null: the scripted answer queue) and returns the previous one.
std::unique_ptr<DialogPresenter> set_dialog_presenter(std::unique_ptr<DialogPresenter> p);

// The scripted answers. Each dialog takes the oldest queued answer of its kind; with none
// queued a message box answers its first button (OK or Yes) and a file dialog Cancel. Every
// dialog shown is recorded, whatever answered it.
void queue_message_box_answer(DialogAnswer answer);
void queue_file_dialog_answer(FileDialogAnswer answer);
const std::vector<MessageBoxRequest>& shown_message_boxes();
const std::vector<FileDialogRequest>& shown_file_dialogs();
// Clears the queues and the records.
void reset_scripted_dialogs();

// Shows a message box through the current presenter and records it.
DialogAnswer show_message_box(const MessageBoxRequest& request);
FileDialogAnswer show_file_dialog(const FileDialogRequest& request);

// Registers System.Windows.Forms.MessageBox, OpenFileDialog and FolderBrowserDialog.
void define_dialog_types();

}  // namespace dotnet
