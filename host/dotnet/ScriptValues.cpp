#include "host/dotnet/ScriptValues.h"

#include <set>
#include <unordered_map>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/Conversions.h"
#include "host/dotnet/NetObject.h"
#include "host/dotnet/ObjectGraph.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

ValueMetaClass class_tag_dotNetObject(L"dotNetObject");
ValueMetaClass class_tag_dotNetClass(L"dotNetClass");
ValueMetaClass class_tag_dotNetMethod(L"dotNetMethod");

namespace {

const std::wstring& name_text(Value* name) {
    return static_cast<String*>(name)->text;
}

// One address per enumeration value, so that script values of equal enumeration values are
// equal under `==` (which compares what host_object returns).
const void* enum_identity(const EnumValue& e) {
    static std::set<std::pair<const Type*, std::int64_t>> values;
    return &*values.emplace(e.type, e.value).first;
}

Value* enum_member_value(const Type& t, const std::wstring& member) {
    if (const EnumMember* m = t.find_enum_member(member)) {
        return new DotNetObjectValue(EnumValue{&t, m->value});
    }
    return nullptr;
}

Value* static_member(const Type& t, const std::wstring& member) {
    if (const PropertyInfo* p = t.find_property(member, true); p && p->is_static) {
        return get_net_property(*p, nullptr);
    }
    if (Value* e = enum_member_value(t, member)) {
        return e;
    }
    if (const MethodInfo* m = t.find_method(member, true); m && m->is_static) {
        return new BoundMethod(nullptr, t, *m);
    }
    return nullptr;
}

}  // namespace

DotNetObjectValue::DotNetObjectValue(NetValue v)
    : HostValue(&class_tag_dotNetObject), value(std::move(v)) {
    if (Object* o = object_of(value).get()) {
        o->script_wrapper = this;
    }
}

DotNetObjectValue::~DotNetObjectValue() {
    if (Object* o = object_of(value).get(); o && o->script_wrapper == this) {
        o->script_wrapper = nullptr;
    }
}

const Type& DotNetObjectValue::net_type() const {
    return *type_of(value);
}

namespace {

// What a member name means on a type: its fold and the members it names there.
struct MemberNames {
    std::wstring folded;
    const PropertyInfo* property = nullptr;         // an instance property
    const PropertyInfo* static_property = nullptr;  // a static property, else an instance one
    const IndexerInfo* indexer = nullptr;
    const MethodInfo* method = nullptr;  // an instance method
    unsigned generation = 0;             // the registrations they were found in
};

void find_members(const Type& t, MemberNames& found) {
    found.property = t.find_folded_property(found.folded, false);
    found.static_property = t.find_folded_property(found.folded, true);
    found.indexer = t.find_folded_indexer(found.folded);
    found.method = t.find_folded_method(found.folded, false);
    found.generation = registration_generation();
}

struct TypeAndName {
    const Type* type;
    const Value* name;
    bool operator==(const TypeAndName& o) const { return type == o.type && name == o.name; }
};

struct TypeAndNameHash {
    std::size_t operator()(const TypeAndName& k) const {
        return std::hash<const void*>{}(k.type) * 31 + std::hash<const void*>{}(k.name);
    }
};

// The members a name names on a type, found once per type, name and registration generation:
// a refill of a list reads the same few members of the same few types once per row. Interned
// names are never freed, nor are types, so their addresses are the key; another name (a string
// used as a property name) is looked up each time, in `scratch`.
const MemberNames& members_named(const Type& t, Value* name, MemberNames& scratch) {
    if (!is_name(name)) {
        scratch.folded = fold(name_text(name));
        find_members(t, scratch);
        return scratch;
    }
    static std::unordered_map<TypeAndName, MemberNames, TypeAndNameHash> known;
    auto [it, added] = known.try_emplace(TypeAndName{&t, name});
    MemberNames& found = it->second;
    if (added) {
        found.folded = fold(name_text(name));
        find_members(t, found);
    } else if (found.generation != registration_generation()) {
        find_members(t, found);
    }
    return found;
}

}  // namespace

