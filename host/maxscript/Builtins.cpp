#include "host/maxscript/Builtins.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <unordered_map>

#include "host/maxscript/ArraySort.h"
#include "host/maxscript/BitArrays.h"
#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Collector.h"
#include "host/maxscript/Components.h"
#include "host/maxscript/CurrentException.h"
#include "host/maxscript/DataPair.h"
#include "host/maxscript/Dictionary.h"
#include "host/maxscript/Geometry.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/NativeLoops.h"
#include "host/maxscript/Operators.h"
#include "host/maxscript/PrintedText.h"
#include "host/maxscript/SourceFiles.h"
#include "host/maxscript/StackRoot.h"
#include "host/maxscript/TextSearch.h"
#include "host/maxscript/TextStreams.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

// A name prints as it was first spelled in the session. The host has spelled the one-letter
// names (the components `.x`, `.r`, `.a`, ...) in lower case before any script runs, so a
// script's `A` or `X` prints as `a` or `x`, as scripts written for it expect.
void intern_host_spellings() {
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
        const wchar_t spelled[2] = {letter, L'\0'};
        Name::intern(spelled);
    }
}

// `print v to:stream` and `format "..." v to:stream` write to the stream when given one.
// `print` maps over an array, one element per line, unless `#noMap` follows the value.
Value* print_cf(Value** args, int count) {
    const bool no_map =
        count_positional_args(args, count) == 2 && is_name_spelled(args[1], L"noMap");
    if (!no_map) {
        positional(L"print", args, count, 1);
    }
    Value* to = key_arg(args, count, Name::intern(L"to"));
    if (is_array(args[0]) && !no_map) {
        auto* array = static_cast<Array*>(args[0]);
        std::wstring lines;
        for (std::size_t i = 0; i < array->data.size(); ++i) {
            lines += printed_value(array->data[i]);
            lines += L'\n';
        }
        write_to(to, lines, L"print");
        return &ok;
    }
    write_to(to, printed_value(args[0]) + L"\n", L"print");
    return args[0];
}

Value* format_cf(Value** args, int count) {
    const int n = count_positional_args(args, count);
    if (n < 1) {
        check_arg_count_or_throw(L"format", 1, n);
    }
    const std::wstring& fmt = string_arg(args[0], L"format")->text;
    PrintedText out;
    int next = 1;
    for (wchar_t c : fmt) {
        if (c == L'%' && next < n) {
            args[next++]->sprint(&out);
        } else {
            out.puts(std::wstring(1, c));
        }
    }
    write_to(key_arg(args, count, Name::intern(L"to")), out.text(), L"format");
    return &ok;
}

Value* append_cf(Value** args, int count) {
    positional(L"append", args, count, 2);
    if (is_string(args[0]) && !is_name(args[0])) {
        String* more = string_arg(args[1], L"append");
        check_joined_length(static_cast<String*>(args[0]), more);
        static_cast<String*>(args[0])->text += more->text;
        return args[0];
    }
    if (is_array(args[0])) {
        // Checked first: the common case needs no look at the value's dynamic type.
        static_cast<Array*>(args[0])->append(args[1]);
        return args[0];
    }
    if (HostValue* host = as_host_value(args[0])) {
        return host->append_item(args[1]);
    }
    if (is_bitarray(args[0])) {
        return bitarray_append(static_cast<BitArrayValue*>(args[0]), args[1]);
    }
    array_arg(args[0], L"append")->append(args[1]);
    return args[0];
}

Value* delete_item_cf(Value** args, int count) {
    positional(L"deleteItem", args, count, 2);
    if (HostValue* host = as_host_value(args[0])) {
        return host->delete_item(index_value(args[1]));
    }
    if (is_bitarray(args[0])) {
        return bitarray_delete_item(static_cast<BitArrayValue*>(args[0]), args[1]);
    }
    Array* a = array_arg(args[0], L"deleteItem");
    const int i = index_value(args[1]);
    if (i > a->count()) {
        throw RuntimeError(L"deleteItem index out of range: ", args[1]);
    }
    a->data.erase(a->data.begin() + (i - 1));
    return a;
}

Value* insert_item_cf(Value** args, int count) {
    positional(L"insertItem", args, count, 3);
    Array* a = array_arg(args[1], L"insertItem");
    const int i = index_value(args[2]);
    if (i > a->count() + 1) {
        throw RuntimeError(L"insertItem index out of range: ", args[2]);
    }
    counting_growth(a->data, [&] { a->data.insert(a->data.begin() + (i - 1), args[0]); });
    return a;
}

