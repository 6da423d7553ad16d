// System.Windows.Forms.Button: a Qt push button whose click (mouse or keyboard) raises Click.
#include <QPushButton>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

class ButtonObject : public ControlObject {
public:
    ButtonObject() : ControlObject(type_named(L"System.Windows.Forms.Button"), new QPushButton) {
        widget()->resize(75, 23);
        QObject::connect(button(), &QPushButton::clicked, qt_guard(), [this] {
            if (!is_disposed()) {
                raise_event(*this, L"Click", make_event_args());
            }
        });
        watch_input();
    }
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
    std::wstring text() const override { return button()->text().toStdWString(); }
    void set_text(const std::wstring& t) override { button()->setText(QString::fromStdWString(t)); }
    bool raises_click_on_mouse() const override { return false; }
};

}  // namespace

void define_button_type() {
    define_type(L"System.Windows.Forms.Button", TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({},
                     [](const std::vector<NetValue>&) -> ObjectRef {
                         return std::make_shared<ButtonObject>();
                     })
        .method(L"PerformClick", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) -> NetValue {
                    static_cast<ButtonObject&>(control(s)).button()->click();
                    return std::monostate{};
                });
}

}  // namespace dotnet::forms
