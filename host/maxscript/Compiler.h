// Turns a parsed top-level expression into code: variables are resolved to frame slots,
// global cells or members of `this` once, here, not at every step.
#pragma once

#include <map>
#include <string>

#include "host/maxscript/Ast.h"
#include "host/maxscript/Code.h"

namespace mxs::detail {

// The locals declared at the top level of one script: visible to its later top-level
// expressions and to the functions they define, not to other scripts. Each lives in a cell
// of its own (not entered in the global table); `cells` holds them for the collector while
// the script runs, after which the functions that use them keep them.
struct ScriptScope {
    std::map<std::wstring, GlobalThunk*> locals;  // by case-folded name
    Array* cells = nullptr;
};

// Raises CompileError for names that cannot be resolved as written.
FunctionCode* compile_top_level(const ast::Node& expr, ScriptScope* scope = nullptr);

}  // namespace mxs::detail
