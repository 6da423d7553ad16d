#include "host/dotnet/forms/RangeControls.h"

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

RadioButtonObject::RadioButtonObject()
    : ControlObject(type_named(L"System.Windows.Forms.RadioButton"), new QRadioButton) {
    widget()->resize(104, 24);
    QObject::connect(button(), &QRadioButton::toggled, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"CheckedChanged", make_event_args());
        }
    });
    QObject::connect(button(), &QRadioButton::clicked, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"Click", make_event_args());
        }
    });
    watch_control_input(*this);
}

std::wstring RadioButtonObject::text() const {
    return button()->text().toStdWString();
}

void RadioButtonObject::set_text(const std::wstring& t) {
    button()->setText(QString::fromStdWString(t));
}

ProgressBarObject::ProgressBarObject()
    : ControlObject(type_named(L"System.Windows.Forms.ProgressBar"), new QProgressBar) {
    widget()->resize(100, 23);
    bar()->setRange(0, 100);
    bar()->setValue(0);
    bar()->setTextVisible(false);
    watch_control_input(*this);
}

TrackBarObject::TrackBarObject()
    : ControlObject(type_named(L"System.Windows.Forms.TrackBar"), new QSlider(Qt::Horizontal)) {
    widget()->resize(104, 45);
    slider()->setRange(0, 10);
    slider()->setSingleStep(1);
    slider()->setPageStep(5);
    slider()->setTickPosition(QSlider::TicksBelow);
    slider()->setTickInterval(1);
    // Scroll follows ValueChanged when the user moved the thumb (by mouse or key), not when a
    // script set the value.
    QObject::connect(slider(), &QSlider::actionTriggered, qt_guard(),
                     [this] { user_moving = true; });
    QObject::connect(slider(), &QSlider::valueChanged, qt_guard(), [this] {
        const bool by_user = user_moving;
        user_moving = false;
        if (!is_disposed()) {
            raise_event(*this, L"ValueChanged", make_event_args());
        }
        if (by_user && !is_disposed()) {
            raise_event(*this, L"Scroll", make_event_args());
        }
    });
    watch_control_input(*this);
}

}  // namespace dotnet::forms
