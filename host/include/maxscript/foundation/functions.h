// Functions: native primitives and script-defined functions. Keyword arguments follow the
// positional ones in an argument list, after `&keyarg_marker`, as (name, value) pairs.
#pragma once

#include "../kernel/value.h"

extern ScripterExport ValueMetaClass class_tag_Primitive;
extern ScripterExport ValueMetaClass class_tag_MAXScriptFunction;

class ScripterExport Function : public Value {
public:
    Function(ValueMetaClass* class_tag, Value* fn_name);
    Value* name;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

protected:
    Function(ValueMetaClass* class_tag, Value* fn_name, StaticStorage s);
};

typedef Value* (*primitive_fn)(Value** arg_list, int count);

class ScripterExport Primitive : public Function {
public:
    Primitive(const MCHAR* fn_name, primitive_fn fn);
    primitive_fn fn_ptr;
    Value* apply(Value** arglist, int count, CallContext* cc = nullptr) override;
};

// A function defined by a script. `code` is the compiled body; `context` is what it was made
// in (the structure instance of a member function, captured variables), or null.
class ScripterExport MAXScriptFunction : public Function {
public:
    MAXScriptFunction(Value* fn_name, Value* compiled, Value* made_in = nullptr);
    Value* code;
    Value* context;
    Value* apply(Value** arglist, int count, CallContext* cc = nullptr) override;
    void gc_trace() override;
};

inline bool is_function(const Value* v) {
    return v->tag == &class_tag_Primitive || v->tag == &class_tag_MAXScriptFunction;
}

// Arguments of a native call: the number of positional ones, and a keyword's value (or
// `&unsupplied` when not passed).
ScripterExport int count_positional_args(Value** arg_list, int count);
ScripterExport Value* key_arg(Value** arg_list, int count, Value* key_name);

ScripterExport void check_arg_count_or_throw(const MCHAR* fn_name, int wanted, int got);
#define check_arg_count(fn, w, g) check_arg_count_or_throw(L## #fn, w, g)