Value* find_item_cf(Value** args, int count) {
    positional(L"findItem", args, count, 2);
    if (is_bitarray(args[0])) {
        return bitarray_find_item(static_cast<BitArrayValue*>(args[0]), args[1]);
    }
    Array* a = array_arg(args[0], L"findItem");
    for (int i = 0; i < a->count(); ++i) {
        check_clock_at(static_cast<std::size_t>(i));
        if (values_equal(a->data[static_cast<std::size_t>(i)], args[1])) {
            return Integer::intern(i + 1);
        }
    }
    return Integer::intern(0);
}

Value* append_if_unique_cf(Value** args, int count) {
    positional(L"appendIfUnique", args, count, 2);
    Array* a = array_arg(args[0], L"appendIfUnique");
    for (Value* v : a->data) {
        if (values_equal(v, args[1])) {
            return &false_value;
        }
    }
    a->append(args[1]);
    return &true_value;
}

Value* join_cf(Value** args, int count) {
    positional(L"join", args, count, 2);
    if (is_bitarray(args[0])) {
        return bitarray_join(static_cast<BitArrayValue*>(args[0]), args[1]);
    }
    Array* a = array_arg(args[0], L"join");
    check_joined_length(a, array_arg(args[1], L"join"));
    const std::vector<Value*> more = array_arg(args[1], L"join")->data;
    counting_growth(a->data, [&] { a->data.insert(a->data.end(), more.begin(), more.end()); });
    return a;
}

// `copy v #noMap` copies v itself where copy could be mapped over a collection's elements:
// copy is never mapped here, so the name changes nothing.
Value* copy_cf(Value** args, int count) {
    if (positional(L"copy", args, count, 1, 2) == 2 && args[1] != Name::intern(L"noMap")) {
        throw RuntimeError(L"copy: unknown option: ", args[1]);
    }
    if (is_array(args[0])) {
        auto* out = new Array(0);
        counting_growth(out->data, [&] { out->data = static_cast<Array*>(args[0])->data; });
        return out;
    }
    if (is_string(args[0]) && !is_name(args[0])) {
        return new String(static_cast<String*>(args[0])->text);
    }
    if (is_component_value(args[0])) {
        auto* v = static_cast<ComponentValue*>(args[0]);
        return new ComponentValue(v->tag, v->c);
    }
    if (is_bitarray(args[0])) {
        return bitarray_from(args[0]);
    }
    if (is_struct(args[0])) {
        auto* s = static_cast<Struct*>(args[0]);
        return s->definition->copy_of(s);
    }
    if (is_dictionary(args[0])) {
        return copy_dictionary(args[0]);
    }
    if (is_data_pair(args[0])) {
        return copy_data_pair(args[0]);
    }
    if (is_box2(args[0])) {
        return copy_box2(args[0]);
    }
    if (is_matrix3(args[0])) {
        return copy_matrix3(args[0]);
    }
    return args[0];
}

// Arrays are copied with every array inside them (an array met twice is copied once, so
// shared and cyclic structure is kept); other elements are copied as `copy` does. Each new
// array joins its parent before it is filled, so that everything made so far is reachable
// from the first copy while a structure's clone handler runs.
// Arrays nested deeper than this are refused rather than copied on the native stack.
constexpr int kDeepestCopy = 1000;

void deep_copy_into(Array* from, Array* to, std::unordered_map<Value*, Array*>& copies, int depth) {
    if (depth > kDeepestCopy) {
        throw RuntimeError(L"deepCopy: arrays nested deeper than " + std::to_wstring(kDeepestCopy));
    }
    for (std::size_t i = 0; i < from->data.size(); ++i) {
        check_clock_at(i);
        Value* element = from->data[i];
        if (!is_array(element)) {
            Value* arg[] = {element};
            to->append(copy_cf(arg, 1));
            continue;
        }
        const auto known = copies.find(element);
        if (known != copies.end()) {
            to->append(known->second);
            continue;
        }
        auto* inner = new Array(0);
        to->append(inner);
        copies.emplace(element, inner);
        deep_copy_into(static_cast<Array*>(element), inner, copies, depth + 1);
    }
}

Value* deep_copy_cf(Value** args, int count) {
    positional(L"deepCopy", args, count, 1);
    if (!is_array(args[0])) {
        return copy_cf(args, count);
    }
    auto* top = new Array(0);
    StackRoot keep(top);
    std::unordered_map<Value*, Array*> copies{{args[0], top}};
    deep_copy_into(static_cast<Array*>(args[0]), top, copies, 1);
    return top;
}

