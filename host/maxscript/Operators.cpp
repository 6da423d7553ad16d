#include "host/maxscript/Operators.h"

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "host/maxscript/BitArrays.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Collector.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/Geometry.h"
#include "host/maxscript/Numeric.h"
#include "host/maxscript/PrintedText.h"
#include "host/maxscript/StructMembers.h"
#include "host/maxscript/TextStreams.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

using Bits = unsigned long long;

int wrap(Bits v) {
    return static_cast<int>(static_cast<unsigned>(v));
}
long long wrap64(Bits v) {
    return static_cast<long long>(v);
}

[[noreturn]] void no_operator(const MCHAR* op, Value* v) {
    throw RuntimeError(std::wstring(L"No \"") + op + L"\" function for ", v);
}

Value* numeric(Value* a, Value* b, const MCHAR* op, ArithOp kind) {
    Number x;
    Number y;
    if (unbox(a, x) && unbox(b, y)) {
        return box(arithmetic(kind, x, y));
    }
    if (Value* components = component_arith(op[0], a, b)) {
        return components;
    }
    if (Value* transformed = matrix_arith(op[0], a, b)) {
        return transformed;
    }
    if (Value* bits = bitarray_arith(op[0], a, b)) {
        return bits;
    }
    no_operator(op, is_number(a) ? b : a);
}

[[noreturn]] void no_conversion(Value* v, Value* target) {
    throw RuntimeError(L"Unable to convert: " + printed_for_message(v) + L" to type: " +
                       printed_for_message(target));
}

// A number's value without rounding an Integer64 to a float's precision.
double as_double(Value* v) {
    return is_float(v) ? static_cast<double>(static_cast<Float*>(v)->value)
                       : static_cast<double>(integral_value(v));
}

}  // namespace

void check_joined_length(const String* a, const String* b) {
    if (a->text.size() + b->text.size() > kLongestString) {
        throw RuntimeError(L"String too long: " + std::to_wstring(a->text.size()) + L" + " +
                           std::to_wstring(b->text.size()) + L" characters");
    }
}

void check_joined_length(const Array* a, const Array* b) {
    if (a->data.size() + b->data.size() > kLargestArray) {
        throw RuntimeError(L"Array too large: " + std::to_wstring(a->data.size()) + L" + " +
                           std::to_wstring(b->data.size()) + L" elements");
    }
}

Value* arith_add(Value* a, Value* b) {
    if (is_string(a)) {
        if (!is_string(b)) {
            no_operator(L"+", b);
        }
        check_joined_length(static_cast<String*>(a), static_cast<String*>(b));
        return new String(
            static_cast<String*>(a)->text.joined(static_cast<String*>(b)->text.view()));
    }
    if (is_array(a)) {
        if (!is_array(b)) {
            no_operator(L"+", b);
        }
        check_joined_length(static_cast<Array*>(a), static_cast<Array*>(b));
        auto* out = new Array(0);
        const auto& more = static_cast<Array*>(b)->data;
        counting_growth(out->data, [&] {
            out->data.reserve(static_cast<Array*>(a)->data.size() + more.size());
            out->data = static_cast<Array*>(a)->data;
            out->data.insert(out->data.end(), more.begin(), more.end());
        });
        return out;
    }
    return numeric(a, b, L"+", ArithOp::Add);
}

Value* arith_sub(Value* a, Value* b) {
    return numeric(a, b, L"-", ArithOp::Sub);
}

Value* arith_mul(Value* a, Value* b) {
    return numeric(a, b, L"*", ArithOp::Mul);
}

Value* arith_div(Value* a, Value* b) {
    return numeric(a, b, L"/", ArithOp::Div);
}

Value* arith_pow(Value* a, Value* b) {
    if (is_integral(a) && is_integral(b) && integral_value(b) >= 0) {
        long long e = integral_value(b);
        Bits result = 1;
        auto ubase = static_cast<Bits>(integral_value(a));
        while (e > 0) {
            if (e & 1) {
                result *= ubase;
            }
            ubase *= ubase;
            e >>= 1;
        }
        if (is_integer64(a) || is_integer64(b)) {
            return Integer64::intern(wrap64(result));
        }
        return box_integer(wrap(result));
    }
    if (!is_number(a)) {
        no_operator(L"^", a);
    }
    if (!is_number(b)) {
        no_operator(L"^", b);
    }
    return Float::intern(std::pow(a->to_float(), b->to_float()));
}

