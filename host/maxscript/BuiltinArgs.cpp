#include "host/maxscript/BuiltinArgs.h"

namespace mxs::detail {

void define_constant(const MCHAR* name, Value* v) {
    Value* key = Name::intern(name);
    globals->put(key, new ConstGlobalThunk(key, v));
}

void define_primitive(const MCHAR* name, primitive_fn fn) {
    define_constant(name, new Primitive(name, fn));
}

void define_function(const MCHAR* name, primitive_fn fn) {
    Value* key = Name::intern(name);
    globals->put(key, new GlobalThunk(key, new Primitive(name, fn)));
}

Array* array_arg(Value* v, const MCHAR* fn_name) {
    if (!is_array(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs an array, got: ", v);
    }
    return static_cast<Array*>(v);
}

String* string_arg(Value* v, const MCHAR* fn_name) {
    if (!is_string(v) || is_name(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a string, got: ", v);
    }
    return static_cast<String*>(v);
}

const std::wstring& text_arg(Value* v, const MCHAR* fn_name) {
    if (!is_string(v) && !is_name(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a string, got: ", v);
    }
    return static_cast<String*>(v)->text;
}

double number_arg(Value* v, const MCHAR* fn_name) {
    if (is_float(v)) {
        return static_cast<double>(static_cast<Float*>(v)->value);
    }
    if (is_integral(v)) {
        return static_cast<double>(integral_value(v));
    }
    throw RuntimeError(std::wstring(fn_name) + L" needs a number, got: ", v);
}

int integer_arg(Value* v, const MCHAR* fn_name) {
    if (!is_number(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs an integer, got: ", v);
    }
    return v->to_int();
}

bool bool_key_arg(Value** args, int count, const MCHAR* key, bool fallback, const MCHAR* fn_name) {
    Value* v = key_arg(args, count, Name::intern(key));
    if (v == &unsupplied) {
        return fallback;
    }
    if (v != &true_value && v != &false_value) {
        throw RuntimeError(std::wstring(fn_name) + L" " + key + L": needs true or false, got: ", v);
    }
    return v == &true_value;
}

int positional(const MCHAR* fn_name, Value** args, int count, int wanted) {
    const int n = count_positional_args(args, count);
    check_arg_count_or_throw(fn_name, wanted, n);
    return n;
}

int positional(const MCHAR* fn_name, Value** args, int count, int min, int max) {
    const int n = count_positional_args(args, count);
    if (n < min) {
        check_arg_count_or_throw(fn_name, min, n);
    }
    if (n > max) {
        check_arg_count_or_throw(fn_name, max, n);
    }
    return n;
}

}  // namespace mxs::detail
