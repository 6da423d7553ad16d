#include "host/dotnet/forms/ButtonObject.h"

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

ButtonObject::ButtonObject()
    : ControlObject(type_named(L"System.Windows.Forms.Button"), new QPushButton) {
    widget()->resize(75, 23);
    QObject::connect(button(), &QPushButton::clicked, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"Click", make_event_args());
        }
    });
    watch_control_input(*this);
}

std::wstring ButtonObject::text() const {
    return button()->text().toStdWString();
}

void ButtonObject::set_text(const std::wstring& t) {
    button()->setText(QString::fromStdWString(t));
}

void ButtonObject::perform_click() {
    button()->click();
}

}  // namespace dotnet::forms
