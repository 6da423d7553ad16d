// RadioButton over a Qt radio button (those of one container exclude each other, as in Windows
// Forms), and the controls that show a value between a minimum and a maximum: ProgressBar over
// a Qt progress bar and TrackBar over a Qt slider.
#pragma once

#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class RadioButtonObject : public ControlObject {
public:
    RadioButtonObject();
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    bool raises_click_on_mouse() const override { return false; }
};

class ProgressBarObject : public ControlObject {
public:
    ProgressBarObject();
    QProgressBar* bar() const { return static_cast<QProgressBar*>(widget()); }
    int step = 10;
};

class TrackBarObject : public ControlObject {
public:
    TrackBarObject();
    QSlider* slider() const { return static_cast<QSlider*>(widget()); }

private:
    bool user_moving = false;
};

}  // namespace dotnet::forms
