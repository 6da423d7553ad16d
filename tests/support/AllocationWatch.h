// Watches the global operator new of this process: how many requests it served and the largest
// single request since the last reset. Linking AllocationWatch.cpp into a program replaces the
// global allocation operators.
#pragma once

#include <cstddef>

long AllocationCount();
void ResetLargestAllocation();
std::size_t LargestAllocation();
