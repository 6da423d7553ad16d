// System.Reflection's BindingFlags, and Type.GetProperty with the PropertyInfo it finds, over
// the members the bridge registers. Tools reach this way for members that .NET keeps out of
// view (a list's DoubleBuffered); every registered member answers whether it is asked for as
// public or not.
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

const wchar_t* kFlags = L"System.Reflection.BindingFlags";
const wchar_t* kInfo = L"System.Reflection.PropertyInfo";
constexpr std::int64_t kInstance = 4;
constexpr std::int64_t kStatic = 8;
constexpr std::int64_t kPublic = 16;

class PropertyInfoObject : public Object {
public:
    explicit PropertyInfoObject(const PropertyInfo& p) : Object(type_named(kInfo)), info(&p) {}
    const PropertyInfo* info;
    std::wstring to_string() const override { return info->type.full_name() + L" " + info->name; }
};

const PropertyInfo& property(Object* o) {
    return *self_as<PropertyInfoObject>(o, kInfo).info;
}

// The type a System.Type object describes: its ToString is the type's full name.
const Type& described(Object* type_object) {
    return type_named(type_object->to_string());
}

NetValue find_property(Object* type_object, const std::wstring& name, std::int64_t flags) {
    const Type& t = described(type_object);
    const PropertyInfo* p = nullptr;
    if ((flags & kInstance) != 0) {
        p = t.find_property(name, false);
    }
    if (p == nullptr && (flags & kStatic) != 0) {
        p = t.find_property(name, true);
    }
    if (p == nullptr) {
        return ObjectRef();
    }
    return std::static_pointer_cast<Object>(std::make_shared<PropertyInfoObject>(*p));
}

// The object a member is read or set on: null for a static one, else one of its type.
Object* target(const PropertyInfo& p, const NetValue& obj) {
    if (p.is_static) {
        return nullptr;
    }
    if (is_null(obj)) {
        throw NetException{L"Non-static property requires a target."};
    }
    return object_of(obj).get();
}

}  // namespace

void define_reflection_types() {
    define_type(kFlags, TypeKind::Enum)
        .enum_member(L"Default", 0)
        .enum_member(L"IgnoreCase", 1)
        .enum_member(L"DeclaredOnly", 2)
        .enum_member(L"Instance", kInstance)
        .enum_member(L"Static", kStatic)
        .enum_member(L"Public", kPublic)
        .enum_member(L"NonPublic", 32)
        .enum_member(L"FlattenHierarchy", 64)
        .enum_member(L"InvokeMethod", 256)
        .enum_member(L"CreateInstance", 512)
        .enum_member(L"GetField", 1024)
        .enum_member(L"SetField", 2048)
        .enum_member(L"GetProperty", 4096)
        .enum_member(L"SetProperty", 8192)
        .flags();
    const wchar_t* O = L"System.Object";
    using Args = const std::vector<NetValue>&;
    define_type(kInfo, TypeKind::Class)
        .property(L"Name", L"System.String", [](Object* s) -> NetValue { return property(s).name; })
        .property(L"CanWrite", L"System.Boolean",
                  [](Object* s) -> NetValue { return static_cast<bool>(property(s).set); })
        .property(L"PropertyType", L"System.Type",
                  [](Object* s) -> NetValue { return type_object(*property(s).type.get()); })
        .method(L"GetValue", {O}, O,
                [](Object* s, Args a) {
                    const PropertyInfo& p = property(s);
                    return p.get(target(p, a[0]));
                })
        .method(L"GetValue", {O, L"System.Object[]"}, O,
                [](Object* s, Args a) {
                    const PropertyInfo& p = property(s);
                    return p.get(target(p, a[0]));
                })
        .method(L"SetValue", {O, O}, L"System.Void", [](Object* s, Args a) -> NetValue {
            const PropertyInfo& p = property(s);
            if (!p.set) {
                throw NetException{L"Property set method not found."};
            }
            p.set(target(p, a[0]), a[1]);
            return std::monostate{};
        });
    // GetProperty(name): the public instance or static property of that name.
    define_type(L"System.Type", TypeKind::Class)
        .method(L"GetProperty", {L"System.String"}, kInfo,
                [](Object* s, Args a) {
                    return find_property(s, string_of(a[0]), kInstance | kStatic | kPublic);
                })
        .method(L"GetProperty", {L"System.String", kFlags}, kInfo,
                [](Object* s, Args a) { return find_property(s, string_of(a[0]), enum_of(a[1])); });
}

}  // namespace dotnet
