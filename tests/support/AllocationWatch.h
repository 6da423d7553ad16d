// Watches the global operator new of this process: how many requests it served, the largest
// single request since the last reset and the bytes it holds; and, on request, fails large ones as
// when memory runs out. Linking AllocationWatch.cpp into a program replaces the global allocation
// operators.
#pragma once

#include <cstddef>

long AllocationCount();
void ResetLargestAllocation();
std::size_t LargestAllocation();

// Bytes the operator holds allocated now, and the most it held at once since the last reset
// (as the allocator counts them, so a little more than was asked for).
std::size_t LiveAllocatedBytes();
void ResetPeakAllocatedBytes();
std::size_t PeakAllocatedBytes();

// Makes every later request for more than bytes throw std::bad_alloc, as a process whose memory
// runs out sees it; 0 lifts the limit.
void FailAllocationsAbove(std::size_t bytes);
