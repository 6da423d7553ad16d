// Memory that runs out is reported with what the host was doing and on which input ("out of
// memory reading scene floor.json"), not as std::bad_alloc alone: the input is what a user can
// change (a smaller scene, picture or image), so the message has to name it.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

class OutOfMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs step and returns what it returns; std::bad_alloc out of it becomes OutOfMemoryError "out
// of memory <doing>". A step inside step that says more itself (an OutOfMemoryError of its own)
// keeps its message.
template <typename Step>
auto ReportingOutOfMemory(const std::string& doing, Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryError("out of memory " + doing);
    }
}
