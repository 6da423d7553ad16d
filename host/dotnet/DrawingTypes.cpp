// System.Drawing's small value types: Point, Size, Rectangle and Color.
#include <array>

#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

class ColorObject : public Object {
public:
    ColorObject(Argb c, std::wstring known_name)
        : Object(type_named(L"System.Drawing.Color")), argb(c), name(std::move(known_name)) {}
    Argb argb;
    std::wstring name;  // a named colour's name ("Red"), empty for one made from channels

    bool equals(const NetValue& other) const override {
        const auto* o = dynamic_cast<const ColorObject*>(object_of(other).get());
        return o && o->name == name && o->argb.a == argb.a && o->argb.r == argb.r &&
               o->argb.g == argb.g && o->argb.b == argb.b;
    }
    std::wstring to_string() const override {
        if (!name.empty()) {
            return L"Color [" + name + L"]";
        }
        return L"Color [A=" + std::to_wstring(argb.a) + L", R=" + std::to_wstring(argb.r) +
               L", G=" + std::to_wstring(argb.g) + L", B=" + std::to_wstring(argb.b) + L"]";
    }
};

const ColorObject& color(Object* self) {
    return self_as<ColorObject>(self, L"System.Drawing.Color");
}

// .NET's check of one channel passed to FromArgb.
int channel(const NetValue& v, const wchar_t* what) {
    const std::int32_t c = int_of(v);
    if (c < 0 || c > 255) {
        throw NetException{L"Value of '" + std::to_wstring(c) + L"' is not valid for '" + what +
                           L"'. '" + what +
                           L"' should be greater than or equal to 0 and less than or equal to "
                           L"255."};
    }
    return c;
}

NetValue from_argb_int(std::int32_t packed) {
    const auto u = static_cast<std::uint32_t>(packed);
    return make_color(static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 0xFF),
                      static_cast<int>((u >> 8) & 0xFF), static_cast<int>(u & 0xFF));
}

RecordObject& rec(Object* self) {
    return self_as<RecordObject>(self, L"System.ValueType");
}

void define_geometry() {
    define_type(L"System.Drawing.Point", TypeKind::ValueType)
        .constructor({L"System.Int32", L"System.Int32"},
                     [](const std::vector<NetValue>& a) {
                         return make_record(L"System.Drawing.Point", {a[0], a[1]});
                     })
        .property(L"X", L"System.Int32", [](Object* s) { return rec(s).fields[0]; })
        .property(L"Y", L"System.Int32", [](Object* s) { return rec(s).fields[1]; });
    define_type(L"System.Drawing.Size", TypeKind::ValueType)
        .constructor({L"System.Int32", L"System.Int32"},
                     [](const std::vector<NetValue>& a) {
                         return make_record(L"System.Drawing.Size", {a[0], a[1]});
                     })
        .property(L"Width", L"System.Int32", [](Object* s) { return rec(s).fields[0]; })
        .property(L"Height", L"System.Int32", [](Object* s) { return rec(s).fields[1]; });
    // Rectangle: X, Y, Width, Height; Left/Top/Right/Bottom derived.
    auto at = [](Object* s, std::size_t i) { return int_of(rec(s).fields[i]); };
    define_type(L"System.Drawing.Rectangle", TypeKind::ValueType)
        .constructor({L"System.Int32", L"System.Int32", L"System.Int32", L"System.Int32"},
                     [](const std::vector<NetValue>& a) {
                         return make_record(L"System.Drawing.Rectangle", {a[0], a[1], a[2], a[3]});
                     })
        .property(L"X", L"System.Int32", [](Object* s) { return rec(s).fields[0]; })
        .property(L"Y", L"System.Int32", [](Object* s) { return rec(s).fields[1]; })
        .property(L"Width", L"System.Int32", [](Object* s) { return rec(s).fields[2]; })
        .property(L"Height", L"System.Int32", [](Object* s) { return rec(s).fields[3]; })
        .property(L"Left", L"System.Int32", [](Object* s) { return rec(s).fields[0]; })
        .property(L"Top", L"System.Int32", [](Object* s) { return rec(s).fields[1]; })
        .property(L"Right", L"System.Int32",
                  [at](Object* s) -> NetValue { return at(s, 0) + at(s, 2); })
        .property(L"Bottom", L"System.Int32",
                  [at](Object* s) -> NetValue { return at(s, 1) + at(s, 3); })
        .property(
            L"Location", L"System.Drawing.Point",
            [](Object* s) -> NetValue {
                return make_record(L"System.Drawing.Point", {rec(s).fields[0], rec(s).fields[1]});
            })
        .property(L"Size", L"System.Drawing.Size", [](Object* s) -> NetValue {
            return make_record(L"System.Drawing.Size", {rec(s).fields[2], rec(s).fields[3]});
        });
}

