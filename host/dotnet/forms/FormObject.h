// System.Windows.Forms.Form and the host's MaxCustomControls.MaxForm: a top-level Qt window.
// Closing (by Close() or the window's close box) raises Closing with a CancelEventArgs; unless
// a handler cancels, the window hides, Closed is raised and the form is disposed (the bridge no
// longer keeps it, and its native window is destroyed: FormWidget.h). From Show to then, the
// bridge keeps the form, as .NET keeps its open forms.
#pragma once

#include <QEventLoop>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class FormObject : public ControlObject {
public:
    explicit FormObject(const Type& t);
    ~FormObject() override;
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    // Shows the window. A modeless form of the host is a tool window of its main window,
    // placed by HostWindowPlaces.h: where a form of its title was last closed this session,
    // else beside the main window, and kept on the screen.
    void show(bool modeless_child_of_host);
    // Returns false when a Closing handler cancelled.
    bool close();
    // Form.ShowDialog: shows the form modal and returns its DialogResult once it closes
    // (Cancel when closed without one).
    std::int64_t show_dialog();
    // Form.DialogResult; setting one other than None closes a form shown modal.
    std::int64_t dialog_result = 0;
    void set_dialog_result(std::int64_t result);
    void dispose() override;

private:
    QEventLoop* modal_loop = nullptr;
    // Shown as a modeless form of the host: its place is remembered when it closes.
    bool host_child = false;
};

// The window modeless host forms belong to (the editor's main window), or null. Another
// window than before starts a new session: the forms' remembered places are forgotten.
void set_host_main_window(QWidget* w);

}  // namespace dotnet::forms