Value* arith_negate(Value* a) {
    if (is_integer(a)) {
        return box_integer(wrap(0 - static_cast<Bits>(static_cast<Integer*>(a)->value)));
    }
    if (is_integer64(a)) {
        return Integer64::intern(wrap64(0 - static_cast<Bits>(integral_value(a))));
    }
    if (is_float(a)) {
        return Float::intern(-static_cast<Float*>(a)->value);
    }
    if (is_component_value(a)) {
        return component_negate(static_cast<ComponentValue*>(a));
    }
    if (is_bitarray(a)) {
        return bitarray_complement(static_cast<BitArrayValue*>(a));
    }
    no_operator(L"-", a);
}

bool values_equal(Value* a, Value* b) {
    if (a == b) {
        return true;
    }
    Number x;
    Number y;
    if (unbox(a, x) && unbox(b, y)) {
        return numbers_equal(x, y);
    }
    if (is_string(a) && is_string(b)) {
        return static_cast<String*>(a)->text == static_cast<String*>(b)->text;
    }
    if (is_component_value(a) && is_component_value(b)) {
        return components_equal(static_cast<ComponentValue*>(a), static_cast<ComponentValue*>(b));
    }
    if (is_bitarray(a) && is_bitarray(b)) {
        return bitarrays_equal(static_cast<BitArrayValue*>(a), static_cast<BitArrayValue*>(b));
    }
    if (is_box2(a)) {
        return boxes_equal(a, b);
    }
    if (is_matrix3(a)) {
        return matrices_equal(a, b);
    }
    HostValue* host_a = as_host_value(a);
    HostValue* host_b = as_host_value(b);
    return host_a && host_b && host_a->host_object() &&
           host_a->host_object() == host_b->host_object();
}

namespace {

// 0 and -0 are equal, so they hash alike.
std::size_t number_hash(double d) {
    return std::hash<double>{}(d == 0.0 ? 0.0 : d);
}

}  // namespace

std::size_t equality_hash(Value* v) {
    Number n;
    if (unbox(v, n)) {
        return number_hash(n.as_double());
    }
    if (is_string(v)) {
        return std::hash<std::wstring>{}(static_cast<String*>(v)->text);
    }
    if (is_component_value(v)) {
        std::size_t h = std::hash<const void*>{}(v->tag);
        for (float c : static_cast<ComponentValue*>(v)->c) {
            h = h * 31 + number_hash(c);
        }
        return h;
    }
    // Equal by contents, rare in bulk: one bucket per class.
    if (is_bitarray(v) || is_box2(v) || is_matrix3(v)) {
        return std::hash<const void*>{}(v->tag);
    }
    HostValue* host = as_host_value(v);
    if (host && host->host_object()) {
        return std::hash<const void*>{}(host->host_object());
    }
    return std::hash<const void*>{}(v);
}

int values_compare(Value* a, Value* b, const MCHAR* op) {
    Number x;
    Number y;
    if (unbox(a, x) && unbox(b, y)) {
        return numbers_order(x, y);
    }
    if (is_string(a) && is_string(b)) {
        return static_cast<String*>(a)->text.compare(static_cast<String*>(b)->text);
    }
    if (is_name(a) && is_name(b)) {
        // Names order alphabetically, ignoring case, as they compare equal.
        return fold_case(std::wstring(static_cast<Name*>(a)->text.view()))
            .compare(fold_case(std::wstring(static_cast<Name*>(b)->text.view())));
    }
    no_operator(op, is_number(a) || is_string(a) ? b : a);
}

bool truth(Value* v) {
    if (v == &true_value) {
        return true;
    }
    if (v == &false_value) {
        return false;
    }
    throw RuntimeError(L"Unable to convert: " + printed_for_message(v) + L" to type: Boolean");
}

