// One active script call, linked from the thread's script state (`current_frame`). The
// interpreter keeps `location` current so that errors and call stacks name their position.
#pragma once

#include <cstddef>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

struct CallFrame {
    CallFrame* caller = nullptr;
    Value* function_name = nullptr;  // null for top-level code
    SourceLocation location;
    std::size_t slot_base = 0;  // first slot of this call in the thread's value stack
    Value* self = nullptr;      // the structure instance of a member function, or null
    Value* context = nullptr;   // the function's captured variables, or null
};

}  // namespace mxs::detail