Value* DotNetObjectValue::get_property(Value* name) {
    const Type& t = net_type();
    MemberNames scratch;
    const MemberNames& found = members_named(t, name, scratch);
    const std::wstring& folded = found.folded;
    if (Object* o = object_of(value).get()) {
        if (Value* v = o->script_property(folded)) {
            return v;
        }
        if (found.property) {
            return get_net_property(*found.property, o);
        }
        if (found.indexer) {
            return new IndexedProperty(this, *found.indexer);
        }
        if (found.method) {
            return new BoundMethod(this, t, *found.method);
        }
        // Scripts count a .NET array as they count their own arrays.
        if (const auto* array = dynamic_cast<const ArrayObject*>(o); array && folded == L"count") {
            return Integer::intern(static_cast<int>(array->items.size()));
        }
    }
    if (const auto* e = std::get_if<EnumValue>(&value)) {
        if (folded == L"value__") {
            return to_script(e->value);
        }
        if (folded == L"hasflag") {
            return new CommonMethod(this, CommonMethod::Kind::HasFlag);
        }
    }
    static const std::pair<const wchar_t*, CommonMethod::Kind> common[] = {
        {L"equals", CommonMethod::Kind::Equals},
        {L"tostring", CommonMethod::Kind::ToString},
        {L"gettype", CommonMethod::Kind::GetType},
        {L"gethashcode", CommonMethod::Kind::GetHashCode},
    };
    for (const auto& c : common) {
        if (folded == c.first) {
            return new CommonMethod(this, c.second);
        }
    }
    // Static members and enumeration members are reachable through a value of the type too
    // (`e.Button.Right`).
    return static_member(t, name_text(name));
}

Value* DotNetObjectValue::call_method(Value* name, Value** args, int count) {
    if (!object_of(value)) {
        return nullptr;
    }
    const Type& t = net_type();
    MemberNames scratch;
    const MemberNames& found = members_named(t, name, scratch);
    if (!found.method || found.property || found.indexer ||
        object_of(value)->script_property(found.folded)) {
        return nullptr;
    }
    const MethodInfo& method = *found.method;
    // Held for the call: a handler the call runs may let go of every script value of it.
    const ObjectRef self = object_of(value);
    return invoke_method(t, method, self.get(), args, count);
}

Value* DotNetObjectValue::set_property(Value* name, Value* v) {
    Object* o = object_of(value).get();
    const Type& t = net_type();
    MemberNames scratch;
    const MemberNames& found = members_named(t, name, scratch);
    // An object's own properties first; an enumeration value's static ones.
    const PropertyInfo* p = o ? found.property : nullptr;
    if (!p) {
        p = found.static_property;
    }
    if (!p) {
        return nullptr;
    }
    set_net_property(t, *p, p->is_static ? nullptr : o, v);
    return v;
}

Array* DotNetObjectValue::to_array() {
    const ObjectRef o = object_of(value);
    const std::vector<NetValue>* items = o ? o->elements() : nullptr;
    if (!items) {
        return nullptr;
    }
    auto* out = new Array(0);
    one_value_local(result);
    MXS_Exit_ValueLocal_Scope scope;
    vl.result = out;
    for (const NetValue& item : *items) {
        out->append(to_script(item));
    }
    return out;
}

namespace {

// The array behind `v`, or null; `operation` ("get" or "put") names what is refused otherwise.
ArrayObject* array_behind(DotNetObjectValue* v, const wchar_t* operation) {
    auto* array = dynamic_cast<ArrayObject*>(object_of(v->net()).get());
    if (!array) {
        throw RuntimeError(L"No \"" + std::wstring(operation) + L"\" function for ", v);
    }
    return array;
}

// The 0-based position of the script's 1-based `index`, within the array's bounds.
std::int32_t array_position(const ArrayObject& a, int index) {
    if (index < 1 || static_cast<std::size_t>(index) > a.items.size()) {
        throw RuntimeError(L"Array index out of range: " + std::to_wstring(index) + L" of " +
                           std::to_wstring(a.items.size()) + L" elements");
    }
    return index - 1;
}

}  // namespace

Value* DotNetObjectValue::get_item(int index) {
    const ArrayObject* a = array_behind(this, L"get");
    return to_script(a->at(array_position(*a, index)));
}

Value* DotNetObjectValue::put_item(int index, Value* v) {
    ArrayObject* a = array_behind(this, L"put");
    a->put(array_position(*a, index), to_net_or_throw(v, &a->element_type()));
    return v;
}

const void* DotNetObjectValue::host_object() const {
    if (const auto* e = std::get_if<EnumValue>(&value)) {
        return enum_identity(*e);
    }
    return object_of(value).get();
}

void DotNetObjectValue::gc_trace() {
    trace_object(object_of(value).get());
}

void DotNetObjectValue::sprin1(CharStream* s) {
    s->puts(L"dotNetObject:" + net_type().full_name());
}

DotNetClassValue::DotNetClassValue(const Type& t) : HostValue(&class_tag_dotNetClass), type(&t) {}

DotNetClassValue* DotNetClassValue::of(const Type& t) {
    static std::unordered_map<const Type*, DotNetClassValue*> classes;
    DotNetClassValue*& c = classes[&t];
    if (!c) {
        c = new DotNetClassValue(t);
        c->make_heap_static();
    }
    return c;
}

