// Calls into compiled script code, for the value classes that run scripts (functions,
// structure construction).
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

// Runs `fn` with the arguments (positional, then keyword pairs after &keyarg_marker) and
// `self` as the structure instance its member names refer to.
Value* call_script_function(MAXScriptFunction* fn, Value** args, int count, Value* self,
                            MAXScript_TLS* tls = nullptr);

}  // namespace mxs::detail
