// System.Windows.Forms.ToolTip: the texts it gives controls show as their widgets' Qt tool
// tips while it is Active. The timing and look members are kept for scripts to read back: Qt's
// tool tips follow the platform's timing.
#include <map>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kToolTip = L"System.Windows.Forms.ToolTip";
const wchar_t* kControl = L"System.Windows.Forms.Control";
const wchar_t* I = L"System.Int32";
const wchar_t* B = L"System.Boolean";
const wchar_t* S = L"System.String";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

class ToolTipObject : public Object {
public:
    ToolTipObject() : Object(type_named(kToolTip)) {}
    struct Tip {
        std::weak_ptr<Object> control;
        std::wstring text;
    };
    std::map<const Object*, Tip> tips;
    bool active = true;
    std::map<std::wstring, NetValue> kept{
        {L"autopopdelay", 5000}, {L"initialdelay", 500}, {L"reshowdelay", 100},
        {L"showalways", false},  {L"isballoon", false},  {L"tooltiptitle", std::wstring()},
        {L"useanimation", true}, {L"usefading", true},
    };

    // Shows the tip of one control as the ToolTip's state says.
    void show(const Tip& tip) const {
        if (const ObjectRef c = tip.control.lock()) {
            if (QWidget* w = control(c.get()).widget()) {
                w->setToolTip(active ? QString::fromStdWString(tip.text) : QString());
            }
        }
    }
    void dispose() override {
        for (auto& [key, tip] : tips) {
            tip.text.clear();
            show(tip);
        }
        tips.clear();
        Object::dispose();
    }
};

ToolTipObject& tool_tip(Object* o) {
    return self_as<ToolTipObject>(o, kToolTip);
}

void kept_property(TypeBuilder& b, const wchar_t* name, const wchar_t* type) {
    const std::wstring key = fold(name);
    b.property(
        name, type, [key](Object* s) { return tool_tip(s).kept.at(key); },
        [key](Object* s, const NetValue& v) { tool_tip(s).kept[key] = v; });
}

}  // namespace

void define_tool_tip_type() {
    TypeBuilder b = define_type(kToolTip, TypeKind::Class);
    b.inherits(L"System.ComponentModel.Component")
        .constructor({}, [](Args) -> ObjectRef { return std::make_shared<ToolTipObject>(); })
        .method(L"SetToolTip", {kControl, S}, V,
                [](Object* s, Args a) -> NetValue {
                    ToolTipObject& t = tool_tip(s);
                    const ObjectRef c = object_of(a[0]);
                    control(c.get());  // refuses anything but a control
                    ToolTipObject::Tip& tip = t.tips[c.get()];
                    tip.control = c;
                    tip.text = is_null(a[1]) ? std::wstring() : string_of(a[1]);
                    t.show(tip);
                    return none();
                })
        .method(L"GetToolTip", {kControl}, S,
                [](Object* s, Args a) -> NetValue {
                    const auto& tips = tool_tip(s).tips;
                    const auto it = tips.find(object_of(a[0]).get());
                    return it != tips.end() && !it->second.control.expired() ? it->second.text
                                                                             : std::wstring();
                })
        .method(L"RemoveAll", {}, V,
                [](Object* s, Args) -> NetValue {
                    ToolTipObject& t = tool_tip(s);
                    for (auto& [key, tip] : t.tips) {
                        tip.text.clear();
                        t.show(tip);
                    }
                    t.tips.clear();
                    return none();
                })
        .property(
            L"Active", B, [](Object* s) -> NetValue { return tool_tip(s).active; },
            [](Object* s, const NetValue& v) {
                ToolTipObject& t = tool_tip(s);
                t.active = bool_of(v);
                for (const auto& [key, tip] : t.tips) {
                    t.show(tip);
                }
            });
    kept_property(b, L"AutoPopDelay", I);
    kept_property(b, L"InitialDelay", I);
    kept_property(b, L"ReshowDelay", I);
    kept_property(b, L"ShowAlways", B);
    kept_property(b, L"IsBalloon", B);
    kept_property(b, L"ToolTipTitle", S);
    kept_property(b, L"UseAnimation", B);
    kept_property(b, L"UseFading", B);
}

}  // namespace dotnet::forms
