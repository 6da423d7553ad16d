// How deep script calls may go on the thread's real stack. The call limit alone does not bound
// it: one call level can nest hundreds of expressions around the next call, and what a
// native function called at the deepest level needs (a parse for `execute`, a short regular
// expression match) comes on top. So every call also checks that its frame lies above a floor
// that keeps a reserve for that work free at the bottom of the stack.
#pragma once

#include <cstdint>

namespace mxs::detail {

// The lowest address a call's frame may have on the calling thread, or 0 when the thread's
// stack cannot be learnt (no check then).
std::uintptr_t native_stack_floor();

// Whether the caller's frame lies within a small margin of the end of the thread's stack: for
// recursive native code (the parser) that must stop before the stack ends, on any thread,
// whatever reserve the calls keep.
bool native_stack_nearly_full();

// Whether the caller's frame lies below `floor`.
[[gnu::always_inline]] inline bool below_stack_floor(std::uintptr_t floor) {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < floor;
}

}  // namespace mxs::detail
