// The script names in source locations: each distinct name is stored once, for the life of
// the process, so that a location is cheap to copy and stays valid however long the error or
// the compiled function that carries it lives.
#pragma once

#include <string>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

// The stored copy of `name` (L"" for an empty name).
const MCHAR* intern_source_name(const std::wstring& name);

}  // namespace mxs::detail
