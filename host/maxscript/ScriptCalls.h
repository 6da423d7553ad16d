// Calls into compiled script code, for the value classes that run scripts (functions,
// structure construction).
#pragma once

#include <string>

#include "maxscript/maxscript.h"

namespace mxs::detail {

// Runs `fn` with the arguments (positional, then keyword pairs after &keyarg_marker) and
// `self` as the structure instance its member names refer to.
Value* call_script_function(MAXScriptFunction* fn, Value** args, int count, Value* self,
                            MAXScript_TLS* tls = nullptr);

// The error of calling a value that is no function (`undefined 1`, most often a misspelt or
// undefined name). The call that made it adds the name it called through, once.
class NotCallableError : public RuntimeError {
public:
    explicit NotCallableError(Value* v)
        : RuntimeError(L"Call needs function or class, got: ", v), callee(v) {}
    Value* callee;
    void name_call(Value* name) {
        if (!named) {
            message += L" (calling " + std::wstring(name->to_string()) + L")";
            named = true;
        }
    }

private:
    bool named = false;
};

}  // namespace mxs::detail