Value* convert_as(Value* v, Value* target) {
    if (target == &class_tag_String) {
        if (is_string(v)) {
            return v;
        }
        return new String(value_as_text(v));
    }
    if (target == &class_tag_Integer || target == &class_tag_Float ||
        target == &class_tag_Integer64) {
        if (v->tag == target) {
            return v;
        }
        double number = 0.0;
        if (is_number(v)) {
            if (is_integral(v) && target == &class_tag_Integer64) {
                return Integer64::intern(integral_value(v));
            }
            number = as_double(v);
        } else if (is_string(v) && !is_name(v)) {
            const std::wstring& text = static_cast<String*>(v)->text;
            wchar_t* end = nullptr;
            number = std::wcstod(text.c_str(), &end);
            if (end == text.c_str() || *end != L'\0' || !std::isfinite(number)) {
                return &undefined;
            }
            // A string out of the target's range converts to nothing, as a bad string does.
            if ((target == &class_tag_Integer &&
                 (number >= 2147483648.0 || number < -2147483648.0)) ||
                (target == &class_tag_Integer64 &&
                 (number >= 9223372036854775808.0 || number < -9223372036854775808.0))) {
                return &undefined;
            }
        } else {
            no_conversion(v, target);
        }
        if (target == &class_tag_Float) {
            return Float::intern(static_cast<float>(number));
        }
        // Truncation toward zero; a number out of range cannot be converted.
        if (target == &class_tag_Integer) {
            if (!std::isfinite(number) || number >= 2147483648.0 || number < -2147483648.0) {
                no_conversion(v, target);
            }
            return box_integer(static_cast<int>(number));
        }
        if (!std::isfinite(number) || number >= 9223372036854775808.0 ||
            number < -9223372036854775808.0) {
            no_conversion(v, target);
        }
        return Integer64::intern(static_cast<long long>(number));
    }
    if (target == &class_tag_Name && is_string(v)) {
        return Name::intern(static_cast<String*>(v)->text.c_str());
    }
    if (is_string(v)) {
        if (target == &class_tag_StringStream) {
            return new StringStreamValue(static_cast<String*>(v)->text);
        }
        if (target == &class_tag_Point2 || target == &class_tag_Point3 ||
            target == &class_tag_Point4) {
            if (Value* point = point_from_text(static_cast<String*>(v)->text, target)) {
                return point;
            }
            no_conversion(v, target);
        }
    }
    if (target == &class_tag_Array && is_array(v)) {
        auto* copy = new Array(0);
        counting_growth(copy->data, [&] { copy->data = static_cast<Array*>(v)->data; });
        return copy;
    }
    if (target == &class_tag_Array && is_bitarray(v)) {
        return bitarray_to_array(static_cast<BitArrayValue*>(v));
    }
    if (target == &class_tag_BitArray && (is_array(v) || is_bitarray(v))) {
        return bitarray_from(v);
    }
    if (target == &class_tag_Array) {
        if (HostValue* host = as_host_value(v)) {
            if (Array* copy = host->to_array()) {
                return copy;
            }
        }
    }
    if (v->tag == target) {
        return v;
    }
    no_conversion(v, target);
}

int index_value(Value* index) {
    if (!is_number(index)) {
        throw RuntimeError(L"Array index must be a number, got: ", index);
    }
    const int i = index->to_int();
    if (i < 1) {
        throw RuntimeError(L"Array index must be positive number, got: ", index);
    }
    return i;
}

namespace {

Value* count_name() {
    static Value* name = Name::intern(L"count");
    return name;
}

[[noreturn]] void unknown_property(Value* obj, Value* name) {
    StringStream s;
    name->sprint(&s);
    throw RuntimeError(L"Unknown property: \"" + s.text() + L"\" in ", obj);
}

}  // namespace

Value* get_property(Value* obj, Value* name, const Value* accessor) {
    if (HostValue* host = as_host_value(obj)) {
        if (Value* v = host->get_property(name)) {
            return v;
        }
    } else if (is_struct(obj)) {
        auto* inst = static_cast<Struct*>(obj);
        const int i = inst->definition->member_index(name);
        if (i >= 0) {
            check_member_access(inst->definition, i, accessor);
            const auto slot = static_cast<std::size_t>(i);
            if (inst->definition->members[slot].is_function) {
                return new StructMethod(inst, inst->member_data[slot]);
            }
            return inst->member_data[slot];
        }
    } else if (is_component_value(obj)) {
        if (Value* v = component_get(static_cast<ComponentValue*>(obj), name)) {
            return v;
        }
    } else if (is_bitarray(obj)) {
        if (Value* v = bitarray_get_property(static_cast<BitArrayValue*>(obj), name)) {
            return v;
        }
    } else if (is_structdef(obj)) {
        auto* def = static_cast<StructDef*>(obj);
        if (const int i = def->member_index(name); i >= 0) {
            check_member_access(def, i, accessor);
        }
        if (Value* fn = definition_function(def, name)) {
            return fn;
        }
    } else if (name == count_name()) {
        if (is_array(obj)) {
            return Integer::intern(static_cast<Array*>(obj)->count());
        }
        if (is_string(obj)) {
            return Integer::intern(static_cast<int>(static_cast<String*>(obj)->text.size()));
        }
    }
    unknown_property(obj, name);
}

