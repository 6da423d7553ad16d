#include "host/maxscript/Components.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "host/maxscript/CaseFold.h"
#include "host/maxscript/StackRoot.h"
#include "host/maxscript/SystemGlobals.h"

namespace mxs::detail {

namespace {

Value* make_point2_cf(Value** args, int count);
Value* make_point3_cf(Value** args, int count);
Value* make_point4_cf(Value** args, int count);
Value* make_color_cf(Value** args, int count);

}  // namespace

ConstructibleClass class_tag_Point2(L"Point2", make_point2_cf);
ConstructibleClass class_tag_Point3(L"Point3", make_point3_cf);
ConstructibleClass class_tag_Point4(L"Point4", make_point4_cf);
ConstructibleClass class_tag_Color(L"Color", make_color_cf);

ConstructibleClass::ConstructibleClass(const MCHAR* class_name, primitive_fn maker)
    : ValueMetaClass(class_name), make(maker) {}

Value* ConstructibleClass::apply(Value** arglist, int count, CallContext*) {
    return make(arglist, count);
}

namespace {

// Component names by class: a colour's are r g b a, a point's x y (z (w)).
const MCHAR* const kPointNames[] = {L"x", L"y", L"z", L"w"};
const MCHAR* const kColorNames[] = {L"r", L"g", L"b", L"a"};

float number_arg(Value* v, const MCHAR* what) {
    if (!is_number(v)) {
        throw RuntimeError(std::wstring(what) + L" needs a number, got: ", v);
    }
    return v->to_float();
}

std::array<float, 4> numbers(const MCHAR* what, Value** args, int count, int least, int most) {
    const int n = count_positional_args(args, count);
    if (n < least || n > most) {
        check_arg_count_or_throw(what, least, n);
    }
    std::array<float, 4> c{};
    for (int i = 0; i < n; ++i) {
        c[static_cast<std::size_t>(i)] = number_arg(args[i], what);
    }
    return c;
}

Value* make_point2_cf(Value** args, int count) {
    return new ComponentValue(&class_tag_Point2, numbers(L"Point2", args, count, 2, 2));
}

Value* make_point3_cf(Value** args, int count) {
    return new ComponentValue(&class_tag_Point3, numbers(L"Point3", args, count, 3, 3));
}

Value* make_point4_cf(Value** args, int count) {
    return new ComponentValue(&class_tag_Point4, numbers(L"Point4", args, count, 4, 4));
}

// `color r g b [a]`: components 0 to 255 by convention (not clamped); alpha 255 unless given.
Value* make_color_cf(Value** args, int count) {
    std::array<float, 4> c = numbers(L"Color", args, count, 3, 4);
    if (count_positional_args(args, count) == 3) {
        c[3] = 255.0f;
    }
    return new ComponentValue(&class_tag_Color, c);
}

void put_number(CharStream* s, float v) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%g", static_cast<double>(v));
    s->puts(buf);
}

int component_index(const ComponentValue* v, Value* name) {
    StringStream spelled;
    name->sprint(&spelled);
    const std::wstring key = fold_case(spelled.text());
    const bool color = v->tag == &class_tag_Color;
    for (int i = 0; i < v->size(); ++i) {
        const MCHAR* n = color ? kColorNames[i] : kPointNames[i];
        if (key == n) {
            return i;
        }
    }
    return -1;
}

ComponentValue* as_components(Value* v) {
    return is_component_value(v) ? static_cast<ComponentValue*>(v) : nullptr;
}

float apply_op(wchar_t op, float x, float y) {
    switch (op) {
        case L'+':
            return x + y;
        case L'-':
            return x - y;
        case L'*':
            return x * y;
        default:
            return x / y;
    }
}

// The host keeps a colour's channels on a 0..1 scale and shows them times 255, so adding or
// subtracting two colours works channel by channel (alpha too: 255 + 255 shows as 510), while
// multiplying or dividing them is done on the 0..1 scale.
float colour_op(wchar_t op, float x, float y) {
    switch (op) {
        case L'*':
            return x * y / 255.0f;
        case L'/':
            return x / y * 255.0f;
        default:
            return apply_op(op, x, y);
    }
}

// A Point3 given where a colour is worked with stands for the colour of its x, y and z, opaque.
ComponentValue* colour_operand(ComponentValue* v) {
    if (v->tag == &class_tag_Point3) {
        return new ComponentValue(&class_tag_Color, {v->c[0], v->c[1], v->c[2], 255.0f});
    }
    return v;
}

}  // namespace

ComponentValue::ComponentValue(ValueMetaClass* kind, std::array<float, 4> values)
    : Value(kind), c(values) {}

