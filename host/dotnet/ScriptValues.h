// The script values that stand for .NET things: dotNetObject (an object or an enumeration
// value), dotNetClass (a type's static members and enumeration members), a bound method and an
// indexed property (`obj.Item[i]`).
#pragma once

#include "host/dotnet/NetType.h"
#include "maxscript/maxscript.h"

namespace dotnet {

extern ValueMetaClass class_tag_dotNetObject;
extern ValueMetaClass class_tag_dotNetClass;
extern ValueMetaClass class_tag_dotNetMethod;

// A .NET object or enumeration value in scripts. Objects get one such value at a time (the
// bridge hands out the existing one); enumeration values compare equal when type and value are.
// Final: values of this class are told by their tag alone (see of).
class DotNetObjectValue final : public HostValue {
public:
    explicit DotNetObjectValue(NetValue v);
    ~DotNetObjectValue() override;

    // `v` as a dotNetObject, or null. Every argument of a .NET call is asked this, so it reads
    // the tag instead of walking the class hierarchy (a dynamic_cast across our libraries
    // compares type names).
    static DotNetObjectValue* of(Value* v) {
        return v->tag == &class_tag_dotNetObject ? static_cast<DotNetObjectValue*>(v) : nullptr;
    }

    const NetValue& net() const { return value; }
    const Type& net_type() const;

    Value* get_property(Value* name) override;
    Value* set_property(Value* name, Value* v) override;
    // An object's method called by name, without a bound method in between; null where the
    // name reads as something else first (see get_property).
    Value* call_method(Value* name, Value** args, int count) override;
    Array* to_array() override;
    // `netArray[i]`: a .NET array's elements by the script's 1-based index, as public scripts
    // read the arrays that methods return (`parser.ReadFields()`); `.GetValue` stays 0-based.
    Value* get_item(int index) override;
    Value* put_item(int index, Value* v) override;
    const void* host_object() const override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

private:
    NetValue value;
};

// A .NET type in scripts: `dotNetClass "System.Windows.Forms.DockStyle"`. One value per type.
class DotNetClassValue : public HostValue {
public:
    static DotNetClassValue* of(const Type& t);
    const Type& net_type() const { return *type; }

    Value* get_property(Value* name) override;
    Value* set_property(Value* name, Value* v) override;
    const void* host_object() const override { return type; }
    void sprin1(CharStream* s) override;

private:
    explicit DotNetClassValue(const Type& t);
    const Type* type;
};

// Equals, ToString, GetType, GetHashCode and (on enumeration values) HasFlag: the members every
// .NET value has, which work on enumeration values as well as on objects.
class CommonMethod : public Value {
public:
    enum class Kind { Equals, ToString, GetType, GetHashCode, HasFlag };
    CommonMethod(DotNetObjectValue* receiver, Kind kind);
    Value* apply(Value** args, int count, CallContext* cc = nullptr) override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

private:
    DotNetObjectValue* receiver;
    Kind kind;
};

// `obj.Method` taken as a value: calling it calls the method on obj (or the static method).
class BoundMethod : public Value {
public:
    BoundMethod(DotNetObjectValue* receiver, const Type& owner, const MethodInfo& method);
    Value* apply(Value** args, int count, CallContext* cc = nullptr) override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

private:
    DotNetObjectValue* receiver;  // the dotNetObject, or null for a static method
    const Type* owner;
    const MethodInfo* method;
};

// `obj.Item` of an indexed property: `obj.Item[i]` reads with the index as .NET takes it
// (0-based for collections).
class IndexedProperty : public HostValue {
public:
    IndexedProperty(DotNetObjectValue* receiver, const IndexerInfo& indexer);
    Value* get_indexed(Value* key) override;
    Value* put_indexed(Value* key, Value* v) override;
    // `list.Item 0`: scripts call an indexer as .NET's Item(int) method is called.
    Value* apply(Value** args, int count, CallContext* cc = nullptr) override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

private:
    DotNetObjectValue* receiver;
    const IndexerInfo* indexer;
};

}  // namespace dotnet
