// Turns a parsed top-level expression into code: variables are resolved to frame slots,
// global cells or members of `this` once, here, not at every step.
#pragma once

#include <string>

#include "Ast.h"
#include "Code.h"

// Raises CompileError for names that cannot be resolved as written.
FunctionCode* compile_top_level(const Ast& expr, const std::wstring& source);
