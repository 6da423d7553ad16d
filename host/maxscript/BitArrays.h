// What the language does with bit arrays: their operators, properties, indexing, conversions
// and the collection functions (append, findItem, ...) that take them.
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

// `a + b` (union), `a - b` (difference), `a * b` (intersection) when either operand is a bit
// array (the other must be one too); null when neither is.
Value* bitarray_arith(wchar_t op, Value* a, Value* b);
// `-b`: the bits below b.count inverted.
Value* bitarray_complement(BitArrayValue* b);
bool bitarrays_equal(const BitArrayValue* a, const BitArrayValue* b);

// `.count`, `.numberSet`, `.isEmpty`; null for another name.
Value* bitarray_get_property(BitArrayValue* b, Value* name);
// `.count = n`; false for another name.
bool bitarray_set_property(BitArrayValue* b, Value* name, Value* v);
// `b[i]` is true or false; `b[i] = true/false`.
Value* bitarray_get_index(BitArrayValue* b, Value* index);
Value* bitarray_set_index(BitArrayValue* b, Value* index, Value* v);

// The set bits' numbers in order (`b as array`, `for i in b`).
Array* bitarray_to_array(const BitArrayValue* b);
// `v as BitArray` for an array of positive integers or a bit array (a copy).
BitArrayValue* bitarray_from(Value* v);

// The function the compiler calls for a literal `#{...}`: its arguments are (from, to) pairs,
// `to` undefined for a single number.
Value* bitarray_literal_function();

// The collection functions on a bit array as their first argument.
Value* bitarray_append(BitArrayValue* b, Value* index);
Value* bitarray_find_item(BitArrayValue* b, Value* index);
Value* bitarray_delete_item(BitArrayValue* b, Value* index);
Value* bitarray_join(BitArrayValue* b, Value* other);

}  // namespace mxs::detail
