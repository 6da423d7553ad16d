// A .NET object on the bridge's side. Subclasses hold their state as C++ members and are
// described to scripts by their registered Type. An object refers to script values only through
// the hooks here, so the script collector can find them (see ObjectGraph.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/dotnet/NetValue.h"

class Value;

namespace dotnet {

class Type;

// A script function bound to an event. `stored_epoch` is the collection epoch it was added in
// (see ObjectGraph.h: a handler whose object was not traced since may have been freed).
struct EventHandler {
    Value* function;
    unsigned stored_epoch;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(const Type& t) : object_type(&t) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Type& type() const { return *object_type; }

    // Object.Equals: identity, unless a value type compares its fields.
    virtual bool equals(const NetValue& other) const;
    // Object.ToString: the full type name unless overridden.
    virtual std::wstring to_string() const;
    // ToString(format) where the type has one (DateTime); others ignore the format, as
    // String.Format does with an object that takes none.
    virtual std::wstring formatted(const std::wstring& format) const {
        (void)format;
        return to_string();
    }
    // Reports the .NET objects this one holds (children, collections, a Tag), so that the
    // script values they hold stay alive while this object does.
    virtual void each_child(const std::function<void(const ObjectRef&)>& visit) const;
    // The elements of a collection that scripts can walk with `for x in obj` (arrays, lists,
    // snapshots of keys), or null for an object that is no collection.
    virtual const std::vector<NetValue>* elements() const { return nullptr; }
    // Reports the script values this object holds directly (besides its event handlers).
    virtual void each_script_value(const std::function<void(Value*)>& visit) const;
    // A property whose value is a script value (dotNetMXSValue's `value`), by folded name;
    // null when there is none.
    virtual Value* script_property(const std::wstring& folded_name) const;
    // Forgets the script values it holds that the collector may have freed (handlers and
    // carried values stored before the last collection, when that collection did not reach
    // this object). Called by the bridge at the start of each collection.
    virtual void drop_dead_script_values();
    // Component.Dispose: the object's work is over; it no longer needs the bridge to keep it.
    virtual void dispose();
    // Whether something outside the scripts (the user, a timer) can raise this object's
    // events: an object with handlers, or a control. With #dotNet lifetime such an object,
    // and one that holds such an object, stays alive without any script value reaching it.
    virtual bool can_raise_events() const { return !event_handlers.empty(); }

    // Event handlers by folded event name.
    std::map<std::wstring, std::vector<EventHandler>>& handlers() { return event_handlers; }

    // The script value that currently stands for this object, or null (set by the bridge).
    Value* script_wrapper = nullptr;
    // The last collection epoch in which the collector reached this object.
    unsigned traced_epoch = 0;

private:
    const Type* object_type;
    std::map<std::wstring, std::vector<EventHandler>> event_handlers;
};

// The object as its C++ class, or a .NET invalid-cast exception naming the wanted type.
// Members are called on objects of their own class nearly always: that is one comparison of
// the type's identity, where a dynamic_cast walks the hierarchy comparing names.
template <typename T>
T& self_as(Object* o, const wchar_t* wanted) {
    if (o != nullptr && typeid(*o) == typeid(T)) {
        return static_cast<T&>(*o);
    }
    auto* t = dynamic_cast<T*>(o);
    if (!t) {
        throw NetException{std::wstring(L"Unable to cast object to type '") + wanted + L"'."};
    }
    return *t;
}

// An object whose state is a fixed list of fields: event-argument objects and small value
// types (Point, Size, Rectangle). Fields are registered as properties reading field i.
class RecordObject : public Object {
public:
    RecordObject(const Type& t, std::vector<NetValue> values)
        : Object(t), fields(std::move(values)) {}
    std::vector<NetValue> fields;
    bool equals(const NetValue& other) const override;
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
};

}  // namespace dotnet