// `replace s start count new`: s with `count` characters from `start` (1-based) replaced.
Value* replace_cf(Value** args, int count) {
    positional(L"replace", args, count, 4);
    const std::wstring& s = string_arg(args[0], L"replace")->text;
    const int start = index_value(args[1]);
    if (!is_integer(args[2]) || args[2]->to_int() < 0) {
        throw RuntimeError(L"replace needs a non-negative count, got: ", args[2]);
    }
    const auto from = static_cast<std::size_t>(start - 1);
    const auto n = static_cast<std::size_t>(args[2]->to_int());
    if (from + n > s.size()) {
        throw RuntimeError(L"replace range past the end of the string: ", args[1]);
    }
    const std::wstring& with = string_arg(args[3], L"replace")->text;
    const std::size_t length = s.size() - n + with.size();
    if (length > kLongestString) {
        throw RuntimeError(L"String too long: replace would make " + std::to_wstring(length) +
                           L" characters");
    }
    return new String(s.substr(0, from) + with + s.substr(from + n));
}

// `getProperty obj #name` / `setProperty obj #name v`: property access by a name value (a
// name or a string), as `obj.name` does.
Value* property_name_arg(Value* v, const MCHAR* fn_name) {
    if (is_name(v)) {
        return v;
    }
    if (!is_string(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a property name, got: ", v);
    }
    return Name::intern(static_cast<String*>(v)->text.c_str());
}

Value* get_property_cf(Value** args, int count) {
    positional(L"getProperty", args, count, 2);
    return get_property(args[0], property_name_arg(args[1], L"getProperty"));
}

Value* set_property_cf(Value** args, int count) {
    positional(L"setProperty", args, count, 3);
    return set_property(args[0], property_name_arg(args[1], L"setProperty"), args[2]);
}

// `isProperty obj #name`: whether reading the property works.
Value* is_property_cf(Value** args, int count) {
    positional(L"isProperty", args, count, 2);
    Value* name = property_name_arg(args[1], L"isProperty");
    try {
        get_property(args[0], name);
        return &true_value;
    } catch (RuntimeError&) {
        return &false_value;
    }
}

// `execute text`: compiles and runs the text as a script of its own; its value.
Value* execute_cf(Value** args, int count) {
    positional(L"execute", args, count, 1);
    const std::wstring text = string_arg(args[0], L"execute")->text;
    return execute_script_text(text, L"execute");
}

Value* class_of_cf(Value** args, int count) {
    positional(L"classOf", args, count, 1);
    if (auto* host = host_class_queries().class_of) {
        if (Value* cls = host(args[0])) {
            return cls;
        }
    }
    // An instance's class is its definition; a member function taken from one is a function.
    if (is_struct(args[0])) {
        return static_cast<Struct*>(args[0])->definition;
    }
    if (args[0]->tag == &class_tag_StructMethod) {
        return static_cast<StructMethod*>(args[0])->function->tag;
    }
    return args[0]->tag;
}

Value* is_kind_of_cf(Value** args, int count) {
    positional(L"isKindOf", args, count, 2);
    if (auto* host = host_class_queries().is_kind_of) {
        if (const int kind = host(args[0], args[1]); kind >= 0) {
            return bool_result(kind == 1);
        }
    }
    return bool_result(args[1]->tag == &value_metaclass &&
                       args[0]->is_kind_of(static_cast<ValueMetaClass*>(args[1])));
}

Value* gc_cf(Value**, int) {
    Collectable::gc();
    return &ok;
}

Value* get_current_exception_cf(Value** args, int count) {
    positional(L"getCurrentException", args, count, 0);
    if (!handling_exception()) {
        return &undefined;
    }
    return new String(current_exception_message());
}

Value* stricmp_cf(Value** args, int count) {
    positional(L"stricmp", args, count, 2);
    const std::wstring a = fold_case(string_arg(args[0], L"stricmp")->text);
    const std::wstring b = fold_case(string_arg(args[1], L"stricmp")->text);
    const int c = a.compare(b);
    return Integer::intern(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

Value* substring_cf(Value** args, int count) {
    positional(L"substring", args, count, 3);
    const std::wstring& s = string_arg(args[0], L"substring")->text;
    const int start = index_value(args[1]);
    const int length = args[2]->to_int();
    if (static_cast<std::size_t>(start) > s.size()) {
        return new String(L"");
    }
    const std::size_t n = length < 0 ? std::wstring::npos : static_cast<std::size_t>(length);
    return new String(s.substr(static_cast<std::size_t>(start - 1), n));
}

Value* find_string_cf(Value** args, int count) {
    positional(L"findString", args, count, 2);
    const std::wstring& s = string_arg(args[0], L"findString")->text;
    const std::wstring& sub = string_arg(args[1], L"findString")->text;
    const std::size_t at = TextSearch(fold_case(sub)).find(fold_case(s));
    return at == std::wstring::npos ? &undefined : Integer::intern(static_cast<int>(at) + 1);
}

Value* to_lower_cf(Value** args, int count) {
    positional(L"toLower", args, count, 1);
    return new String(fold_case(string_arg(args[0], L"toLower")->text));
}

Value* to_upper_cf(Value** args, int count) {
    positional(L"toUpper", args, count, 1);
    std::wstring s = string_arg(args[0], L"toUpper")->text;
    for (wchar_t& c : s) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return new String(s);
}

// File name parts: the path keeps its trailing separator, the type its dot.
std::size_t name_start(const std::wstring& s) {
    const std::size_t sep = s.find_last_of(L"\\/:");
    return sep == std::wstring::npos ? 0 : sep + 1;
}

Value* get_filename_path_cf(Value** args, int count) {
    positional(L"getFilenamePath", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"getFilenamePath")->text;
    return new String(s.substr(0, name_start(s)));
}

Value* get_filename_file_cf(Value** args, int count) {
    positional(L"getFilenameFile", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"getFilenameFile")->text;
    const std::wstring file = s.substr(name_start(s));
    return new String(file.substr(0, file.find_last_of(L'.')));
}

Value* get_filename_type_cf(Value** args, int count) {
    positional(L"getFilenameType", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"getFilenameType")->text;
    const std::wstring file = s.substr(name_start(s));
    const std::size_t dot = file.find_last_of(L'.');
    return new String(dot == std::wstring::npos ? L"" : file.substr(dot));
}

// Sorts numbers or strings in place; other values raise the comparison's error.
Value* sort_cf(Value** args, int count) {
    positional(L"sort", args, count, 1);
    Array* a = array_arg(args[0], L"sort");
    sort_values(a->data);
    return a;
}

}  // namespace

void define_builtins() {
    define_constant(L"true", &true_value);
    define_constant(L"false", &false_value);
    define_constant(L"on", &true_value);
    define_constant(L"off", &false_value);
    define_constant(L"undefined", &undefined);
    define_constant(L"ok", &ok);
    define_constant(L"unsupplied", &unsupplied);
    define_constant(L"pi", new Float(3.14159265358979f));
    define_constant(L"Integer", &class_tag_Integer);
    define_constant(L"Float", &class_tag_Float);
    define_constant(L"Integer64", &class_tag_Integer64);
    define_constant(L"String", &class_tag_String);
    define_constant(L"Name", &class_tag_Name);
    define_constant(L"Array", &class_tag_Array);
    define_constant(L"BooleanClass", &class_tag_Boolean);
    define_constant(L"UndefinedClass", &class_tag_Undefined);
    define_constant(L"BitArray", &class_tag_BitArray);
    define_constant(L"MAXScriptFunction", &class_tag_MAXScriptFunction);
    define_primitive(L"getSourceFileName", get_source_file_name_cf);
    define_primitive(L"getThisScriptFilename", get_source_file_name_cf);  // the older name

    define_primitive(L"print", print_cf);
    define_primitive(L"format", format_cf);
    define_primitive(L"append", append_cf);
    define_primitive(L"deleteItem", delete_item_cf);
    define_primitive(L"insertItem", insert_item_cf);
    define_primitive(L"findItem", find_item_cf);
    define_primitive(L"appendIfUnique", append_if_unique_cf);
    define_primitive(L"join", join_cf);
    define_primitive(L"copy", copy_cf);
    define_primitive(L"deepCopy", deep_copy_cf);
    define_primitive(L"replace", replace_cf);
    define_primitive(L"classOf", class_of_cf);
    define_primitive(L"getProperty", get_property_cf);
    define_primitive(L"setProperty", set_property_cf);
    define_primitive(L"isProperty", is_property_cf);
    define_primitive(L"execute", execute_cf);
    define_primitive(L"isKindOf", is_kind_of_cf);
    define_primitive(L"gc", gc_cf);
    define_primitive(L"getCurrentException", get_current_exception_cf);
    define_primitive(L"stricmp", stricmp_cf);
    define_primitive(L"substring", substring_cf);
    define_primitive(L"findString", find_string_cf);
    define_primitive(L"toLower", to_lower_cf);
    define_primitive(L"toUpper", to_upper_cf);
    define_primitive(L"getFilenamePath", get_filename_path_cf);
    define_primitive(L"getFilenameFile", get_filename_file_cf);
    define_primitive(L"getFilenameType", get_filename_type_cf);
    define_primitive(L"sort", sort_cf);
    intern_host_spellings();
    define_component_builtins();
    define_math_builtins();
    define_bit_builtins();
    define_macro_script_builtins();
    define_callback_builtins();
    define_rollout_builtins();
    define_headless_host_functions();
    define_string_builtins();
    define_array_builtins();
    define_value_builtins();
    define_dictionary_builtins();
    define_stream_builtins();
    define_file_builtins();
    define_file_system_builtins();
    define_ini_builtins();
    define_data_pair_builtins();
    define_time_builtins();
    define_colour_builtins();
    define_box2_builtins();
    define_matrix3_builtins();
    define_script_file_builtins();
    define_scene_node_builtins();
    Name::mark_host_spellings();
}

}  // namespace mxs::detail