int ComponentValue::size() const {
    if (tag == &class_tag_Point2) {
        return 2;
    }
    return tag == &class_tag_Point3 ? 3 : 4;  // Point4 and Color
}

void ComponentValue::sprin1(CharStream* s) {
    if (tag == &class_tag_Color) {
        s->puts(L"(color ");
        const int shown = c[3] == 255.0f ? 3 : 4;
        for (int i = 0; i < shown; ++i) {
            if (i > 0) {
                s->puts(L" ");
            }
            put_number(s, c[static_cast<std::size_t>(i)]);
        }
        s->puts(L")");
        return;
    }
    s->puts(L"[");
    for (int i = 0; i < size(); ++i) {
        if (i > 0) {
            s->puts(L",");
        }
        put_number(s, c[static_cast<std::size_t>(i)]);
    }
    s->puts(L"]");
}

bool is_component_value(const Value* v) {
    return v->tag == &class_tag_Point3 || v->tag == &class_tag_Color ||
           v->tag == &class_tag_Point2 || v->tag == &class_tag_Point4;
}

Value* point_from_text(const std::wstring& text, Value* point_class) {
    std::array<float, 4> c{};
    std::size_t count = 0;
    const wchar_t* p = text.c_str();
    auto skip_spaces = [&p] {
        while (*p == L' ' || *p == L'\t') {
            ++p;
        }
    };
    skip_spaces();
    if (*p++ != L'[') {
        return nullptr;
    }
    while (true) {
        wchar_t* end = nullptr;
        const double x = std::wcstod(p, &end);
        if (end == p || count == c.size() || !std::isfinite(x)) {
            return nullptr;
        }
        c[count++] = static_cast<float>(x);
        p = end;
        skip_spaces();
        if (*p == L']') {
            break;
        }
        if (*p++ != L',') {
            return nullptr;
        }
    }
    ++p;
    skip_spaces();
    auto* kind = static_cast<ValueMetaClass*>(point_class);
    const std::size_t wanted = kind == &class_tag_Point2 ? 2 : kind == &class_tag_Point3 ? 3 : 4;
    if (*p != L'\0' || count != wanted) {
        return nullptr;
    }
    return new ComponentValue(kind, c);
}

Value* component_get(ComponentValue* v, Value* name) {
    const int i = component_index(v, name);
    if (i < 0) {
        return v->tag == &class_tag_Color ? colour_hsv_get(v, name) : nullptr;
    }
    return Float::intern(v->c[static_cast<std::size_t>(i)]);
}

bool component_set(ComponentValue* v, Value* name, Value* number) {
    const int i = component_index(v, name);
    if (i < 0) {
        return v->tag == &class_tag_Color &&
               colour_hsv_set(v, name, static_cast<float>(number_arg(number, L"A component")));
    }
    v->c[static_cast<std::size_t>(i)] = number_arg(number, L"A component");
    return true;
}

Value* component_arith(wchar_t op, Value* a, Value* b) {
    ComponentValue* va = as_components(a);
    ComponentValue* vb = as_components(b);
    std::array<float, 4> out{};
    ValueMetaClass* kind = nullptr;
    if (va && vb && (va->tag == &class_tag_Color || vb->tag == &class_tag_Color)) {
        ComponentValue* ca = colour_operand(va);
        StackRoot keep_a(ca);
        ComponentValue* cb = colour_operand(vb);
        if (ca->tag != cb->tag) {
            return nullptr;
        }
        kind = ca->tag;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = colour_op(op, ca->c[i], cb->c[i]);
        }
    } else if (va && vb) {
        // Two values of one class, component by component.
        if (va->tag != vb->tag) {
            return nullptr;
        }
        kind = va->tag;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = apply_op(op, va->c[i], vb->c[i]);
        }
    } else if (va && is_number(b) && (op == L'*' || op == L'/')) {
        kind = va->tag;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = apply_op(op, va->c[i], b->to_float());
        }
    } else if (vb && is_number(a) && op == L'*') {
        kind = vb->tag;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = a->to_float() * vb->c[i];
        }
    } else {
        return nullptr;
    }
    // A colour's alpha takes part like its other channels; a Point4's fourth component is its w.
    if (kind != &class_tag_Color && kind != &class_tag_Point4) {
        out[3] = 0.0f;
    }
    return new ComponentValue(static_cast<ValueMetaClass*>(kind), out);
}

Value* component_negate(ComponentValue* v) {
    std::array<float, 4> out = v->c;
    const int negated = v->tag == &class_tag_Color ? 3 : v->size();
    for (int i = 0; i < negated; ++i) {
        out[static_cast<std::size_t>(i)] = -out[static_cast<std::size_t>(i)];
    }
    return new ComponentValue(v->tag, out);
}

bool components_equal(ComponentValue* a, ComponentValue* b) {
    return a->tag == b->tag && a->c == b->c;
}

