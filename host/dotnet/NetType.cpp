#include "host/dotnet/NetType.h"

#include <cwctype>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/FormsProvider.h"
#include "host/dotnet/NetObject.h"
#include "host/text/CaseFold.h"

namespace dotnet {

std::wstring fold(const std::wstring& s) {
    return case_fold::fold_case(s);
}

namespace {

unsigned& generation() {
    static unsigned count = 0;
    return count;
}

// Types by folded full name. Types are never removed: member tables hand out pointers.
std::unordered_map<std::wstring, std::unique_ptr<Type>>& registry() {
    static std::unordered_map<std::wstring, std::unique_ptr<Type>> types;
    return types;
}

const Type* lookup(const std::wstring& folded) {
    const auto it = registry().find(folded);
    return it == registry().end() ? nullptr : it->second.get();
}

const Type* array_of(const Type& element);

const Type* resolve_uncached(const std::wstring& name, bool through_forms);

// `through_forms`: also try "System.Windows.Forms." in front. Scripts name the same few types
// over and over (a list item per row): a name found once is remembered as it was spelled. A
// name not found is not, since its type may be defined later.
const Type* resolve(const std::wstring& name, bool through_forms = true) {
    static std::unordered_map<std::wstring, const Type*> found[2];
    auto& known = found[through_forms ? 1 : 0];
    const auto it = known.find(name);
    if (it != known.end()) {
        return it->second;
    }
    const Type* t = resolve_uncached(name, through_forms);
    if (t != nullptr) {
        known.emplace(name, t);
    }
    return t;
}

const Type* resolve_uncached(const std::wstring& name, bool through_forms) {
    const std::size_t nesting = array_nesting(name);
    if (nesting > kDeepestArrayNesting) {
        return nullptr;
    }
    const std::wstring element = name.substr(0, name.size() - 2 * nesting);
    const Type* t = nullptr;
    const std::wstring folded = fold(element);
    static const wchar_t* const prefixes[] = {L"", L"system.", L"system.windows.forms."};
    for (std::size_t i = 0; i < (through_forms ? 3U : 2U); ++i) {
        if ((t = lookup(prefixes[i] + folded)) != nullptr) {
            break;
        }
    }
    for (std::size_t i = 0; i < nesting && t; ++i) {
        t = array_of(*t);
    }
    return t;
}

// "T[]": made on first use, with the members every .NET array has (see SystemTypes.cpp).
const Type* array_of(const Type& element) {
    const std::wstring full = element.full_name() + L"[]";
    if (const Type* known = lookup(fold(full))) {
        return known;
    }
    TypeBuilder b = define_type(full, TypeKind::Array);
    define_array_members(b, element);
    return b.get();
}

}  // namespace

const Type* TypeRef::get() const {
    if (!resolved && !name.empty()) {
        resolved = resolve(name);
        if (!resolved) {
            throw std::logic_error("a .NET member refers to an unregistered type");
        }
    }
    return resolved;
}

Type::Type(std::wstring full_name, TypeKind kind, Primitive primitive)
    : name(std::move(full_name)), type_kind(kind), primitive_kind(primitive) {}

std::wstring Type::short_name() const {
    const std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(dot + 1);
}

bool Type::is_assignable_from(const Type* other) const {
    if (primitive_kind == Primitive::Object) {
        return true;
    }
    for (const Type* t = other; t; t = t->base()) {
        if (t == this) {
            return true;
        }
    }
    return false;
}

#define KALEIDRA_FIND_MEMBER(table)                \
    for (const Type* t = this; t; t = t->base()) { \
        const auto it = t->table.find(folded);     \
        if (it != t->table.end()) {                \
            return &it->second;                    \
        }                                          \
    }                                              \
    return nullptr

const PropertyInfo* Type::find_property(const std::wstring& member, bool is_static) const {
    return find_folded_property(fold(member), is_static);
}

const PropertyInfo* Type::find_folded_property(const std::wstring& folded, bool is_static) const {
    if (is_static) {
        KALEIDRA_FIND_MEMBER(static_properties);
    }
    KALEIDRA_FIND_MEMBER(properties);
}

const MethodInfo* Type::find_method(const std::wstring& member, bool is_static) const {
    return find_folded_method(fold(member), is_static);
}

const MethodInfo* Type::find_folded_method(const std::wstring& folded, bool is_static) const {
    if (is_static) {
        KALEIDRA_FIND_MEMBER(static_methods);
    }
    KALEIDRA_FIND_MEMBER(methods);
}

const std::vector<const Overload*>& Type::overloads_of(const MethodInfo& method) const {
    GatheredOverloads& g = gathered[&method];
    if (g.generation != registration_generation() || g.overloads.empty()) {
        g.generation = registration_generation();
        g.overloads = overloads(method.name, method.is_static);
    }
    return g.overloads;
}

std::vector<const Overload*> Type::overloads(const std::wstring& member, bool is_static) const {
    const std::wstring folded = fold(member);
    std::vector<const Overload*> out;
    for (const Type* t = this; t; t = t->base()) {
        const auto& table = is_static ? t->static_methods : t->methods;
        const auto it = table.find(folded);
        if (it != table.end()) {
            for (const Overload& o : it->second.overloads) {
                out.push_back(&o);
            }
        }
    }
    return out;
}

const EventInfo* Type::find_event(const std::wstring& member) const {
    const std::wstring folded = fold(member);
    KALEIDRA_FIND_MEMBER(events);
}

const IndexerInfo* Type::find_folded_indexer(const std::wstring& folded) const {
    KALEIDRA_FIND_MEMBER(indexers);
}

#undef KALEIDRA_FIND_MEMBER

const EnumMember* Type::find_enum_member(const std::wstring& member) const {
    const std::wstring folded = fold(member);
    for (const EnumMember& m : enum_list) {
        if (fold(m.name) == folded) {
            return &m;
        }
    }
    return nullptr;
}

const EnumMember* Type::find_enum_value(std::int64_t value) const {
    for (const EnumMember& m : enum_list) {
        if (m.value == value) {
            return &m;
        }
    }
    return nullptr;
}

void Type::each_property(const std::function<void(const PropertyInfo&)>& fn) const {
    for (const Type* t = this; t; t = t->base()) {
        for (const auto& entry : t->static_properties) {
            fn(entry.second);
        }
        for (const auto& entry : t->properties) {
            fn(entry.second);
        }
    }
}

void Type::each_method(const std::function<void(const MethodInfo&)>& fn) const {
    for (const Type* t = this; t; t = t->base()) {
        for (const auto& entry : t->static_methods) {
            fn(entry.second);
        }
        for (const auto& entry : t->methods) {
            fn(entry.second);
        }
    }
}

void Type::each_event(const std::function<void(const EventInfo&)>& fn) const {
    for (const Type* t = this; t; t = t->base()) {
        for (const auto& entry : t->events) {
            fn(entry.second);
        }
    }
}

std::wstring Type::enum_text(std::int64_t value) const {
    if (const EnumMember* exact = find_enum_value(value)) {
        return exact->name;
    }
    if (flags_enum && value != 0) {
        // Largest members first, as .NET lists a combination.
        std::wstring text;
        std::int64_t rest = value;
        for (auto it = enum_list.rbegin(); it != enum_list.rend(); ++it) {
            if (it->value != 0 && (rest & it->value) == it->value) {
                text = text.empty() ? it->name : it->name + L", " + text;
                rest &= ~it->value;
            }
        }
        if (rest == 0) {
            return text;
        }
    }
    return std::to_wstring(value);
}

TypeBuilder& TypeBuilder::inherits(TypeRef base) {
    ++generation();
    type->base_type = std::move(base);
    return *this;
}

TypeBuilder& TypeBuilder::constructor(std::vector<TypeRef> params, Constructor make) {
    ++generation();
    type->ctors.push_back(ConstructorInfo{std::move(params), std::move(make)});
    return *this;
}

TypeBuilder& TypeBuilder::property(const std::wstring& name, TypeRef t, Getter get, Setter set) {
    ++generation();
    type->properties[fold(name)] =
        PropertyInfo{name, std::move(t), std::move(get), std::move(set), false};
    return *this;
}

TypeBuilder& TypeBuilder::static_property(const std::wstring& name, TypeRef t, Getter get,
                                          Setter set) {
    ++generation();
    type->static_properties[fold(name)] =
        PropertyInfo{name, std::move(t), std::move(get), std::move(set), true};
    return *this;
}

TypeBuilder& TypeBuilder::method(const std::wstring& name, std::vector<TypeRef> params,
                                 TypeRef result, Invoker invoke) {
    ++generation();
    MethodInfo& m = type->methods[fold(name)];
    m.name = name;
    m.overloads.push_back(Overload{std::move(params), std::move(result), std::move(invoke)});
    return *this;
}

TypeBuilder& TypeBuilder::static_method(const std::wstring& name, std::vector<TypeRef> params,
                                        TypeRef result, Invoker invoke) {
    ++generation();
    MethodInfo& m = type->static_methods[fold(name)];
    m.name = name;
    m.is_static = true;
    m.overloads.push_back(Overload{std::move(params), std::move(result), std::move(invoke)});
    return *this;
}

TypeBuilder& TypeBuilder::event(const std::wstring& name, TypeRef args_type) {
    ++generation();
    type->events[fold(name)] = EventInfo{name, std::move(args_type)};
    return *this;
}

TypeBuilder& TypeBuilder::indexer(const std::wstring& name, TypeRef index_type,
                                  TypeRef element_type, IndexGetter get, IndexSetter set) {
    ++generation();
    type->indexers[fold(name)] = IndexerInfo{name, std::move(index_type), std::move(element_type),
                                             std::move(get), std::move(set)};
    return *this;
}

TypeBuilder& TypeBuilder::enum_member(const std::wstring& name, std::int64_t value) {
    ++generation();
    type->enum_list.push_back(EnumMember{name, value});
    return *this;
}

TypeBuilder& TypeBuilder::flags() {
    ++generation();
    type->flags_enum = true;
    return *this;
}

TypeBuilder& TypeBuilder::element(TypeRef element_type) {
    ++generation();
    type->element_type = std::move(element_type);
    return *this;
}

TypeBuilder define_type(const std::wstring& full_name, TypeKind kind, Primitive primitive) {
    auto& slot = registry()[fold(full_name)];
    if (!slot) {
        ++generation();
        slot = std::make_unique<Type>(full_name, kind, primitive);
        if (full_name != L"System.Object") {
            TypeBuilder(slot.get())
                .inherits(kind == TypeKind::Enum    ? L"System.Enum"
                          : kind == TypeKind::Array ? L"System.Array"
                                                    : L"System.Object");
        }
    }
    return TypeBuilder(slot.get());
}

unsigned registration_generation() {
    return generation();
}

std::size_t array_nesting(const std::wstring& name) {
    std::size_t nesting = 0;
    for (std::size_t end = name.size(); end >= 2 && name[end - 2] == L'[' && name[end - 1] == L']';
         end -= 2) {
        ++nesting;
    }
    return nesting;
}

const Type* find_type(const std::wstring& name) {
    if (!forms_provided()) {
        provide_forms_for(name, resolve(name, false) != nullptr);
    }
    return resolve(name);
}

const Type& type_named(const std::wstring& full_name) {
    const Type* t = resolve(full_name);
    if (!t) {
        throw std::logic_error("an unregistered .NET type was asked for by name");
    }
    return *t;
}

const Type* type_of(const NetValue& v) {
    // Every argument converted asks this: the primitive types are looked up once (types are
    // never removed).
    struct Visitor {
        const Type* operator()(std::monostate) const { return nullptr; }
        const Type* operator()(bool) const {
            static const Type* const t = &type_named(L"System.Boolean");
            return t;
        }
        const Type* operator()(std::int32_t) const {
            static const Type* const t = &type_named(L"System.Int32");
            return t;
        }
        const Type* operator()(std::int64_t) const {
            static const Type* const t = &type_named(L"System.Int64");
            return t;
        }
        const Type* operator()(float) const {
            static const Type* const t = &type_named(L"System.Single");
            return t;
        }
        const Type* operator()(double) const {
            static const Type* const t = &type_named(L"System.Double");
            return t;
        }
        const Type* operator()(Decimal) const {
            static const Type* const t = &type_named(L"System.Decimal");
            return t;
        }
        const Type* operator()(const std::wstring&) const {
            static const Type* const t = &type_named(L"System.String");
            return t;
        }
        const Type* operator()(const EnumValue& e) const { return e.type; }
        const Type* operator()(const ObjectRef& o) const { return o ? &o->type() : nullptr; }
    };
    return std::visit(Visitor{}, v);
}

NetValue default_value(const Type* t) {
    if (t->is_enum()) {
        return EnumValue{t, 0};
    }
    switch (t->primitive()) {
        case Primitive::Boolean:
            return false;
        case Primitive::Int32:
            return std::int32_t{0};
        case Primitive::Int64:
            return std::int64_t{0};
        case Primitive::Single:
            return 0.0f;
        case Primitive::Double:
            return 0.0;
        case Primitive::Decimal:
            return Decimal{0.0};
        default:
            return std::monostate{};
    }
}

std::int32_t int_of(const NetValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        return *i;
    }
    return static_cast<std::int32_t>(number_of(v));
}

