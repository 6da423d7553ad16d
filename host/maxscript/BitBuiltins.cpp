// `bit.and`, `bit.shift`, ...: integer bit operations. Bit indices are 1-based (bit 1 is the
// lowest). An Integer64 argument makes the operation 64-bit; otherwise it is 32-bit.
#include <cstdint>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/FunctionGroup.h"
#include "host/maxscript/LibraryBuiltins.h"

namespace mxs::detail {

namespace {

using Bits = std::uint64_t;

// An integer, or a float taken as the integer it truncates to (scripts pass colour components
// and other whole-number floats).
Bits bits_of(Value* v, const MCHAR* fn_name) {
    if (is_integral(v)) {
        return static_cast<Bits>(integral_value(v));
    }
    if (is_number(v)) {
        const double x = static_cast<double>(v->to_float());
        if (x > -2147483649.0 && x < 2147483648.0) {
            return static_cast<Bits>(static_cast<std::int64_t>(x));
        }
    }
    throw RuntimeError(std::wstring(fn_name) + L" needs an integer, got: ", v);
}

bool wide(Value* a, Value* b = nullptr) {
    return is_integer64(a) || (b && is_integer64(b));
}

Value* result(Bits v, bool is_wide) {
    if (is_wide) {
        return Integer64::intern(static_cast<long long>(v));
    }
    return Integer::intern(static_cast<int>(static_cast<std::uint32_t>(v)));
}

Value* binary(Value** args, int count, const MCHAR* fn_name, Bits (*op)(Bits, Bits)) {
    positional(fn_name, args, count, 2);
    return result(op(bits_of(args[0], fn_name), bits_of(args[1], fn_name)), wide(args[0], args[1]));
}

Value* and_cf(Value** args, int count) {
    return binary(args, count, L"bit.and", [](Bits a, Bits b) { return a & b; });
}
Value* or_cf(Value** args, int count) {
    return binary(args, count, L"bit.or", [](Bits a, Bits b) { return a | b; });
}
Value* xor_cf(Value** args, int count) {
    return binary(args, count, L"bit.xor", [](Bits a, Bits b) { return a ^ b; });
}

Value* not_cf(Value** args, int count) {
    positional(L"bit.not", args, count, 1);
    return result(~bits_of(args[0], L"bit.not"), wide(args[0]));
}

// A positive count shifts left, a negative one right; bits shifted in are zeros (the value
// is shifted as unsigned), and a count past the width gives 0.
Value* shift_cf(Value** args, int count) {
    positional(L"bit.shift", args, count, 2);
    const bool is_wide = wide(args[0]);
    const int width = is_wide ? 64 : 32;
    Bits v = bits_of(args[0], L"bit.shift");
    if (!is_wide) {
        v &= 0xFFFFFFFFu;
    }
    const int by = integer_arg(args[1], L"bit.shift");
    if (by >= width || by <= -width) {
        return result(0, is_wide);
    }
    return result(by >= 0 ? v << by : v >> -by, is_wide);
}

// The 0-based position of a 1-based bit index, checked against the value's width.
int bit_position(Value* v, Value* index, const MCHAR* fn_name) {
    const int i = integer_arg(index, fn_name);
    const int width = is_integer64(v) ? 64 : 32;
    if (i < 1 || i > width) {
        throw RuntimeError(std::wstring(fn_name) + L" bit index out of range: ", index);
    }
    return i - 1;
}

Value* get_cf(Value** args, int count) {
    positional(L"bit.get", args, count, 2);
    const int at = bit_position(args[0], args[1], L"bit.get");
    return bool_result(((bits_of(args[0], L"bit.get") >> at) & 1u) != 0);
}

Value* set_cf(Value** args, int count) {
    positional(L"bit.set", args, count, 3);
    const int at = bit_position(args[0], args[1], L"bit.set");
    if (args[2] != &true_value && args[2] != &false_value) {
        throw RuntimeError(L"bit.set needs true or false, got: ", args[2]);
    }
    const Bits v = bits_of(args[0], L"bit.set");
    const Bits mask = Bits{1} << at;
    return result(args[2] == &true_value ? v | mask : v & ~mask, wide(args[0]));
}

Value* flip_cf(Value** args, int count) {
    positional(L"bit.flip", args, count, 2);
    const int at = bit_position(args[0], args[1], L"bit.flip");
    return result(bits_of(args[0], L"bit.flip") ^ (Bits{1} << at), wide(args[0]));
}

Value* int_as_char_cf(Value** args, int count) {
    positional(L"bit.intAsChar", args, count, 1);
    return new String(
        std::wstring(1, static_cast<wchar_t>(integer_arg(args[0], L"bit.intAsChar"))));
}

// The code of the string's first character; 0 for an empty string.
Value* char_as_int_cf(Value** args, int count) {
    positional(L"bit.charAsInt", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"bit.charAsInt")->text;
    return Integer::intern(s.empty() ? 0 : static_cast<int>(s[0]));
}

// Lower-case hex digits without a prefix; negative 32-bit values show their two's complement.
Value* int_as_hex_cf(Value** args, int count) {
    positional(L"bit.intAsHex", args, count, 1);
    Bits v = bits_of(args[0], L"bit.intAsHex");
    if (!is_integer64(args[0])) {
        v &= 0xFFFFFFFFu;
    }
    std::wstring out;
    do {
        out.insert(out.begin(), L"0123456789abcdef"[v & 0xFu]);
        v >>= 4;
    } while (v != 0);
    return new String(out);
}

}  // namespace

void define_bit_builtins() {
    FunctionGroup* bit = define_function_group(L"bit");
    bit->add_function(L"and", and_cf);
    bit->add_function(L"or", or_cf);
    bit->add_function(L"xor", xor_cf);
    bit->add_function(L"not", not_cf);
    bit->add_function(L"shift", shift_cf);
    bit->add_function(L"get", get_cf);
    bit->add_function(L"set", set_cf);
    bit->add_function(L"flip", flip_cf);
    bit->add_function(L"intAsChar", int_as_char_cf);
    bit->add_function(L"charAsInt", char_as_int_cf);
    bit->add_function(L"intAsHex", int_as_hex_cf);
}

}  // namespace mxs::detail
