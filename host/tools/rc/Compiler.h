// Compiles the resource-script subset the plug-in uses (see Parser.cpp for the grammar).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/tools/rc/Resource.h"
#include "host/tools/rc/SourceFile.h"

namespace rc {

// All resources of the script at `path`, sorted by type, name and language. Files it names
// (#include, BITMAP, custom types) are found relative to the including file (an #include "file"
// then in each of `includeDirs`, in order) and must be regular files; a BITMAP must be a BMP
// whose headers agree with its data. #include nests at most 16 deep and an expression at most
// 256 levels (parentheses and signs). Throws RcError.
std::vector<Resource> CompileResourceScript(const std::string& path,
                                            const std::vector<std::string>& includeDirs = {});

// Reads the file at a path the compiler was given or found; the default is ReadRegularFile.
using FileReader =
    std::function<std::optional<std::string>(const std::string& path, FileProblem& problem)>;

// The same, reading the script and every file it names through `read` (tests and the fuzzer
// serve them from memory).
std::vector<Resource> CompileResourceScript(const std::string& path, const FileReader& read,
                                            const std::vector<std::string>& includeDirs = {});

}  // namespace rc