namespace {

ComponentValue* point3_arg(Value* v, const MCHAR* what) {
    if (v->tag != &class_tag_Point3) {
        throw RuntimeError(std::wstring(what) + L" needs a Point3, got: ", v);
    }
    return static_cast<ComponentValue*>(v);
}

ComponentValue* point_arg(Value* v, const MCHAR* what) {
    if (v->tag != &class_tag_Point3 && v->tag != &class_tag_Point2) {
        throw RuntimeError(std::wstring(what) + L" needs a point, got: ", v);
    }
    return static_cast<ComponentValue*>(v);
}

float dot(const ComponentValue* a, const ComponentValue* b) {
    return a->c[0] * b->c[0] + a->c[1] * b->c[1] + a->c[2] * b->c[2];
}

Value* length_cf(Value** args, int count) {
    check_arg_count_or_throw(L"length", 1, count_positional_args(args, count));
    ComponentValue* p = point_arg(args[0], L"length");
    return Float::intern(std::sqrt(dot(p, p)));
}

Value* dot_cf(Value** args, int count) {
    check_arg_count_or_throw(L"dot", 2, count_positional_args(args, count));
    return Float::intern(dot(point3_arg(args[0], L"dot"), point3_arg(args[1], L"dot")));
}

Value* cross_cf(Value** args, int count) {
    check_arg_count_or_throw(L"cross", 2, count_positional_args(args, count));
    const auto& a = point3_arg(args[0], L"cross")->c;
    const auto& b = point3_arg(args[1], L"cross")->c;
    return make_point3(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]);
}

Value* normalize_cf(Value** args, int count) {
    check_arg_count_or_throw(L"normalize", 1, count_positional_args(args, count));
    ComponentValue* p = point3_arg(args[0], L"normalize");
    const float length = std::sqrt(dot(p, p));
    if (length == 0.0f) {
        return make_point3(0.0f, 0.0f, 0.0f);
    }
    return make_point3(p->c[0] / length, p->c[1] / length, p->c[2] / length);
}

Value* distance_cf(Value** args, int count) {
    check_arg_count_or_throw(L"distance", 2, count_positional_args(args, count));
    ComponentValue* a = point_arg(args[0], L"distance");
    ComponentValue* b = point_arg(args[1], L"distance");
    if (a->tag != b->tag) {
        throw RuntimeError(L"distance needs two points of one kind, got: ", b);
    }
    float sum = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        sum += (a->c[i] - b->c[i]) * (a->c[i] - b->c[i]);
    }
    return Float::intern(std::sqrt(sum));
}

// The classes are constants; the functions' names are common words that scripts may want
// for their own variables, so they are ordinary globals.
void define_class(const MCHAR* name, Value* v) {
    Value* key = Name::intern(name);
    globals->put(key, new ConstGlobalThunk(key, v));
}
void define_function(const MCHAR* name, primitive_fn fn) {
    Value* key = Name::intern(name);
    globals->put(key, new GlobalThunk(key, new Primitive(name, fn)));
}

// `x_axis`, `y_axis` and `z_axis` give a new point at each read, as the colour names do, so
// that changing one's x never changes the axis.
template <int X, int Y, int Z>
Value* axis(Value**, int) {
    return new ComponentValue(&class_tag_Point3, {float(X), float(Y), float(Z), 0.0f});
}

}  // namespace

void define_component_builtins() {
    define_class(L"Point2", &class_tag_Point2);
    define_class(L"Point3", &class_tag_Point3);
    define_class(L"Point4", &class_tag_Point4);
    define_class(L"Color", &class_tag_Color);
    define_function(L"length", length_cf);
    define_function(L"dot", dot_cf);
    define_function(L"cross", cross_cf);
    define_function(L"normalize", normalize_cf);
    define_function(L"distance", distance_cf);
    define_system_global(L"x_axis", axis<1, 0, 0>);
    define_system_global(L"y_axis", axis<0, 1, 0>);
    define_system_global(L"z_axis", axis<0, 0, 1>);
}

}  // namespace mxs::detail

Value* make_point3(float x, float y, float z) {
    return new mxs::detail::ComponentValue(&mxs::detail::class_tag_Point3, {x, y, z, 0.0f});
}

Value* make_script_color(float r, float g, float b, float a) {
    return new mxs::detail::ComponentValue(&mxs::detail::class_tag_Color, {r, g, b, a});
}

bool script_color_components(Value* v, float (&rgba)[4]) {
    if (v->tag != &mxs::detail::class_tag_Color) {
        return false;
    }
    const auto& c = static_cast<mxs::detail::ComponentValue*>(v)->c;
    std::copy(c.begin(), c.end(), rgba);
    return true;
}
