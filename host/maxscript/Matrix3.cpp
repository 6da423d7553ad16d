// Matrix3 values: see Geometry.h. Points are rows: a point is transformed as `p * m`, that is
// p.x * row1 + p.y * row2 + p.z * row3 + row4, and `a * b` applies a first, then b.
#include <array>
#include <cmath>
#include <string>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/Geometry.h"
#include "host/maxscript/LibraryBuiltins.h"

namespace mxs::detail {

namespace {

using Row = std::array<float, 3>;
using Rows = std::array<Row, 4>;

Value* make_matrix3_cf(Value** args, int count);

ConstructibleClass class_tag_Matrix3(L"Matrix3", make_matrix3_cf);

Value* point3_of(const Row& r) {
    return make_point3(r[0], r[1], r[2]);
}

Row row_of(Value* v, const MCHAR* what) {
    if (v->tag != &class_tag_Point3) {
        throw RuntimeError(std::wstring(what) + L" needs a Point3, got: ", v);
    }
    const auto& c = static_cast<ComponentValue*>(v)->c;
    return {c[0], c[1], c[2]};
}

// 0..3 for row1..row4 (translation, position and pos name the fourth), or -1.
int row_index(Value* name) {
    StringStream spelled;
    name->sprint(&spelled);
    const std::wstring key = fold_case(spelled.text());
    if (key.size() == 4 && key.compare(0, 3, L"row") == 0 && key[3] >= L'1' && key[3] <= L'4') {
        return key[3] - L'1';
    }
    return key == L"translation" || key == L"position" || key == L"pos" ? 3 : -1;
}

std::size_t row_at(int index) {
    if (index < 1 || index > 4) {
        throw RuntimeError(L"Matrix3 row index out of range (1 to 4), got: ",
                           Integer::intern(index));
    }
    return static_cast<std::size_t>(index - 1);
}

class Matrix3Value : public HostValue {
public:
    explicit Matrix3Value(const Rows& r) : HostValue(&class_tag_Matrix3), rows(r) {}
    Rows rows;

