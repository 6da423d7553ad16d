#include "host/dotnet/UiColors.h"

#include <cstdint>

#include "host/dotnet/NetType.h"
#include "standin/InterfaceColors.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

ValueMetaClass class_tag_Interface(L"Interface");

namespace {

// A channel of 0..255 as a 0..1 float. Scripts turn these into .NET colours with
// `(c.x * 255) as integer`, which truncates: value / 255 in single precision gives every channel
// back exactly that way, where a rounded decimal (0.168627 for 43) would give the next darker one
// and a list would not match the widgets around it.
float Channel(std::uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

Value* get_color_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getColor", 1, count_positional_args(args, count));
    if (!is_name(args[0])) {
        throw RuntimeError(L"colorMan.getColor needs a colour name such as #window, got: ",
                           args[0]);
    }
    InterfaceColor c;
    if (!FindInterfaceColor(static_cast<String*>(args[0])->text, c)) {
        throw RuntimeError(L"colorMan.getColor: no interface colour named ", args[0]);
    }
    return make_point3(Channel(c.r), Channel(c.g), Channel(c.b));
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

Value* make_color_manager() {
    return new ColorManager();
}

}  // namespace dotnet
