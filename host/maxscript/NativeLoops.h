// Native loops of the script library that may run long (over arrays of millions of elements,
// strings of tens of millions of characters) look at the script's clock as they go, so that an
// interrupt or the time limit stops them as it stops a script's own loop.
#pragma once

#include <cstddef>

#include "standin/ScriptRuntime.h"

namespace mxs::detail {

// Looks at the clock on every 65,536th turn of a loop, counting from 0: one atomic load then,
// a mask test otherwise.
inline void check_clock_at(std::size_t turn) {
    if ((turn & 0xFFFF) == 0) {
        check_script_interrupt();
    }
}

}  // namespace mxs::detail