Value* DotNetClassValue::get_property(Value* name) {
    return static_member(*type, name_text(name));
}

Value* DotNetClassValue::set_property(Value* name, Value* v) {
    const PropertyInfo* p = type->find_property(name_text(name), true);
    if (!p || !p->is_static) {
        return nullptr;
    }
    set_net_property(*type, *p, nullptr, v);
    return v;
}

void DotNetClassValue::sprin1(CharStream* s) {
    s->puts(L"dotNetClass:" + type->full_name());
}

CommonMethod::CommonMethod(DotNetObjectValue* r, Kind k)
    : Value(&class_tag_dotNetMethod), receiver(r), kind(k) {}

Value* CommonMethod::apply(Value** args, int count, CallContext*) {
    const NetValue& self = receiver->net();
    const int wanted = kind == Kind::Equals || kind == Kind::HasFlag ? 1 : 0;
    if (count != wanted) {
        StringStream name;
        sprin1(&name);
        throw RuntimeError(L"No method found which matched argument list: " +
                           receiver->net_type().full_name() + L"." + name.text());
    }
    const auto* e = std::get_if<EnumValue>(&self);
    switch (kind) {
        case Kind::Equals: {
            NetValue other;
            if (!net_value_of(args[0], other)) {
                return &false_value;  // a script number, string, ... is no .NET object here
            }
            if (e) {
                const auto* o = std::get_if<EnumValue>(&other);
                return bool_result(o && o->type == e->type && o->value == e->value);
            }
            return bool_result(object_of(self)->equals(other));
        }
        case Kind::ToString:
            return new String(e ? e->type->enum_text(e->value) : object_of(self)->to_string());
        case Kind::GetType:
            return to_script(type_object(receiver->net_type()));
        case Kind::GetHashCode:
            if (e) {
                return Integer::intern(static_cast<int>(e->value));
            }
            return Integer::intern(
                static_cast<int>(std::hash<const void*>{}(receiver->host_object()) & 0x7fffffff));
        case Kind::HasFlag: {
            const NetValue flag = to_net_or_throw(args[0], e->type);
            const std::int64_t bits = enum_of(flag);
            return bool_result((e->value & bits) == bits);
        }
    }
    return &undefined;
}

void CommonMethod::gc_trace() {
    mark(receiver);
}

void CommonMethod::sprin1(CharStream* s) {
    static const wchar_t* names[] = {L"Equals", L"ToString", L"GetType", L"GetHashCode",
                                     L"HasFlag"};
    s->puts(names[static_cast<int>(kind)]);
}

BoundMethod::BoundMethod(DotNetObjectValue* r, const Type& o, const MethodInfo& m)
    : Value(&class_tag_dotNetMethod), receiver(r), owner(&o), method(&m) {}

Value* BoundMethod::apply(Value** args, int count, CallContext*) {
    // Held for the call: a handler the call runs may let go of every script value of it.
    const ObjectRef self = receiver ? object_of(receiver->net()) : nullptr;
    return invoke_method(*owner, *method, self.get(), args, count);
}

void BoundMethod::gc_trace() {
    mark(receiver);
}

void BoundMethod::sprin1(CharStream* s) {
    s->puts(L"dotNetMethod:" + owner->full_name() + L"." + method->name);
}

IndexedProperty::IndexedProperty(DotNetObjectValue* r, const IndexerInfo& ix)
    : HostValue(&class_tag_dotNetMethod), receiver(r), indexer(&ix) {}

Value* IndexedProperty::get_indexed(Value* key) {
    const NetValue index = to_net_or_throw(key, indexer->index_type.get());
    return to_script(
        guard_net([&] { return indexer->get(object_of(receiver->net()).get(), index); }));
}

Value* IndexedProperty::put_indexed(Value* key, Value* v) {
    if (!indexer->set) {
        throw RuntimeError(L"Cannot set read-only property: " + receiver->net_type().full_name() +
                           L"." + indexer->name);
    }
    const NetValue index = to_net_or_throw(key, indexer->index_type.get());
    const NetValue value = to_net_or_throw(v, indexer->element_type.get());
    guard_net([&] {
        indexer->set(object_of(receiver->net()).get(), index, value);
        return 0;
    });
    return v;
}

Value* IndexedProperty::apply(Value** args, int count, CallContext*) {
    if (count != 1) {
        throw RuntimeError(L"No method found which matched argument list: " +
                           receiver->net_type().full_name() + L"." + indexer->name);
    }
    return get_indexed(args[0]);
}

void IndexedProperty::gc_trace() {
    mark(receiver);
}

void IndexedProperty::sprin1(CharStream* s) {
    s->puts(L"dotNetMethod:" + receiver->net_type().full_name() + L"." + indexer->name + L"[]");
}

}  // namespace dotnet
