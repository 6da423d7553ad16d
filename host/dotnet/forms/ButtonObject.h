// System.Windows.Forms.Button over a Qt push button: its click, by the mouse or the keyboard,
// raises Click.
#pragma once

#include <QPushButton>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class ButtonObject : public ControlObject {
public:
    ButtonObject();
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    bool raises_click_on_mouse() const override { return false; }
    // Button.PerformClick: clicks as a person would, so Click is raised the same way.
    void perform_click();
};

}  // namespace dotnet::forms
