// Event handlers: script functions bound to an object's events with dotNet.addEventHandler,
// and raising an event from native code (the controls do, when the user acts on them).
#pragma once

#include <functional>
#include <string>

#include "host/dotnet/NetObject.h"

namespace dotnet {

// Binds `fn` to the event (names match without regard to case). Raises a script error when
// the object's type has no such event or fn cannot be called.
void add_event_handler(Object& obj, const std::wstring& event, Value* fn);
// Removes every binding of fn to the event; returns whether there was one.
bool remove_event_handler(Object& obj, const std::wstring& event, Value* fn);
// Removes the handlers of one event, or of all events when `event` is empty.
void remove_all_event_handlers(Object& obj, const std::wstring& event = L"");
// The number of handlers bound to the event.
std::size_t handler_count(Object& obj, const std::wstring& event);

// Calls the event's handlers in the order they were added: a handler with two parameters gets
// (sender, event arguments), one with one parameter the event arguments only. A script error in
// a handler is reported (ProcessMAXScriptException) and the remaining handlers still run.
// Returns the number of handlers that raised an error. `args` may be null (no arguments).
int raise_event(Object& sender, const std::wstring& event, const ObjectRef& args);

// Runs around the handlers of every raised event that has any; it must call `handlers` once.
// The editor opens an undo step there, so that all one user action changes is undone at once.
// Returns the previous scope; an empty one runs the handlers alone.
using EventScope = std::function<void(const std::function<void()>& handlers)>;
EventScope set_event_scope(EventScope scope);

}  // namespace dotnet
