// The language's operators on values: arithmetic, comparison, conversion with `as`, truth
// tests, properties and indexing.
#pragma once

#include <cstddef>

#include "maxscript/maxscript.h"

namespace mxs::detail {

Value* arith_add(Value* a, Value* b);

// Raise an error when joining would make a string or an array larger than a script may build.
void check_joined_length(const String* a, const String* b);
void check_joined_length(const Array* a, const Array* b);
Value* arith_sub(Value* a, Value* b);
Value* arith_mul(Value* a, Value* b);
Value* arith_div(Value* a, Value* b);
Value* arith_pow(Value* a, Value* b);
Value* arith_negate(Value* a);

// `==`: numbers by value, strings case-sensitively, everything else by identity (names are
// interned without regard to case, so #abc == #ABC).
bool values_equal(Value* a, Value* b);
// A hash that values equal by values_equal share, so that a hash table leaves only the values
// of one bucket to compare with values_equal.
std::size_t equality_hash(Value* v);
// Ordering for < > <= >=: numbers and strings; other values raise an error.
int values_compare(Value* a, Value* b, const MCHAR* op);

// The Boolean value of a test: anything but true or false raises a conversion error.
bool truth(Value* v);

Value* convert_as(Value* v, Value* target_class);

// `obj.name`, `obj.name = v`; `name` is an interned name. `accessor` is the `this` of the code
// that reads or writes (null outside member functions): a structure's private members are
// reachable only from its own functions.
Value* get_property(Value* obj, Value* name, const Value* accessor = nullptr);
Value* set_property(Value* obj, Value* name, Value* v, const Value* accessor = nullptr);
// `obj[i]` and `obj[i] = v`, 1-based.
Value* get_index(Value* obj, Value* index);
Value* set_index(Value* obj, Value* index, Value* v);

// Integer value of a 1-based index, or an error naming the offending value.
int index_value(Value* index);

}  // namespace mxs::detail
