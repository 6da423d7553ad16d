// The script file being run (see ScopedScriptSourceFile).
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

// `getSourceFileName()`: the path of the script file being run, or undefined for text that
// came from no file.
Value* get_source_file_name_cf(Value** args, int count);
// The path of the script file being run, or null for text that came from no file.
const std::wstring* running_source_file();

}  // namespace mxs::detail
