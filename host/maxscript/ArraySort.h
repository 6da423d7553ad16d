// Sorting an array's elements in the order of `<`, as `sort` does.
#pragma once

#include <vector>

#include "maxscript/maxscript.h"

namespace mxs::detail {

// Stable; raises the error `<` raises for elements that cannot be compared.
void sort_values(std::vector<Value*>& values);

}  // namespace mxs::detail
