// How .NET objects and the script collector meet. The collector reaches .NET objects from two
// sides: from the script values that stand for them, and from the objects whose lifetime was
// handed to .NET (`dotNet.setLifetimeControl obj #dotNet`) or that native code pins while it
// works with them. From there it follows each object's children and marks the script values
// they hold: event handlers, values carried by dotNetMXSValue, the objects' script values.
//
// Every collection starts a new epoch. A script value held by an object is known alive when the
// object was reached in the latest collection or the value was stored after it began; anything
// else may have been freed: the bridge drops it at the start of the next collection and never
// touches it before.
#pragma once

#include "host/dotnet/NetObject.h"

namespace dotnet {

// Installs the collector's root provider (once).
void install_object_graph();

unsigned current_epoch();
// True when a script value stored in `holder` at `stored_epoch` is still alive.
bool holds_live_value(const Object& holder, unsigned stored_epoch);

// Objects holding script values register, so that each collection can first drop what the
// previous one freed (see Object::drop_dead_script_values).
void note_script_holder(Object* obj);
void forget_script_holder(Object* obj);

// Marks what `root` reaches for the collector; called from the wrappers' gc_trace.
void trace_object(Object* root);

// #dotNet lifetime: the bridge keeps the object (and so its handlers) until it is disposed,
// as long as it can raise events or holds an object that can (see Object::can_raise_events)
// or something else reaches it: script values, objects kept or reached. A kept object that
// nothing reaches is let go after a collection, as .NET's own collector would.
void keep_alive(const ObjectRef& obj);
// #mxs lifetime (the default): only script values keep the object.
void release(const Object& obj);
bool is_kept_alive(const Object& obj);

// Whether native code works with a pinned object now (an event is being raised), counting the
// destruction of an object whose last reference a pin held.
bool any_pinned();

// Keeps an object and what it reaches alive while native code works with it.
class Pin {
public:
    explicit Pin(ObjectRef obj);
    ~Pin();
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

private:
    ObjectRef pinned;
};

// Keeps script values alive while native code holds them outside any object (the handler list
// of an event being raised).
class HeldValues {
public:
    HeldValues();
    ~HeldValues();
    HeldValues(const HeldValues&) = delete;
    HeldValues& operator=(const HeldValues&) = delete;
    std::vector<Value*> values;
};

}  // namespace dotnet
