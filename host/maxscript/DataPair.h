// DataPair values: two values, reached as `.v1` and `.v2`, or by the names given when the pair
// was made (`DataPair key:#a value:1` has `.key` and `.value` too).
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

// A pair; `name1` and `name2` are interned names, or both null for a pair without names.
Value* make_data_pair(Value* v1, Value* v2, Value* name1 = nullptr, Value* name2 = nullptr);
bool is_data_pair(const Value* v);
// A new pair with the same values and names.
Value* copy_data_pair(Value* pair);

}  // namespace mxs::detail
