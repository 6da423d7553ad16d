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

// Every widget asks, when made, to be polished once the event loop runs; until then a widget
// destroyed looks for its requests among all the events waiting, one walk of them each. A
// script making and dropping controls outside any event loop would walk n events n times:
// note_control_widget_made counts the widgets made, and once enough were made, the next
// widget deleted delivers all those requests first, as the event loop would.
void note_control_widget_made();
// Delivers the waiting requests of every widget to be polished.
void deliver_polish_requests();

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
