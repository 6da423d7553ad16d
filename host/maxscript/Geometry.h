// Box2 (an integer rectangle: `Box2 x y w h`) and Matrix3 (four Point3 rows: three axes and a
// translation) values. Both are values, not host objects: `==` compares them by content and
// `copy` makes an independent one.
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

bool is_box2(const Value* v);
bool is_matrix3(const Value* v);

// `a == b` where `a` is a Box2 (a Matrix3): false unless `b` is one with the same content.
bool boxes_equal(Value* a, Value* b);
bool matrices_equal(Value* a, Value* b);
// A new value equal to `v`, a Box2 (a Matrix3).
Value* copy_box2(Value* v);
Value* copy_matrix3(Value* v);
// `a * b` for two matrices or a Point3 and a matrix; null when neither is a Matrix3 or the
// operation is not defined for the two.
Value* matrix_arith(wchar_t op, Value* a, Value* b);

}  // namespace mxs::detail
