// Box2 values: see Geometry.h. The box is kept as its edges, inclusive at both ends, so a box
// at x with width w has right = x + w - 1.
#include <algorithm>
#include <cmath>
#include <string>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/Geometry.h"
#include "host/maxscript/LibraryBuiltins.h"

namespace mxs::detail {

namespace {

Value* make_box2_cf(Value** args, int count);

ConstructibleClass class_tag_Box2(L"Box2", make_box2_cf);

class Box2Value : public HostValue {
public:
    Box2Value(int l, int t, int r, int b)
        : HostValue(&class_tag_Box2), left(l), top(t), right(r), bottom(b) {}
    int left, top, right, bottom;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }

    Value* get_property(Value* name) override;
    Value* set_property(Value* name, Value* value) override;
    void sprin1(CharStream* s) override {
        s->puts((L"(Box2 " + std::to_wstring(left) + L" " + std::to_wstring(top) + L" " +
                 std::to_wstring(width()) + L" " + std::to_wstring(height()) + L")")
                    .c_str());
    }
};

enum class Field { X, Y, W, H, Right, Bottom, Center, None };

Field field_of(Value* name) {
    StringStream spelled;
    name->sprint(&spelled);
    const std::wstring key = fold_case(spelled.text());
    if (key == L"x" || key == L"left") {
        return Field::X;
    }
    if (key == L"y" || key == L"top") {
        return Field::Y;
    }
    if (key == L"w") {
        return Field::W;
    }
    if (key == L"h") {
        return Field::H;
    }
    if (key == L"right") {
        return Field::Right;
    }
    if (key == L"bottom") {
        return Field::Bottom;
    }
    return key == L"center" ? Field::Center : Field::None;
}

// Coordinates are whole numbers: a float is truncated, as a pixel position would be.
int coordinate(Value* v, const MCHAR* what) {
    const double d = number_arg(v, what);
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) {
        throw RuntimeError(std::wstring(what) + L" needs a coordinate, got: ", v);
    }
    return static_cast<int>(d);
}

Value* Box2Value::get_property(Value* name) {
    switch (field_of(name)) {
        case Field::X:
            return Integer::intern(left);
        case Field::Y:
            return Integer::intern(top);
        case Field::W:
            return Integer::intern(width());
        case Field::H:
            return Integer::intern(height());
        case Field::Right:
            return Integer::intern(right);
        case Field::Bottom:
            return Integer::intern(bottom);
        case Field::Center:
            // The centre pixel, in whole numbers as the edges are.
            return new ComponentValue(&class_tag_Point2,
                                      {static_cast<float>((left + right) / 2),
                                       static_cast<float>((top + bottom) / 2), 0.0f, 0.0f});
        case Field::None:
            break;
    }
    return nullptr;
}

// x and y (left and top) move the box and keep its size; w and h resize it from its top-left
// corner; right and bottom move that edge, and one set past the opposite edge swaps the two,
// so that the new value becomes the left (top) edge.
Value* Box2Value::set_property(Value* name, Value* value) {
    const Field f = field_of(name);
    if (f == Field::None) {
        return nullptr;
    }
    if (f == Field::Center) {
        throw RuntimeError(L"Cannot set the read-only property: center of ", this);
    }
    const int v = coordinate(value, L"Box2 property");
    switch (f) {
        case Field::X:
            right = v + width() - 1;
            left = v;
            break;
        case Field::Y:
            bottom = v + height() - 1;
            top = v;
            break;
        case Field::W:
            right = left + v - 1;
            break;
        case Field::H:
            bottom = top + v - 1;
            break;
        case Field::Right:
            right = v;
            if (right < left) {
                std::swap(left, right);
            }
            break;
        default:
            bottom = v;
            if (bottom < top) {
                std::swap(top, bottom);
            }
            break;
    }
    return value;
}

Box2Value* box_arg(Value* v, const MCHAR* what) {
    if (!is_box2(v)) {
        throw RuntimeError(std::wstring(what) + L" needs a Box2, got: ", v);
    }
    return static_cast<Box2Value*>(v);
}

ComponentValue* point2_arg(Value* v, const MCHAR* what) {
    if (v->tag != &class_tag_Point2) {
        throw RuntimeError(std::wstring(what) + L" needs a Point2, got: ", v);
    }
    return static_cast<ComponentValue*>(v);
}

// `Box2 x y w h`, or `Box2 upperLeft lowerRight` with two Point2 corners (both inside the box).
Value* make_box2_cf(Value** args, int count) {
    const int n = positional(L"Box2", args, count, 2, 4);
    if (n == 2) {
        ComponentValue* a = point2_arg(args[0], L"Box2");
        ComponentValue* b = point2_arg(args[1], L"Box2");
        return new Box2Value(static_cast<int>(a->c[0]), static_cast<int>(a->c[1]),
                             static_cast<int>(b->c[0]), static_cast<int>(b->c[1]));
    }
    if (n != 4) {
        throw RuntimeError(L"Box2 needs x y w h or two Point2 corners, got: ", args[0]);
    }
    const int x = coordinate(args[0], L"Box2");
    const int y = coordinate(args[1], L"Box2");
    return new Box2Value(x, y, x + coordinate(args[2], L"Box2") - 1,
                         y + coordinate(args[3], L"Box2") - 1);
}

// `contains box point2`: whether the point lies inside the box or on its edge.
Value* contains_cf(Value** args, int count) {
    positional(L"contains", args, count, 2);
    Box2Value* box = box_arg(args[0], L"contains");
    ComponentValue* p = point2_arg(args[1], L"contains");
    const bool in =
        p->c[0] >= static_cast<float>(box->left) && p->c[0] <= static_cast<float>(box->right) &&
        p->c[1] >= static_cast<float>(box->top) && p->c[1] <= static_cast<float>(box->bottom);
    return in ? &true_value : &false_value;
}

}  // namespace

bool is_box2(const Value* v) {
    return v->tag == &class_tag_Box2;
}

Value* copy_box2(Value* v) {
    auto* b = static_cast<Box2Value*>(v);
    return new Box2Value(b->left, b->top, b->right, b->bottom);
}

bool boxes_equal(Value* a, Value* b) {
    if (!is_box2(a) || !is_box2(b)) {
        return false;
    }
    auto* x = static_cast<Box2Value*>(a);
    auto* y = static_cast<Box2Value*>(b);
    return x->left == y->left && x->top == y->top && x->right == y->right && x->bottom == y->bottom;
}

void define_box2_builtins() {
    define_constant(L"Box2", &class_tag_Box2);
    define_function(L"contains", contains_cf);
}

}  // namespace mxs::detail
