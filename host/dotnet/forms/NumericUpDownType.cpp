// System.Windows.Forms.NumericUpDown's members for scripts.
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/NumericUpDownObject.h"

namespace dotnet::forms {

namespace {

const wchar_t* kUpDown = L"System.Windows.Forms.NumericUpDown";

NumericUpDownObject& updown(Object* o) {
    return self_as<NumericUpDownObject>(o, kUpDown);
}

// A Decimal property of the spinner: reads `field`, writes through `set`.
void decimal_property(TypeBuilder& b, const wchar_t* name, double NumericUpDownObject::*field,
                      void (*set)(NumericUpDownObject&, double)) {
    b.property(
        name, L"System.Decimal",
        [field](Object* s) -> NetValue { return Decimal{updown(s).*field}; },
        [set](Object* s, const NetValue& v) { set(updown(s), number_of(v)); });
}

}  // namespace

void define_numeric_up_down_type() {
    TypeBuilder b = define_type(kUpDown, TypeKind::Class);
    b.inherits(L"System.Windows.Forms.Control")
        .constructor(
            {}, [](const auto&) -> ObjectRef { return std::make_shared<NumericUpDownObject>(); })
        .property(
            L"Value", L"System.Decimal",
            [](Object* s) -> NetValue { return Decimal{updown(s).current()}; },
            [](Object* s, const NetValue& v) { updown(s).set_value(number_of(v)); })
        .property(
            L"DecimalPlaces", L"System.Int32",
            [](Object* s) -> NetValue { return updown(s).decimals; },
            [](Object* s, const NetValue& v) { updown(s).set_decimals(int_of(v)); })
        .event(L"ValueChanged", L"System.EventArgs");
    decimal_property(b, L"Minimum", &NumericUpDownObject::minimum,
                     [](NumericUpDownObject& u, double v) { u.set_minimum(v); });
    decimal_property(b, L"Maximum", &NumericUpDownObject::maximum,
                     [](NumericUpDownObject& u, double v) { u.set_maximum(v); });
    decimal_property(b, L"Increment", &NumericUpDownObject::increment,
                     [](NumericUpDownObject& u, double v) { u.increment = v; });
}

}  // namespace dotnet::forms
