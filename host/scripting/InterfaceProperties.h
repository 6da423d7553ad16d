// Properties of the interfaces an object's class publishes: `obj.prop` runs the property's
// getter and `obj.prop = v` its setter, both through Invoke on the interface the object serves
// for that interface ID, as the host dispatches published calls. Only script-value properties
// (TYPE_VALUE) are offered; a null value reads as undefined.
#pragma once

#include "maxscript/maxscript.h"
#include "ref.h"

// Sets result and returns true when one of target's published interfaces has a property
// called `name` (interned); false when none has.
bool get_interface_property(ReferenceTarget* target, Value* name, Value*& result);
// Writes v through the property's setter and returns true; false when no published interface
// of target has a property called `name`. Raises an error for a read-only property.
bool set_interface_property(ReferenceTarget* target, Value* name, Value* v);
