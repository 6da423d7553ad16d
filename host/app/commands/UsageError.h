// A value on the command line that the command cannot use (a malformed or out-of-range option):
// the user's mistake in calling it, reported as every usage error is, with exit code 2, rather
// than as a failure of the work (exit code 1).
#pragma once

#include <stdexcept>
#include <utility>

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs parse (the reading of one option's value) and returns what it returns; the
// std::runtime_error or std::invalid_argument it throws becomes a UsageError with its message.
template <typename Parse>
auto ParsingOption(Parse&& parse) -> decltype(parse()) {
    try {
        return std::forward<Parse>(parse)();
    } catch (const UsageError&) {
        throw;
    } catch (const std::logic_error& e) {
        throw UsageError(e.what());
    } catch (const std::runtime_error& e) {
        throw UsageError(e.what());
    }
}
