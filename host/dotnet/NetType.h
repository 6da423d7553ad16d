// .NET types known to the bridge: registered once by full name ("System.Windows.Forms.Button")
// with their constructors, properties, methods, events and enumeration members. Member names
// match without regard to case, as scripts write them. Array types ("System.Int32[]") are made
// on first use from their element type.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/dotnet/NetValue.h"

namespace dotnet {

enum class TypeKind { Class, ValueType, Enum, Primitive, Array };

// The primitive kinds, for types of kind Primitive.
enum class Primitive { None, Object, Boolean, Int32, Int64, Single, Double, Decimal, String };

// A type named by its full name, resolved when first needed (types may refer to each other in
// any registration order).
class TypeRef {
public:
    TypeRef() = default;
    TypeRef(std::wstring full_name) : name(std::move(full_name)) {}  // NOLINT: implicit by design
    TypeRef(const wchar_t* full_name) : name(full_name) {}           // NOLINT
    const Type* get() const;
    const std::wstring& full_name() const { return name; }

private:
    std::wstring name;
    mutable const Type* resolved = nullptr;
};

// Members receive the object (null for static members) and arguments already converted to the
// declared parameter types.
using Getter = std::function<NetValue(Object* self)>;
using Setter = std::function<void(Object* self, const NetValue& v)>;
using Invoker = std::function<NetValue(Object* self, const std::vector<NetValue>& args)>;
using Constructor = std::function<ObjectRef(const std::vector<NetValue>& args)>;
using IndexGetter = std::function<NetValue(Object* self, const NetValue& index)>;
using IndexSetter = std::function<void(Object* self, const NetValue& index, const NetValue& v)>;

struct PropertyInfo {
    std::wstring name;
    TypeRef type;
    Getter get;
    Setter set;  // empty for a read-only property
    bool is_static = false;
};

struct Overload {
    std::vector<TypeRef> params;
    TypeRef result;  // "System.Void" for none
    Invoker invoke;
};

struct MethodInfo {
    std::wstring name;
    bool is_static = false;
    std::vector<Overload> overloads;
};

struct ConstructorInfo {
    std::vector<TypeRef> params;
    Constructor make;
};

struct EventInfo {
    std::wstring name;
    TypeRef args_type;
};

// A property that takes an index: `obj.Item[i]` and `obj.Item[i] = v` in scripts.
struct IndexerInfo {
    std::wstring name;
    TypeRef index_type;
    TypeRef element_type;
    IndexGetter get;
    IndexSetter set;  // empty for a read-only one
};

struct EnumMember {
    std::wstring name;
    std::int64_t value;
};

class Type {
public:
    Type(std::wstring full_name, TypeKind kind, Primitive primitive = Primitive::None);

    const std::wstring& full_name() const { return name; }
    // The name without its namespace ("Button").
    std::wstring short_name() const;
    TypeKind kind() const { return type_kind; }
    Primitive primitive() const { return primitive_kind; }
    bool is_enum() const { return type_kind == TypeKind::Enum; }
    const Type* base() const { return base_type.get(); }
    const Type* element() const { return element_type.get(); }

    // True when values of `other` can stand where this type is expected.
    bool is_assignable_from(const Type* other) const;

    // Members by name, without regard to case; searched along the base types.
    const PropertyInfo* find_property(const std::wstring& member, bool is_static) const;
    const MethodInfo* find_method(const std::wstring& member, bool is_static) const;
    // The overloads of a method on this type and its bases, the most derived first (a derived
    // type's overloads add to its base's, as in .NET).
    std::vector<const Overload*> overloads(const std::wstring& member, bool is_static) const;
    // The same for a method found on this type, gathered once per registration generation: a
    // script calls the same few methods once per row.
    const std::vector<const Overload*>& overloads_of(const MethodInfo& method) const;
    const EventInfo* find_event(const std::wstring& member) const;
    // The same for a name already folded (`fold`): a caller that asks several of them for one
    // name folds it once.
    const PropertyInfo* find_folded_property(const std::wstring& folded, bool is_static) const;
    const MethodInfo* find_folded_method(const std::wstring& folded, bool is_static) const;
    const IndexerInfo* find_folded_indexer(const std::wstring& folded) const;
    const EnumMember* find_enum_member(const std::wstring& member) const;
    const EnumMember* find_enum_value(std::int64_t value) const;
    const std::vector<ConstructorInfo>& constructors() const { return ctors; }

