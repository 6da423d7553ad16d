#include "UiColors.h"

#include <map>

#include "NetType.h"

namespace dotnet {

ValueMetaClass class_tag_Point3(L"Point3");
ValueMetaClass class_tag_Interface(L"Interface");

namespace {

std::map<std::wstring, UiColor>& colors() {
    static std::map<std::wstring, UiColor> table = {
        {L"background", {0.266667f, 0.266667f, 0.266667f}},
        {L"text", {0.862745f, 0.862745f, 0.862745f}},
        {L"window", {0.168627f, 0.168627f, 0.168627f}},
        {L"windowtext", {0.862745f, 0.862745f, 0.862745f}},
        {L"itemhilight", {0.337255f, 0.517647f, 0.803922f}},
    };
    return table;
}

float* component(Point3Value* p, Value* name) {
    const std::wstring n = fold(static_cast<String*>(name)->text);
    if (n == L"x") {
        return &p->x;
    }
    if (n == L"y") {
        return &p->y;
    }
    if (n == L"z") {
        return &p->z;
    }
    return nullptr;
}

Value* get_color_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getColor", 1, count_positional_args(args, count));
    if (!is_name(args[0])) {
        throw RuntimeError(L"colorMan.getColor needs a colour name such as #window, got: ",
                           args[0]);
    }
    UiColor c{};
    if (!find_ui_color(static_cast<String*>(args[0])->text, c)) {
        throw RuntimeError(L"colorMan.getColor: no interface colour named ", args[0]);
    }
    return new Point3Value(c.r, c.g, c.b);
}

class ColorManager : public HostValue {
public:
    ColorManager() : HostValue(&class_tag_Interface) {}
    Value* get_property(Value* name) override {
        static Value* get_color = [] {
            auto* p = new ::Primitive(L"getColor", get_color_cf);
            p->make_heap_static();
            return p;
        }();
        return fold(static_cast<String*>(name)->text) == L"getcolor" ? get_color : nullptr;
    }
    void sprin1(CharStream* s) override { s->puts(L"<Interface:colorMan>"); }
};

}  // namespace

void set_ui_color(const std::wstring& name, UiColor c) {
    colors()[fold(name)] = c;
}

bool find_ui_color(const std::wstring& name, UiColor& out) {
    const auto it = colors().find(fold(name));
    if (it == colors().end()) {
        return false;
    }
    out = it->second;
    return true;
}

Point3Value::Point3Value(float px, float py, float pz)
    : HostValue(&class_tag_Point3), x(px), y(py), z(pz) {}

Value* Point3Value::get_property(Value* name) {
    float* c = component(this, name);
    return c ? Float::intern(*c) : nullptr;
}

Value* Point3Value::set_property(Value* name, Value* v) {
    float* c = component(this, name);
    if (!c) {
        return nullptr;
    }
    if (!is_number(v)) {
        throw RuntimeError(L"Unable to convert: ", v);
    }
    *c = v->to_float();
    return v;
}

void Point3Value::sprin1(CharStream* s) {
    s->puts(L"[");
    Float::intern(x)->sprin1(s);
    s->puts(L",");
    Float::intern(y)->sprin1(s);
    s->puts(L",");
    Float::intern(z)->sprin1(s);
    s->puts(L"]");
}

Value* make_color_manager() {
    return new ColorManager();
}

}  // namespace dotnet
