// File names as scripts write them and as the file system takes them (host/text/ScriptPaths.h).
#pragma once

#include "host/text/ScriptPaths.h"

namespace mxs::detail {

using script_paths::is_separator;
using script_paths::native_path;
using script_paths::script_text;

}  // namespace mxs::detail
