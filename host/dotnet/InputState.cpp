#include "host/dotnet/InputState.h"

#include "host/dotnet/NetType.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

struct State {
    std::int64_t keys = 0;
    std::int64_t buttons = 0;
    std::function<std::int64_t()> keys_source;
    std::function<std::int64_t()> buttons_source;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void set_modifier_keys(std::int64_t keys) {
    state().keys = keys;
}

std::int64_t modifier_keys() {
    return state().keys | (state().keys_source ? state().keys_source() : 0);
}

std::int64_t mouse_buttons() {
    return state().buttons | (state().buttons_source ? state().buttons_source() : 0);
}

void set_input_state_source(std::function<std::int64_t()> modifier_keys_source,
                            std::function<std::int64_t()> mouse_buttons_source) {
    state().keys_source = std::move(modifier_keys_source);
    state().buttons_source = std::move(mouse_buttons_source);
}

void define_input_state() {
    define_type(L"System.Windows.Forms.Control", TypeKind::Class)
        .inherits(L"System.ComponentModel.Component")
        .static_property(
            L"ModifierKeys", L"System.Windows.Forms.Keys",
            [](Object*) { return enum_value(L"System.Windows.Forms.Keys", modifier_keys()); })
        .static_property(L"MouseButtons", L"System.Windows.Forms.MouseButtons", [](Object*) {
            return enum_value(L"System.Windows.Forms.MouseButtons", mouse_buttons());
        });
}

}  // namespace dotnet
