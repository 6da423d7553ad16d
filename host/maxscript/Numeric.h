// Numbers out of their boxes: the arithmetic of Integer, Integer64 and Float values, which
// operators and expressions share. An expression such as `x * 0.5 + 1.0` computes its inner
// results here and allocates only the value it ends with.
#pragma once

#include <atomic>
#include <climits>

#include "maxscript/maxscript.h"

namespace mxs::detail {

struct Number {
    enum class Kind { Integer, Integer64, Float };
    Kind kind = Kind::Integer;
    union {
        long long integral = 0;  // Integer (within int's range) and Integer64
        float real;              // Float
    };

    float as_float() const { return kind == Kind::Float ? real : static_cast<float>(integral); }
    // The value for comparisons, without rounding an Integer64 to a float's precision.
    double as_double() const {
        return kind == Kind::Float ? static_cast<double>(real) : static_cast<double>(integral);
    }
};

// A number's value, or false for anything else.
inline bool unbox(const Value* v, Number& n) {
    if (is_integer(v)) {
        n.kind = Number::Kind::Integer;
        n.integral = static_cast<const Integer*>(v)->value;
    } else if (is_float(v)) {
        n.kind = Number::Kind::Float;
        n.real = static_cast<const Float*>(v)->value;
    } else if (is_integer64(v)) {
        n.kind = Number::Kind::Integer64;
        n.integral = static_cast<const Integer64*>(v)->value;
    } else {
        return false;
    }
    return true;
}

// Integers from -256 to 1023 are shared static values, so counting loops and indexes
// allocate nothing. Integer::intern makes them when first asked; until then this is null.
constexpr int kLowestSmallInteger = -256;
constexpr int kHighestSmallInteger = 1023;
extern std::atomic<Value* const*> small_integers;

// Integer::intern, with the shared values read here: boxing a loop counter or an argument
// like `n - 1` is the commonest allocation-free step of arithmetic.
inline Value* box_integer(int v) {
    Value* const* shared = small_integers.load(std::memory_order_acquire);
    if (shared && v >= kLowestSmallInteger && v <= kHighestSmallInteger) {
        return shared[v - kLowestSmallInteger];
    }
    return Integer::intern(v);
}

inline Value* box(const Number& n) {
    switch (n.kind) {
        case Number::Kind::Integer:
            return box_integer(static_cast<int>(n.integral));
        case Number::Kind::Integer64:
            return Integer64::intern(n.integral);
        case Number::Kind::Float:
            break;
    }
    return Float::intern(n.real);
}

enum class ArithOp { Add, Sub, Mul, Div };

// `a op b`: integers wrap around in two's complement (Integer in 32 bits; Integer64 when either
// side is one), a Float on either side makes a Float. Integer division by zero raises an error.
inline Number arithmetic(ArithOp op, const Number& a, const Number& b) {
    using Bits = unsigned long long;
    Number r;
    if (a.kind == Number::Kind::Float || b.kind == Number::Kind::Float) {
        const float x = a.as_float();
        const float y = b.as_float();
        r.kind = Number::Kind::Float;
        r.real = op == ArithOp::Add   ? x + y
                 : op == ArithOp::Sub ? x - y
                 : op == ArithOp::Mul ? x * y
                                      : x / y;
        return r;
    }
    const bool wide = a.kind == Number::Kind::Integer64 || b.kind == Number::Kind::Integer64;
    r.kind = wide ? Number::Kind::Integer64 : Number::Kind::Integer;
    const auto x = static_cast<Bits>(a.integral);
    const auto y = static_cast<Bits>(b.integral);
    Bits bits = 0;
    switch (op) {
        case ArithOp::Add:
            bits = x + y;
            break;
        case ArithOp::Sub:
            bits = x - y;
            break;
        case ArithOp::Mul:
            bits = x * y;
            break;
        case ArithOp::Div: {
            if (b.integral == 0) {
                throw RuntimeError(L"Divide by zero");
            }
            const long long lowest = wide ? LLONG_MIN : INT_MIN;
            bits = a.integral == lowest && b.integral == -1
                       ? static_cast<Bits>(lowest)
                       : static_cast<Bits>(a.integral / b.integral);
            break;
        }
    }
    r.integral = wide ? static_cast<long long>(bits)
                      : static_cast<long long>(static_cast<int>(static_cast<unsigned>(bits)));
    return r;
}

// `==` and the order of `<` on numbers: integers exactly, anything with a Float as doubles.
inline bool numbers_equal(const Number& a, const Number& b) {
    if (a.kind != Number::Kind::Float && b.kind != Number::Kind::Float) {
        return a.integral == b.integral;
    }
    return a.as_double() == b.as_double();
}

// -1, 0 or 1; 0 also when either is not a number (NaN).
inline int numbers_order(const Number& a, const Number& b) {
    if (a.kind != Number::Kind::Float && b.kind != Number::Kind::Float) {
        return a.integral < b.integral ? -1 : (a.integral > b.integral ? 1 : 0);
    }
    const double x = a.as_double();
    const double y = b.as_double();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace mxs::detail
