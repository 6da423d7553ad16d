// For tests of code that could block for ever (a read from a FIFO, a write into one): the test
// program ends with a failure instead of hanging the suite, since a blocked call cannot be
// cancelled.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>

// Runs body on a thread of its own; a body still running after seconds ends the test program
// with a failure.
inline void FinishesWithinSeconds(int seconds, const std::function<void()>& body) {
    auto done = std::async(std::launch::async, body);
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::cerr << "FAILED: still running after " << seconds << " s\n";
        std::_Exit(1);
    }
    done.get();
}
