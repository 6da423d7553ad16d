// What the built-in functions share: checking their arguments and entering them into the
// globals.
#pragma once

#include <string>

#include "maxscript/maxscript.h"

namespace mxs::detail {

// A global that scripts cannot assign: the language's core functions and constants.
void define_constant(const MCHAR* name, Value* v);
void define_primitive(const MCHAR* name, primitive_fn fn);
// An ordinary global holding a native function: for names common enough that scripts use them
// for their own variables (`floor`, `seed`, `close`, `log`).
void define_function(const MCHAR* name, primitive_fn fn);

Array* array_arg(Value* v, const MCHAR* fn_name);
// A string that is no name.
String* string_arg(Value* v, const MCHAR* fn_name);
// A string or a name (what a key or a mode may be given as).
const std::wstring& text_arg(Value* v, const MCHAR* fn_name);
// Integer, Integer64 or Float as a double.
double number_arg(Value* v, const MCHAR* fn_name);
int integer_arg(Value* v, const MCHAR* fn_name);
// A Boolean keyword argument, or `fallback` when it was not passed.
bool bool_key_arg(Value** args, int count, const MCHAR* key, bool fallback, const MCHAR* fn_name);

// The number of positional arguments, which must be `wanted` (or lie in min..max).
int positional(const MCHAR* fn_name, Value** args, int count, int wanted);
int positional(const MCHAR* fn_name, Value** args, int count, int min, int max);

}  // namespace mxs::detail
