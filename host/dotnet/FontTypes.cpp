// System.Drawing.Font with its FontStyle, and System.Drawing.ContentAlignment. A font here only
// describes itself to scripts (name, size, style); controls keep it without rendering with it.
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

const wchar_t* kFont = L"System.Drawing.Font";
const wchar_t* kStyle = L"System.Drawing.FontStyle";

enum FontStyle : std::int64_t {
    kRegular = 0,
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kStrikeout = 8
};

// A size as .NET prints a Single: no trailing zeros.
std::wstring format_number(float v) {
    std::wstring s = std::to_wstring(v);
    s.erase(s.find_last_not_of(L'0') + 1);
    if (!s.empty() && s.back() == L'.') {
        s.pop_back();
    }
    return s;
}

class FontObject : public Object {
public:
    FontObject(std::wstring family, float em_size, std::int64_t font_style)
        : Object(type_named(kFont)), name(std::move(family)), size(em_size), style(font_style) {}
    std::wstring name;
    float size;
    std::int64_t style;

    bool equals(const NetValue& other) const override {
        const auto* o = dynamic_cast<const FontObject*>(object_of(other).get());
        return o && o->name == name && o->size == size && o->style == style;
    }
    std::wstring to_string() const override {
        return L"[Font: Name=" + name + L", Size=" + format_number(size) +
               L", Units=3, GdiCharSet=1, GdiVerticalFont=False]";
    }
};

const FontObject& font(Object* self) {
    return self_as<FontObject>(self, kFont);
}

// .NET refuses sizes that are not positive and finite.
float em_size(const NetValue& v) {
    const double s = number_of(v);
    if (!(s > 0.0) || s > 3.4e38) {
        throw NetException{L"Value of '" + format_number(static_cast<float>(s)) +
                           L"' is not valid for 'emSize'. 'emSize' should be greater than 0 and "
                           L"less than or equal to System.Single.MaxValue."};
    }
    return static_cast<float>(s);
}

ObjectRef make_font(const std::wstring& family, const NetValue& size, std::int64_t style) {
    return std::make_shared<FontObject>(family, em_size(size), style);
}

NetValue style_flag(Object* s, std::int64_t flag) {
    return (font(s).style & flag) != 0;
}

void define_font() {
    const wchar_t* S = L"System.String";
    const wchar_t* F = L"System.Single";
    define_type(kFont, TypeKind::Class)
        .constructor({S, F},
                     [](const std::vector<NetValue>& a) -> ObjectRef {
                         return make_font(string_of(a[0]), a[1], kRegular);
                     })
        .constructor({S, F, kStyle},
                     [](const std::vector<NetValue>& a) -> ObjectRef {
                         return make_font(string_of(a[0]), a[1], enum_of(a[2]));
                     })
        // new Font(prototype, style): the same family and size in another style.
        .constructor({kFont, kStyle},
                     [](const std::vector<NetValue>& a) -> ObjectRef {
                         const ObjectRef proto = object_of(a[0]);
                         const FontObject& p = font(proto.get());
                         return std::make_shared<FontObject>(p.name, p.size, enum_of(a[1]));
                     })
        .property(L"Name", S, [](Object* s) -> NetValue { return font(s).name; })
        .property(L"FontFamily", S, [](Object* s) -> NetValue { return font(s).name; })
        .property(L"Size", F, [](Object* s) -> NetValue { return font(s).size; })
        .property(L"SizeInPoints", F, [](Object* s) -> NetValue { return font(s).size; })
        .property(L"Style", kStyle,
                  [](Object* s) -> NetValue { return enum_value(kStyle, font(s).style); })
        .property(L"Bold", L"System.Boolean", [](Object* s) { return style_flag(s, kBold); })
        .property(L"Italic", L"System.Boolean", [](Object* s) { return style_flag(s, kItalic); })
        .property(L"Underline", L"System.Boolean",
                  [](Object* s) { return style_flag(s, kUnderline); })
        .property(L"Strikeout", L"System.Boolean",
                  [](Object* s) { return style_flag(s, kStrikeout); });
}

}  // namespace

void define_font_types() {
    define_type(kStyle, TypeKind::Enum)
        .enum_member(L"Regular", kRegular)
        .enum_member(L"Bold", kBold)
        .enum_member(L"Italic", kItalic)
        .enum_member(L"Underline", kUnderline)
        .enum_member(L"Strikeout", kStrikeout)
        .flags();
    TypeBuilder align = define_type(L"System.Drawing.ContentAlignment", TypeKind::Enum);
    const wchar_t* rows[] = {L"Top", L"Middle", L"Bottom"};
    const wchar_t* columns[] = {L"Left", L"Center", L"Right"};
    // One bit per cell, row by row, with a gap of one bit after each row: TopLeft 1 ...
    // MiddleLeft 16 ... BottomRight 1024.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            align.enum_member(std::wstring(rows[r]) + columns[c], std::int64_t{1} << (r * 4 + c));
        }
    }
    define_font();
}

ObjectRef default_font() {
    return std::make_shared<FontObject>(L"Microsoft Sans Serif", 8.25f, kRegular);
}

}  // namespace dotnet
