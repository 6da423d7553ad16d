// The standard library's regular expressions recurse once per character a repetition takes
// (more for each group nested inside it): "(a|b)*" over 100,000 characters overflows a thread's
// usual 8 MiB stack and ends the process. Matching on a long input therefore runs on a thread of
// its own with a large stack, and longer inputs are refused as a script error. However large,
// a stack can still be too small for a pattern of deeply nested groups, so the work watches
// how deep it has gone (deep_stack_floor) and stops with an error before it overflows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "host/dotnet/NetValue.h"

namespace dotnet {

// The longest input regular expressions take (characters).
constexpr std::size_t kLongestRegexInput = std::size_t{1} << 19;

// Runs `work` where `input_length` characters of recursion fit: on the calling thread for
// short inputs, else on a thread with a large stack, which it waits for. Work that is
// `watched` (it calls check_deep_stack at every step, a bounded number of frames apart) starts
// on the calling thread whatever its input, and moves to the large stack only when it runs out
// of the caller's: most searches of long inputs need little stack, and a thread per call costs
// more than they do. An exception `work` raises reaches the caller. Raises NetException for an
// input longer than kLongestRegexInput.
void with_stack_for(std::size_t input_length, const std::function<void()>& work,
                    bool watched = false);

// Inside with_stack_for's work: the lowest stack address its recursion may reach. Below it,
// what is left of the stack is a margin for the frames the recursion makes between two checks
// and for the error's unwinding.
std::uintptr_t deep_stack_floor();

// Raised by check_deep_stack: a NetException for the script.
struct DeepStackExhausted : NetException {};

// Raises DeepStackExhausted when the calling frame is below deep_stack_floor(); `what` says
// what needed the stack. Work that ran out of the caller's stack is called again on the large
// one: it must start over, or carry on from what it had finished.
void check_deep_stack(const wchar_t* what);
// The two halves of check_deep_stack, for work that first returns from its recursion (which is
// faster than unwinding it) and raises the error afterwards.
bool deep_stack_exhausted();
[[noreturn]] void raise_deep_stack_exhausted(const wchar_t* what);

}  // namespace dotnet
