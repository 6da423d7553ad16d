// Values made of a few float components: Point2 `[1,2]`, Point3 `[1,2,3]`, Point4 `[1,2,3,4]`
// and Color
// `color 255 0 0`. Their components are properties (`.x`, `.r`, ...) that can be assigned in
// place; arithmetic works component by component.
#pragma once

#include <array>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

// A class whose value, called, constructs one of its instances (`color 255 0 0`).
class ConstructibleClass : public ValueMetaClass {
public:
    ConstructibleClass(const MCHAR* class_name, primitive_fn maker);
    Value* apply(Value** arglist, int count, CallContext* cc = nullptr) override;

private:
    primitive_fn make;
};

extern ConstructibleClass class_tag_Point2;
extern ConstructibleClass class_tag_Point3;
extern ConstructibleClass class_tag_Point4;
extern ConstructibleClass class_tag_Color;

class ComponentValue : public Value {
public:
    // `kind` is one of the four classes above.
    ComponentValue(ValueMetaClass* kind, std::array<float, 4> values);
    std::array<float, 4> c;  // unused components are 0 (a colour's alpha is its fourth)
    int size() const;
    void sprin1(CharStream* s) override;
};

bool is_component_value(const Value* v);

// The point written in `text` as a literal of `point_class` (`"[1, 2.5]"` for a Point2: numbers
// in brackets, separated by commas, spaces allowed around them); null when it is not one.
Value* point_from_text(const std::wstring& text, Value* point_class);

// The component of `v` named `name` (interned), or null when it has none of that name.
Value* component_get(ComponentValue* v, Value* name);
// A colour's `.hue`, `.saturation` or `.value` (or `.h`, `.s`, `.v`), or null for other names
// (Colours.cpp).
Value* colour_hsv_get(ComponentValue* colour, Value* name);
// Sets one of them, changing red, green and blue; false for other names.
bool colour_hsv_set(ComponentValue* colour, Value* name, float to);
// Assigns a component; false when `v` has none of that name. Raises for a non-number.
bool component_set(ComponentValue* v, Value* name, Value* number);

// `a op b` where either side is a component value, op one of + - * /; null when the
// operation is not defined for the two.
Value* component_arith(wchar_t op, Value* a, Value* b);
Value* component_negate(ComponentValue* v);
bool components_equal(ComponentValue* a, ComponentValue* b);

// The constructors (`color r g b [a]`, `point4 x y z w`, `point3 x y z`, `point2 x y`) and the
// vector functions
// (length, dot, cross, normalize, distance).
void define_component_builtins();

}  // namespace mxs::detail
