// What other parts of the runtime need of Dictionary values (Dictionary.cpp).
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

bool is_dictionary(const Value* v);
// A new dictionary with the same key type and pairs (the values themselves are shared).
Value* copy_dictionary(Value* dictionary);

}  // namespace mxs::detail
