// Values that stand for objects of the host (wrappers of scene objects, live parameter tables).
// The language's property access, indexing, `append`, `deleteItem` and `as array` reach them
// through these calls; the script runtime itself knows nothing about the host's classes.
#pragma once

#include "value.h"

class Array;

class ScripterExport HostValue : public Value {
public:
    explicit HostValue(ValueMetaClass* class_tag) : Value(class_tag) { set_host_value(); }

    // The property's value, or null when the object has no such property (`name` is interned).
    virtual Value* get_property(Value* name) {
        (void)name;
        return nullptr;
    }
    // Sets the property and returns v, or returns null when the object has no such property.
    virtual Value* set_property(Value* name, Value* v) {
        (void)name, (void)v;
        return nullptr;
    }
    // `obj.name args`: calls the method directly and returns its result, or returns null (the
    // default) for the language to read the property and call what it reads. A value whose
    // methods are looked up anyway saves making a bound method per call.
    virtual Value* call_method(Value* name, Value** args, int count) {
        (void)name, (void)args, (void)count;
        return nullptr;
    }
    // `obj[key]`: by default a 1-based element index, as for arrays; a collection reached by
    // name (a string key) overrides this.
    virtual Value* get_indexed(Value* key);
    // `obj[key] = v`: by default put_item with a 1-based element index.
    virtual Value* put_indexed(Value* key, Value* v);
    // 1-based element access, `append` and `deleteItem`; objects that are no list raise the
    // same errors a plain value would.
    virtual Value* get_item(int index);
    virtual Value* put_item(int index, Value* v);
    virtual Value* append_item(Value* v);
    virtual Value* delete_item(int index);
    // A plain array copy for `as array`, or null when the object is no list.
    virtual Array* to_array() { return nullptr; }
    // The host object behind the value: two values standing for the same object are equal.
    virtual const void* host_object() const { return nullptr; }
};

inline HostValue* as_host_value(Value* v) {
    return v->is_host_value() ? static_cast<HostValue*>(v) : nullptr;
}