Value* set_property(Value* obj, Value* name, Value* v, const Value* accessor) {
    if (HostValue* host = as_host_value(obj)) {
        if (host->set_property(name, v)) {
            return v;
        }
    } else if (is_struct(obj)) {
        auto* inst = static_cast<Struct*>(obj);
        const int i = inst->definition->member_index(name);
        if (i >= 0) {
            check_member_access(inst->definition, i, accessor);
            inst->member_data[static_cast<std::size_t>(i)] = v;
            return v;
        }
    } else if (is_component_value(obj)) {
        if (component_set(static_cast<ComponentValue*>(obj), name, v)) {
            return v;
        }
    } else if (is_bitarray(obj)) {
        if (bitarray_set_property(static_cast<BitArrayValue*>(obj), name, v)) {
            return v;
        }
    } else if (name == count_name() && is_array(obj)) {
        if (!is_integer(v) || v->to_int() < 0) {
            throw RuntimeError(L"Array count must be a non-negative integer, got: ", v);
        }
        if (static_cast<std::size_t>(v->to_int()) > kLargestArray) {
            throw RuntimeError(L"Array count too large: ", v);
        }
        auto& data = static_cast<Array*>(obj)->data;
        counting_growth(data,
                        [&] { data.resize(static_cast<std::size_t>(v->to_int()), &undefined); });
        return v;
    }
    unknown_property(obj, name);
}

namespace {

// `s[i] = "c"`: sets the character in place (the documented form takes a one-character string).
Value* set_string_element(String* s, Value* index, Value* v) {
    const auto i = static_cast<std::size_t>(index_value(index));
    if (i > s->text.size()) {
        throw RuntimeError(L"String index out of range: ", index);
    }
    if (!is_string(v) || is_name(v) || static_cast<String*>(v)->text.size() != 1) {
        throw RuntimeError(L"String element must be a one-character string, got: ", v);
    }
    s->set_char_at(i - 1, static_cast<String*>(v)->text[0]);
    return v;
}

}  // namespace

Value* get_index(Value* obj, Value* index) {
    if (is_array(obj)) {
        const auto i = static_cast<std::size_t>(index_value(index));
        auto& data = static_cast<Array*>(obj)->data;
        return i <= data.size() ? data[i - 1] : &undefined;
    }
    if (is_string(obj) && !is_name(obj)) {
        const auto i = static_cast<std::size_t>(index_value(index));
        const StringText& text = static_cast<String*>(obj)->text;
        if (i > text.size()) {
            throw RuntimeError(L"String index out of range: ", index);
        }
        return new String(std::wstring(1, text[i - 1]));
    }
    if (is_bitarray(obj)) {
        return bitarray_get_index(static_cast<BitArrayValue*>(obj), index);
    }
    if (HostValue* host = as_host_value(obj)) {
        return host->get_indexed(index);
    }
    throw RuntimeError(L"No \"get\" function for ", obj);
}

Value* set_index(Value* obj, Value* index, Value* v) {
    if (is_array(obj)) {
        const auto i = static_cast<std::size_t>(index_value(index));
        if (i > kLargestArray) {
            throw RuntimeError(L"Array index too large: ", index);
        }
        auto& data = static_cast<Array*>(obj)->data;
        if (i > data.size()) {
            counting_growth(data, [&] { data.resize(i, &undefined); });
        }
        data[i - 1] = v;
        return v;
    }
    if (is_string(obj) && !is_name(obj)) {
        return set_string_element(static_cast<String*>(obj), index, v);
    }
    if (is_bitarray(obj)) {
        return bitarray_set_index(static_cast<BitArrayValue*>(obj), index, v);
    }
    if (HostValue* host = as_host_value(obj)) {
        return host->put_indexed(index, v);
    }
    throw RuntimeError(L"No \"put\" function for ", obj);
}

}  // namespace mxs::detail