void define_color() {
    const wchar_t* I = L"System.Int32";
    TypeBuilder b = define_type(L"System.Drawing.Color", TypeKind::ValueType);
    b.static_method(
         L"FromArgb", {I}, L"System.Drawing.Color",
         [](Object*, const std::vector<NetValue>& a) { return from_argb_int(int_of(a[0])); })
        .static_method(L"FromArgb", {I, I, I}, L"System.Drawing.Color",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return make_color(255, channel(a[0], L"red"), channel(a[1], L"green"),
                                             channel(a[2], L"blue"));
                       })
        .static_method(L"FromArgb", {I, I, I, I}, L"System.Drawing.Color",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return make_color(channel(a[0], L"alpha"), channel(a[1], L"red"),
                                             channel(a[2], L"green"), channel(a[3], L"blue"));
                       })
        .static_method(L"FromArgb", {I, L"System.Drawing.Color"}, L"System.Drawing.Color",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           const Argb base = color_channels(object_of(a[1]).get());
                           return make_color(channel(a[0], L"alpha"), base.r, base.g, base.b);
                       })
        .property(L"A", I, [](Object* s) -> NetValue { return color(s).argb.a; })
        .property(L"R", I, [](Object* s) -> NetValue { return color(s).argb.r; })
        .property(L"G", I, [](Object* s) -> NetValue { return color(s).argb.g; })
        .property(L"B", I, [](Object* s) -> NetValue { return color(s).argb.b; })
        .property(L"Name", L"System.String",
                  [](Object* s) -> NetValue {
                      const ColorObject& c = color(s);
                      if (!c.name.empty()) {
                          return c.name;
                      }
                      wchar_t hex[9];
                      std::swprintf(hex, 9, L"%02x%02x%02x%02x", c.argb.a, c.argb.r, c.argb.g,
                                    c.argb.b);
                      return std::wstring(hex);
                  })
        .method(L"ToArgb", {}, I, [](Object* s, const std::vector<NetValue>&) -> NetValue {
            const Argb c = color(s).argb;
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
                static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b));
        });
    struct Named {
        const wchar_t* name;
        Argb argb;
    };
    static const std::array<Named, 11> named = {{
        {L"Transparent", {0, 255, 255, 255}},
        {L"Black", {255, 0, 0, 0}},
        {L"White", {255, 255, 255, 255}},
        {L"Red", {255, 255, 0, 0}},
        {L"Green", {255, 0, 128, 0}},
        {L"Blue", {255, 0, 0, 255}},
        {L"Yellow", {255, 255, 255, 0}},
        {L"Gray", {255, 128, 128, 128}},
        {L"DarkGray", {255, 169, 169, 169}},
        {L"LightGray", {255, 211, 211, 211}},
        {L"Orange", {255, 255, 165, 0}},
    }};
    for (const Named& n : named) {
        b.static_property(n.name, L"System.Drawing.Color", [n](Object*) -> NetValue {
            return std::static_pointer_cast<Object>(std::make_shared<ColorObject>(n.argb, n.name));
        });
    }
}

}  // namespace

void define_drawing_types() {
    define_geometry();
    define_color();
}

ObjectRef make_color(int a, int r, int g, int b) {
    return std::make_shared<ColorObject>(Argb{a, r, g, b}, L"");
}

Argb color_channels(const Object* c) {
    const auto* o = dynamic_cast<const ColorObject*>(c);
    if (!o) {
        throw NetException{L"Unable to cast object to type 'System.Drawing.Color'."};
    }
    return o->argb;
}

}  // namespace dotnet
