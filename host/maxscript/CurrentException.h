// The error a `catch` handler is handling: what getCurrentException() returns and what
// `throw()` raises again.
#pragma once

#include <exception>
#include <string>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

class HandlingException {
public:
    HandlingException(std::exception_ptr error, const MAXScriptException& e);
    ~HandlingException();
    HandlingException(const HandlingException&) = delete;
    HandlingException& operator=(const HandlingException&) = delete;
};

// The message of the error being handled, or an empty string outside a handler.
std::wstring current_exception_message();
bool handling_exception();
[[noreturn]] void rethrow_current_exception();

}  // namespace mxs::detail
