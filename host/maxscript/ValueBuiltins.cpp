// Functions about values in general: their properties, their classes, and the clock.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/DateTimes.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/Operators.h"

namespace mxs::detail {

namespace {

ValueMetaClass class_tag_Number(L"Number");
ValueMetaClass class_tag_Value(L"Value");

// `getPropNames v`: the names of a structure's members, or of a point's or colour's
// components; an empty array for values without named properties.
Value* get_prop_names_cf(Value** args, int count) {
    positional(L"getPropNames", args, count, 1);
    auto* out = new Array(0);
    if (is_struct(args[0])) {
        for (const auto& member : static_cast<Struct*>(args[0])->definition->members) {
            out->append(member.name);
        }
    } else if (is_component_value(args[0])) {
        static const MCHAR* const colour_names[] = {L"r", L"g", L"b", L"a"};
        static const MCHAR* const point_names[] = {L"x", L"y", L"z", L"w"};
        const MCHAR* const* names = args[0]->tag == &class_tag_Color ? colour_names : point_names;
        const int n =
            args[0]->tag == &class_tag_Color ? 4 : static_cast<ComponentValue*>(args[0])->size();
        for (int i = 0; i < n; ++i) {
            out->append(Name::intern(names[i]));
        }
    }
    return out;
}

// `hasProperty v #name` (a name or a string): whether reading the property works.
Value* has_property_cf(Value** args, int count) {
    positional(L"hasProperty", args, count, 2);
    Value* name = is_name(args[1])
                      ? args[1]
                      : Name::intern(string_arg(args[1], L"hasProperty")->text.c_str());
    try {
        get_property(args[0], name);
        return &true_value;
    } catch (RuntimeError&) {
        return &false_value;
    }
}

// Numbers are of the Number superclass; the other values of the script runtime's own classes
// are plain Values.
Value* super_class_of_cf(Value** args, int count) {
    positional(L"superClassOf", args, count, 1);
    if (auto* host = host_class_queries().super_class_of) {
        if (Value* cls = host(args[0])) {
            return cls;
        }
    }
    return is_number(args[0]) ? &class_tag_Number : &class_tag_Value;
}

// Milliseconds since midnight, local time (the host's clock resets at midnight too).
Value* time_stamp_cf(Value** args, int count) {
    positional(L"timeStamp", args, count, 0);
    const LocalClock now = local_clock_now();
    const std::tm& t = now.parts;
    return Integer::intern(((t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec) * 1000 + now.millisecond);
}

// `getLocalTime()`: #(year, month, day of the week (1 = Sunday), day, hour, minute, second,
// millisecond).
Value* get_local_time_cf(Value** args, int count) {
    positional(L"getLocalTime", args, count, 0);
    const LocalClock now = local_clock_now();
    const std::tm& local = now.parts;
    auto* out = new Array(0);
    for (int part : {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec, now.millisecond}) {
        out->append(Integer::intern(part));
    }
    return out;
}

Value* is_struct_cf(Value** args, int count) {
    positional(L"isStruct", args, count, 1);
    return bool_result(is_struct(args[0]));
}

Value* is_struct_def_cf(Value** args, int count) {
    positional(L"isStructDef", args, count, 1);
    return bool_result(is_structdef(args[0]));
}

// `close_enough a b n`: whether two numbers differ by no more than n steps of single
// precision at their size (n = 10 is the usual choice in scripts).
Value* close_enough_cf(Value** args, int count) {
    positional(L"close_enough", args, count, 3);
    const double a = number_arg(args[0], L"close_enough");
    const double b = number_arg(args[1], L"close_enough");
    const int steps = integer_arg(args[2], L"close_enough");
    const double size = std::max({std::fabs(a), std::fabs(b), 1.0});
    return bool_result(std::fabs(a - b) <=
                       size * steps * static_cast<double>(std::numeric_limits<float>::epsilon()));
}

// `swap a b` with two places is compiled as their exchange; what reaches this function was
// given something else.
Value* swap_cf(Value** args, int count) {
    positional(L"swap", args, count, 2);
    throw RuntimeError(L"swap needs two places (variables, elements or properties), got: ",
                       args[0]);
}

}  // namespace

void define_value_builtins() {
    define_constant(L"Number", &class_tag_Number);
    define_primitive(L"getPropNames", get_prop_names_cf);
    define_primitive(L"hasProperty", has_property_cf);
    define_primitive(L"superClassOf", super_class_of_cf);
    define_primitive(L"timeStamp", time_stamp_cf);
    define_primitive(L"getLocalTime", get_local_time_cf);
    define_primitive(L"isStruct", is_struct_cf);
    define_primitive(L"isStructDef", is_struct_def_cf);
    define_primitive(L"close_enough", close_enough_cf);
    define_function(L"swap", swap_cf);
}

}  // namespace mxs::detail
