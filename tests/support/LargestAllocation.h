// The largest single request made to the global operator new in this process since the last
// reset. Linking LargestAllocation.cpp into a test program replaces the global operators.
#pragma once

#include <cstddef>

void ResetLargestAllocation();
std::size_t LargestAllocation();
