// The standard library's regular expressions recurse once per character a repetition takes:
// "(a|b)*" over 100,000 characters overflows a thread's usual 8 MiB stack and ends the process.
// Matching on a long input therefore runs on a thread of its own with a stack sized for the
// longest input taken, and longer inputs are refused as a script error.
#pragma once

#include <cstddef>
#include <functional>

namespace dotnet {

// The longest input regular expressions take (characters).
constexpr std::size_t kLongestRegexInput = std::size_t{1} << 19;

// Runs `work` where `input_length` characters of recursion fit: on the calling thread for
// short inputs, else on a thread with a large stack, which it waits for. An exception `work`
// raises reaches the caller. Raises NetException for an input longer than kLongestRegexInput.
void with_stack_for(std::size_t input_length, const std::function<void()>& work);

}  // namespace dotnet
