// RadioButton's, ProgressBar's and TrackBar's members for scripts.
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/RangeControls.h"

namespace dotnet::forms {

namespace {

const wchar_t* kRadio = L"System.Windows.Forms.RadioButton";
const wchar_t* kProgress = L"System.Windows.Forms.ProgressBar";
const wchar_t* kTrack = L"System.Windows.Forms.TrackBar";
const wchar_t* I = L"System.Int32";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

// .NET's refusal of a value outside the control's range.
NetException outside_range(int value, const wchar_t* member) {
    const std::wstring m(member);
    return NetException{L"Value of '" + std::to_wstring(value) + L"' is not valid for '" + m +
                        L"'. '" + m + L"' should be between 'minimum' and 'maximum'."};
}

// Minimum, Maximum and Value over a Qt range: setting a bound past the other moves both, as
// Windows Forms does; a value outside them is refused.
template <typename Control, typename Range>
void define_range(TypeBuilder& b, const wchar_t* type_name, Range* (Control::*range)() const) {
    auto of = [type_name, range](Object* s) { return (self_as<Control>(s, type_name).*range)(); };
    b.property(
         L"Minimum", I, [of](Object* s) -> NetValue { return of(s)->minimum(); },
         [of](Object* s, const NetValue& v) {
             Range* r = of(s);
             r->setRange(int_of(v), std::max(int_of(v), r->maximum()));
         })
        .property(
            L"Maximum", I, [of](Object* s) -> NetValue { return of(s)->maximum(); },
            [of](Object* s, const NetValue& v) {
                Range* r = of(s);
                r->setRange(std::min(int_of(v), r->minimum()), int_of(v));
            })
        .property(
            L"Value", I, [of](Object* s) -> NetValue { return of(s)->value(); },
            [of](Object* s, const NetValue& v) {
                Range* r = of(s);
                const int value = int_of(v);
                if (value < r->minimum() || value > r->maximum()) {
                    throw outside_range(value, L"Value");
                }
                r->setValue(value);
            });
}

RadioButtonObject& radio(Object* s) {
    return self_as<RadioButtonObject>(s, kRadio);
}

ProgressBarObject& progress(Object* s) {
    return self_as<ProgressBarObject>(s, kProgress);
}

TrackBarObject& track(Object* s) {
    return self_as<TrackBarObject>(s, kTrack);
}

}  // namespace

void define_range_control_types() {
    define_type(kRadio, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](Args) -> ObjectRef { return std::make_shared<RadioButtonObject>(); })
        .property(
            L"Checked", L"System.Boolean",
            [](Object* s) -> NetValue { return radio(s).button()->isChecked(); },
            [](Object* s, const NetValue& v) { radio(s).button()->setChecked(bool_of(v)); })
        // A click checks the button (and unchecks its siblings), as the user's does.
        .method(L"PerformClick", {}, V,
                [](Object* s, Args) -> NetValue {
                    radio(s).button()->click();
                    return none();
                })
        .event(L"CheckedChanged", L"System.EventArgs");

    TypeBuilder bar = define_type(kProgress, TypeKind::Class);
    bar.inherits(L"System.Windows.Forms.Control").constructor({}, [](Args) -> ObjectRef {
        return std::make_shared<ProgressBarObject>();
    });
    define_range(bar, kProgress, &ProgressBarObject::bar);
    bar.property(
           L"Step", I, [](Object* s) -> NetValue { return progress(s).step; },
           [](Object* s, const NetValue& v) { progress(s).step = int_of(v); })
        // PerformStep and Increment stop at the bounds instead of refusing.
        .method(
            L"PerformStep", {}, V,
            [](Object* s, Args) -> NetValue {
                QProgressBar* b = progress(s).bar();
                b->setValue(std::clamp(b->value() + progress(s).step, b->minimum(), b->maximum()));
                return none();
            })
        .method(L"Increment", {I}, V, [](Object* s, Args a) -> NetValue {
            QProgressBar* b = progress(s).bar();
            b->setValue(std::clamp(b->value() + int_of(a[0]), b->minimum(), b->maximum()));
            return none();
        });

    TypeBuilder slider = define_type(kTrack, TypeKind::Class);
    slider.inherits(L"System.Windows.Forms.Control").constructor({}, [](Args) -> ObjectRef {
        return std::make_shared<TrackBarObject>();
    });
    define_range(slider, kTrack, &TrackBarObject::slider);
    slider
        .property(
            L"TickFrequency", I,
            [](Object* s) -> NetValue { return track(s).slider()->tickInterval(); },
            [](Object* s, const NetValue& v) { track(s).slider()->setTickInterval(int_of(v)); })
        .property(
            L"SmallChange", I,
            [](Object* s) -> NetValue { return track(s).slider()->singleStep(); },
            [](Object* s, const NetValue& v) { track(s).slider()->setSingleStep(int_of(v)); })
        .property(
            L"LargeChange", I, [](Object* s) -> NetValue { return track(s).slider()->pageStep(); },
            [](Object* s, const NetValue& v) { track(s).slider()->setPageStep(int_of(v)); })
        .event(L"ValueChanged", L"System.EventArgs")
        .event(L"Scroll", L"System.EventArgs");
}

}  // namespace dotnet::forms