    Value* get_property(Value* name) override {
        const int i = row_index(name);
        return i < 0 ? nullptr : point3_of(rows[static_cast<std::size_t>(i)]);
    }
    Value* set_property(Value* name, Value* value) override {
        const int i = row_index(name);
        if (i < 0) {
            return nullptr;
        }
        rows[static_cast<std::size_t>(i)] = row_of(value, L"Matrix3 row");
        return value;
    }
    // `m[1]` .. `m[4]`: the rows, as `.row1` .. `.row4`.
    Value* get_item(int index) override { return point3_of(rows[row_at(index)]); }
    Value* put_item(int index, Value* value) override {
        rows[row_at(index)] = row_of(value, L"Matrix3 row");
        return value;
    }
    void sprin1(CharStream* s) override {
        s->puts(L"(matrix3");
        for (const Row& r : rows) {
            s->puts(L" ");
            point3_of(r)->sprin1(s);
        }
        s->puts(L")");
    }
};

Rows identity() {
    return {Row{1, 0, 0}, Row{0, 1, 0}, Row{0, 0, 1}, Row{0, 0, 0}};
}

Value* matrix(const Rows& r) {
    return new Matrix3Value(r);
}

const Rows& rows_arg(Value* v, const MCHAR* what) {
    if (!is_matrix3(v)) {
        throw RuntimeError(std::wstring(what) + L" needs a Matrix3, got: ", v);
    }
    return static_cast<Matrix3Value*>(v)->rows;
}

// p * m, where `w` is 1 for a point (moved by the translation) and 0 for a direction.
Row transform(const Row& p, const Rows& m, float w) {
    Row out{};
    for (std::size_t j = 0; j < 3; ++j) {
        out[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + w * m[3][j];
    }
    return out;
}

Rows multiply(const Rows& a, const Rows& b) {
    return {transform(a[0], b, 0), transform(a[1], b, 0), transform(a[2], b, 0),
            transform(a[3], b, 1)};
}

// `matrix3 1` (identity), `matrix3 0` (all zero) or `matrix3 row1 row2 row3 row4`.
Value* make_matrix3_cf(Value** args, int count) {
    const int n = positional(L"Matrix3", args, count, 1, 4);
    if (n == 1) {
        if (is_integer(args[0]) && args[0]->to_int() == 1) {
            return matrix(identity());
        }
        if (is_integer(args[0]) && args[0]->to_int() == 0) {
            return matrix(Rows{});
        }
        throw RuntimeError(L"Matrix3 needs 0, 1 or four Point3 rows, got: ", args[0]);
    }
    if (n != 4) {
        throw RuntimeError(L"Matrix3 needs 0, 1 or four Point3 rows, got: ", args[0]);
    }
    return matrix({row_of(args[0], L"Matrix3"), row_of(args[1], L"Matrix3"),
                   row_of(args[2], L"Matrix3"), row_of(args[3], L"Matrix3")});
}

// The inverse of the affine transformation: the inverse of the 3x3 part, and the translation
// moved back through it. A matrix that flattens space has none.
Value* inverse_cf(Value** args, int count) {
    positional(L"inverse", args, count, 1);
    const Rows& m = rows_arg(args[0], L"inverse");
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det == 0.0f || !std::isfinite(det)) {
        throw RuntimeError(L"inverse: the matrix has no inverse: ", args[0]);
    }
    Rows r{};
    r[0] = {(m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det,
            (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
            (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det};
    r[1] = {(m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det,
            (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
            (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det};
    r[2] = {(m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det,
            (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
            (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det};
    const Row t = transform(m[3], r, 0);
    r[3] = {-t[0], -t[1], -t[2]};
    return matrix(r);
}

Value* trans_matrix_cf(Value** args, int count) {
    positional(L"transMatrix", args, count, 1);
    Rows r = identity();
    r[3] = row_of(args[0], L"transMatrix");
    return matrix(r);
}

Value* scale_matrix_cf(Value** args, int count) {
    positional(L"scaleMatrix", args, count, 1);
    const Row s = row_of(args[0], L"scaleMatrix");
    return matrix({Row{s[0], 0, 0}, Row{0, s[1], 0}, Row{0, 0, s[2]}, Row{0, 0, 0}});
}

// A rotation by `degrees` about one axis, counter-clockwise looking down the axis toward the
// origin (rotateZMatrix 90 takes [1,0,0] to [0,1,0]).
Value* rotation(Value** args, int count, const MCHAR* fn_name, int axis) {
    positional(fn_name, args, count, 1);
    const double radians = number_arg(args[0], fn_name) * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const auto u = static_cast<std::size_t>((axis + 1) % 3);
    const auto v = static_cast<std::size_t>((axis + 2) % 3);
    Rows r = identity();
    r[u][u] = c;
    r[u][v] = s;
    r[v][u] = -s;
    r[v][v] = c;
    return matrix(r);
}

Value* rotate_x_matrix_cf(Value** args, int count) {
    return rotation(args, count, L"rotateXMatrix", 0);
}
Value* rotate_y_matrix_cf(Value** args, int count) {
    return rotation(args, count, L"rotateYMatrix", 1);
}
Value* rotate_z_matrix_cf(Value** args, int count) {
    return rotation(args, count, L"rotateZMatrix", 2);
}

}  // namespace

bool is_matrix3(const Value* v) {
    return v->tag == &class_tag_Matrix3;
}

bool matrices_equal(Value* a, Value* b) {
    return is_matrix3(a) && is_matrix3(b) &&
           static_cast<Matrix3Value*>(a)->rows == static_cast<Matrix3Value*>(b)->rows;
}

Value* copy_matrix3(Value* v) {
    return matrix(static_cast<Matrix3Value*>(v)->rows);
}

Value* matrix_arith(wchar_t op, Value* a, Value* b) {
    if (op != L'*' || !is_matrix3(b)) {
        return nullptr;
    }
    const Rows& m = static_cast<Matrix3Value*>(b)->rows;
    if (is_matrix3(a)) {
        return matrix(multiply(static_cast<Matrix3Value*>(a)->rows, m));
    }
    if (a->tag == &class_tag_Point3) {
        return point3_of(transform(row_of(a, L"*"), m, 1));
    }
    return nullptr;
}

void define_matrix3_builtins() {
    define_constant(L"Matrix3", &class_tag_Matrix3);
    define_function(L"inverse", inverse_cf);
    define_function(L"transMatrix", trans_matrix_cf);
    define_function(L"scaleMatrix", scale_matrix_cf);
    define_function(L"rotateXMatrix", rotate_x_matrix_cf);
    define_function(L"rotateYMatrix", rotate_y_matrix_cf);
    define_function(L"rotateZMatrix", rotate_z_matrix_cf);
}

}  // namespace mxs::detail
