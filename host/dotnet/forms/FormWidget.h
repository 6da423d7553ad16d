// The window of a System.Windows.Forms.Form: its close box asks the form, which may refuse.
// A disposed form never shows again, so its window gives back what the window system holds for
// it (the native window and the backing store it is drawn into: on X11 a shared-memory image of
// the window's size) at once, not when the collector frees the form, which may be much later.
#pragma once

#include <QWidget>

namespace dotnet::forms {

class FormObject;

class FormWidget : public QWidget {
public:
    // The form it shows, or null once the form is gone.
    FormObject* form = nullptr;
    // Destroys the native window and its backing store once control is back in the event loop
    // (the close box's event is still being delivered to that window when the form disposes),
    // unless the widget is shown again by then.
    void release_window_later();

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace dotnet::forms
