// Number functions. Angles are in degrees; floor, ceil, the trigonometric and transcendental
// functions always give a Float; `random` gives the type of its first argument.
#include <cmath>
#include <random>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/Operators.h"

namespace mxs::detail {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double one_number(const MCHAR* fn_name, Value** args, int count) {
    positional(fn_name, args, count, 1);
    return number_arg(args[0], fn_name);
}

Value* float_result(double v) {
    return Float::intern(static_cast<float>(v));
}

#define KALEIDRA_UNARY_MATH(cname, sname, expr)             \
    Value* cname(Value** args, int count) {                 \
        const double x = one_number(L##sname, args, count); \
        return float_result(expr);                          \
    }

KALEIDRA_UNARY_MATH(floor_cf, "floor", std::floor(x))
KALEIDRA_UNARY_MATH(ceil_cf, "ceil", std::ceil(x))
KALEIDRA_UNARY_MATH(sin_cf, "sin", std::sin(x / kDegreesPerRadian))
KALEIDRA_UNARY_MATH(cos_cf, "cos", std::cos(x / kDegreesPerRadian))
KALEIDRA_UNARY_MATH(tan_cf, "tan", std::tan(x / kDegreesPerRadian))
KALEIDRA_UNARY_MATH(asin_cf, "asin", std::asin(x) * kDegreesPerRadian)
KALEIDRA_UNARY_MATH(acos_cf, "acos", std::acos(x) * kDegreesPerRadian)
KALEIDRA_UNARY_MATH(atan_cf, "atan", std::atan(x) * kDegreesPerRadian)
KALEIDRA_UNARY_MATH(log_cf, "log", std::log(x))
KALEIDRA_UNARY_MATH(log10_cf, "log10", std::log10(x))
KALEIDRA_UNARY_MATH(exp_cf, "exp", std::exp(x))
KALEIDRA_UNARY_MATH(sqrt_cf, "sqrt", std::sqrt(x))
KALEIDRA_UNARY_MATH(sinh_cf, "sinh", std::sinh(x))
KALEIDRA_UNARY_MATH(cosh_cf, "cosh", std::cosh(x))
KALEIDRA_UNARY_MATH(tanh_cf, "tanh", std::tanh(x))
KALEIDRA_UNARY_MATH(deg_to_rad_cf, "degToRad", x / kDegreesPerRadian)
KALEIDRA_UNARY_MATH(rad_to_deg_cf, "radToDeg", x* kDegreesPerRadian)

#undef KALEIDRA_UNARY_MATH

Value* atan2_cf(Value** args, int count) {
    positional(L"atan2", args, count, 2);
    const double y = number_arg(args[0], L"atan2");
    const double x = number_arg(args[1], L"atan2");
    return float_result(std::atan2(y, x) * kDegreesPerRadian);
}

Value* pow_cf(Value** args, int count) {
    positional(L"pow", args, count, 2);
    return float_result(std::pow(number_arg(args[0], L"pow"), number_arg(args[1], L"pow")));
}

Value* mod_cf(Value** args, int count) {
    positional(L"mod", args, count, 2);
    return float_result(std::fmod(number_arg(args[0], L"mod"), number_arg(args[1], L"mod")));
}

Value* abs_cf(Value** args, int count) {
    positional(L"abs", args, count, 1);
    if (is_integral(args[0])) {
        return integral_value(args[0]) < 0 ? arith_negate(args[0]) : args[0];
    }
    return float_result(std::fabs(number_arg(args[0], L"abs")));
}

// `amin 3 1 2` or `amin #(3, 1, 2)`: the least (greatest) of numbers or strings; undefined
// for no values at all.
Value* extreme(Value** args, int count, const MCHAR* fn_name, int sign) {
    const int n = count_positional_args(args, count);
    Value** from = args;
    int how_many = n;
    if (n == 1 && is_array(args[0])) {
        Array* a = static_cast<Array*>(args[0]);
        from = a->data.data();
        how_many = a->count();
    }
    if (how_many == 0) {
        return &undefined;
    }
    Value* best = from[0];
    for (int i = 1; i < how_many; ++i) {
        if (values_compare(from[i], best, fn_name) * sign < 0) {
            best = from[i];
        }
    }
    return best;
}

Value* amin_cf(Value** args, int count) {
    return extreme(args, count, L"amin", 1);
}

Value* amax_cf(Value** args, int count) {
    return extreme(args, count, L"amax", -1);
}

// One generator for the thread that runs scripts; `seed` restarts it, so a seeded script draws
// the same numbers every run.
std::mt19937& generator() {
    static std::mt19937 g(std::random_device{}());
    return g;
}

Value* random_cf(Value** args, int count) {
    positional(L"random", args, count, 2);
    const double a = number_arg(args[0], L"random");
    const double b = number_arg(args[1], L"random");
    if (is_integral(args[0])) {
        const long long lo = static_cast<long long>(std::min(a, b));
        const long long hi = static_cast<long long>(std::max(a, b));
        const long long v = std::uniform_int_distribution<long long>(lo, hi)(generator());
        if (is_integer64(args[0])) {
            return Integer64::intern(v);
        }
        return Integer::intern(static_cast<int>(v));
    }
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (lo == hi) {
        return float_result(lo);
    }
    // Inclusive of both ends: draws on the closed interval.
    const double t =
        std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFFFFu)(generator()) / 4294967295.0;
    return float_result(lo + (hi - lo) * t);
}

Value* seed_cf(Value** args, int count) {
    positional(L"seed", args, count, 1);
    generator().seed(
        static_cast<std::uint32_t>(static_cast<long long>(number_arg(args[0], L"seed"))));
    return &ok;
}

}  // namespace

void define_math_builtins() {
    define_function(L"floor", floor_cf);
    define_function(L"ceil", ceil_cf);
    define_function(L"sin", sin_cf);
    define_function(L"cos", cos_cf);
    define_function(L"tan", tan_cf);
    define_function(L"asin", asin_cf);
    define_function(L"acos", acos_cf);
    define_function(L"atan", atan_cf);
    define_function(L"atan2", atan2_cf);
    define_function(L"sinh", sinh_cf);
    define_function(L"cosh", cosh_cf);
    define_function(L"tanh", tanh_cf);
    define_function(L"degToRad", deg_to_rad_cf);
    define_function(L"radToDeg", rad_to_deg_cf);
    define_function(L"log", log_cf);
    define_function(L"log10", log10_cf);
    define_function(L"exp", exp_cf);
    define_function(L"pow", pow_cf);
    define_primitive(L"sqrt", sqrt_cf);
    define_primitive(L"mod", mod_cf);
    define_primitive(L"abs", abs_cf);
    define_function(L"amin", amin_cf);
    define_function(L"amax", amax_cf);
    define_function(L"random", random_cf);
    define_function(L"seed", seed_cf);
}

}  // namespace mxs::detail
