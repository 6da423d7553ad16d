// OpenImageIO starts its pool of threads on the first conversion it spreads over them, in the
// middle of a read or a write; when an address-space limit leaves no room for their stacks,
// std::thread throws EAGAIN out of the call. That is memory running out, and is reported so.
#pragma once

#include <exception>

// Whether e is the error of a thread that could not be started for want of memory.
bool IsThreadStartFailure(const std::exception& e);
