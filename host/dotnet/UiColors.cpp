#include "host/dotnet/UiColors.h"

#include <map>

#include "host/dotnet/NetType.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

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
    return make_point3(c.r, c.g, c.b);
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

Value* make_color_manager() {
    return new ColorManager();
}

}  // namespace dotnet
