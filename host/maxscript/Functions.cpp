#include <string>

#include "host/maxscript/Code.h"
#include "host/maxscript/ScriptCalls.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

using mxs::detail::call_script_function;

ValueMetaClass class_tag_Primitive(L"Primitive");
ValueMetaClass class_tag_MAXScriptFunction(L"MAXScriptFunction");

Function::Function(ValueMetaClass* class_tag, Value* fn_name) : Value(class_tag), name(fn_name) {}

Function::Function(ValueMetaClass* class_tag, Value* fn_name, StaticStorage s)
    : Value(class_tag, s), name(fn_name) {}

void Function::gc_trace() {
    mark(name);
}

void Function::sprin1(CharStream* s) {
    name->sprint(s);
    s->puts(L"()");
}

Primitive::Primitive(const MCHAR* fn_name, primitive_fn fn)
    : Function(&class_tag_Primitive, Name::intern(fn_name)), fn_ptr(fn) {}

Value* Primitive::apply(Value** arglist, int count, CallContext*) {
    return fn_ptr(arglist, count);
}

MAXScriptFunction::MAXScriptFunction(Value* fn_name, Value* compiled, Value* made_in)
    : Function(&class_tag_MAXScriptFunction, fn_name), code(compiled), context(made_in) {}

Value* MAXScriptFunction::apply(Value** arglist, int count, CallContext*) {
    return call_script_function(this, arglist, count, nullptr);
}

void MAXScriptFunction::gc_trace() {
    Function::gc_trace();
    mark(code);
    mark(context);
}

int script_function_arity(Value* fn) {
    if (fn->tag != &class_tag_MAXScriptFunction) {
        return -1;
    }
    return static_cast<mxs::detail::FunctionCode*>(static_cast<MAXScriptFunction*>(fn)->code)
        ->positional_count;
}

int count_positional_args(Value** arg_list, int count) {
    for (int i = 0; i < count; ++i) {
        if (arg_list[i] == &keyarg_marker) {
            return i;
        }
    }
    return count;
}

Value* key_arg(Value** arg_list, int count, Value* key_name) {
    for (int i = count_positional_args(arg_list, count) + 1; i + 1 < count; i += 2) {
        if (arg_list[i] == key_name) {
            return arg_list[i + 1];
        }
    }
    return &unsupplied;
}

void check_arg_count_or_throw(const MCHAR* fn_name, int wanted, int got) {
    if (wanted != got) {
        throw RuntimeError(L"Wrong number of arguments in call to " + std::wstring(fn_name) +
                           L": got " + std::to_wstring(got) + L", expected " +
                           std::to_wstring(wanted));
    }
}
