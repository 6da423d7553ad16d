// The built-in functions and constants, entered into the globals by init_MAXScript.
#pragma once

namespace mxs::detail {

void define_builtins();

}  // namespace mxs::detail
