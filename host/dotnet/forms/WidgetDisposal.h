// The widgets of controls that are gone. A control's widget goes with it at once when nothing
// is delivering an event that may involve it, so that a script making and dropping controls in
// a loop (which runs outside any event loop) gives their memory back; while an event is being
// delivered (a handler runs, a form's close box is answered) or an event loop runs, it goes once
// control is back there: deleted with the next widget deleted at a safe moment, or by the loop.
#pragma once

#include <QWidget>

namespace dotnet::forms {

// Hides w and deletes it now or later, as above.
void delete_control_widget(QWidget* w);

// Marks a stretch of code that Qt called while delivering an event to a control's widget and
// that may let the control go (a form's close box): widgets are not deleted during it.
class DeliveringControlEvent {
public:
    DeliveringControlEvent();
    ~DeliveringControlEvent();
    DeliveringControlEvent(const DeliveringControlEvent&) = delete;
    DeliveringControlEvent& operator=(const DeliveringControlEvent&) = delete;
};

}  // namespace dotnet::forms