double number_of(const NetValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        return *i;
    }
    if (const auto* l = std::get_if<std::int64_t>(&v)) {
        return static_cast<double>(*l);
    }
    if (const auto* f = std::get_if<float>(&v)) {
        return *f;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const auto* m = std::get_if<Decimal>(&v)) {
        return m->value;
    }
    if (const auto* e = std::get_if<EnumValue>(&v)) {
        return static_cast<double>(e->value);
    }
    throw NetException{L"Specified cast is not valid."};
}

bool bool_of(const NetValue& v) {
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b;
    }
    throw NetException{L"Specified cast is not valid."};
}

const std::wstring& string_of(const NetValue& v) {
    static const std::wstring empty;
    if (const auto* s = std::get_if<std::wstring>(&v)) {
        return *s;
    }
    if (is_null(v)) {
        return empty;
    }
    throw NetException{L"Specified cast is not valid."};
}

std::int64_t enum_of(const NetValue& v) {
    if (const auto* e = std::get_if<EnumValue>(&v)) {
        return e->value;
    }
    return static_cast<std::int64_t>(number_of(v));
}

const ObjectRef& object_of(const NetValue& v) {
    static const ObjectRef none;
    if (const auto* o = std::get_if<ObjectRef>(&v)) {
        return *o;
    }
    return none;
}

}  // namespace dotnet