    // Every member of this type and its bases, for listing.
    void each_property(const std::function<void(const PropertyInfo&)>& fn) const;
    void each_method(const std::function<void(const MethodInfo&)>& fn) const;
    void each_event(const std::function<void(const EventInfo&)>& fn) const;

    // .NET's text of an enumeration value: the member's name, the names of a flags
    // combination joined by ", ", or the number.
    std::wstring enum_text(std::int64_t value) const;

private:
    friend class TypeBuilder;
    std::wstring name;
    TypeKind type_kind;
    Primitive primitive_kind;
    bool flags_enum = false;
    TypeRef base_type;
    TypeRef element_type;
    std::vector<ConstructorInfo> ctors;
    std::map<std::wstring, PropertyInfo> properties;  // keyed by folded name
    std::map<std::wstring, PropertyInfo> static_properties;
    std::map<std::wstring, MethodInfo> methods;
    std::map<std::wstring, MethodInfo> static_methods;
    std::map<std::wstring, EventInfo> events;
    std::map<std::wstring, IndexerInfo> indexers;
    std::vector<EnumMember> enum_list;
    struct GatheredOverloads {
        unsigned generation;
        std::vector<const Overload*> overloads;
    };
    mutable std::map<const MethodInfo*, GatheredOverloads> gathered;
};

// Adds members to a registered type. Every call returns the builder for chaining.
class TypeBuilder {
public:
    explicit TypeBuilder(Type* t) : type(t) {}
    TypeBuilder& inherits(TypeRef base);
    TypeBuilder& constructor(std::vector<TypeRef> params, Constructor make);
    TypeBuilder& property(const std::wstring& name, TypeRef type, Getter get, Setter set = {});
    TypeBuilder& static_property(const std::wstring& name, TypeRef type, Getter get,
                                 Setter set = {});
    TypeBuilder& method(const std::wstring& name, std::vector<TypeRef> params, TypeRef result,
                        Invoker invoke);
    TypeBuilder& static_method(const std::wstring& name, std::vector<TypeRef> params,
                               TypeRef result, Invoker invoke);
    TypeBuilder& event(const std::wstring& name, TypeRef args_type);
    TypeBuilder& indexer(const std::wstring& name, TypeRef index_type, TypeRef element_type,
                         IndexGetter get, IndexSetter set = {});
    TypeBuilder& enum_member(const std::wstring& name, std::int64_t value);
    // Marks an enumeration as a set of flags (its values combine with bitwise or).
    TypeBuilder& flags();
    // The element type of an array type.
    TypeBuilder& element(TypeRef element_type);
    const Type* get() const { return type; }

private:
    Type* type;
};

// Counts the changes of the registered types (a type defined, a member added or replaced):
// what is found by name may be remembered for as long as this stays the same.
unsigned registration_generation();

// Registers a type under its full name (a second registration of the name replaces the
// first's members) and returns its builder.
TypeBuilder define_type(const std::wstring& full_name, TypeKind kind,
                        Primitive primitive = Primitive::None);

// How deep array types may nest ("T[][]" is two deep). Each level is a type of its own with a
// name as long as all levels together: a name with thousands of levels would cost gigabytes.
constexpr std::size_t kDeepestArrayNesting = 32;

// The number of "[]" at the end of a type name.
std::size_t array_nesting(const std::wstring& name);

// The type by name: the full name, then "System." and "System.Windows.Forms." in front of it,
// without regard to case; "T[]" is the array of T. Null when unknown, and for arrays nested
// deeper than kDeepestArrayNesting. The lookup scripts make: a Windows Forms name first has the
// controls provided (FormsProvider.h).
const Type* find_type(const std::wstring& name);

// The type by exact full name; raises std::logic_error when it was never registered (a
// registration fault, not a script error).
const Type& type_named(const std::wstring& full_name);

// The type of a value as .NET sees it (System.Int32 for an Int32, the object's type, ...);
// null for the null value.
const Type* type_of(const NetValue& v);

// The value a new array element or an unset field of type `t` holds.
NetValue default_value(const Type* t);

std::wstring fold(const std::wstring& s);

}  // namespace dotnet
