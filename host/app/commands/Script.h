// kaleidra script: a script run against a scene, and the edited scene saved.
#pragma once

#include <cstdint>
#include <string>

#include "host/scripting/SceneScriptRun.h"

// The largest script file read, in bytes (16 MiB): scripts are kilobytes; the limit keeps a
// wrong path (a huge file, a device) from filling the memory before the script is parsed.
constexpr std::uintmax_t kMaxScriptFileBytes = std::uintmax_t{16} << 20;

struct ScriptRequest {
    std::string scenePath;
    std::string scriptPath;     // the script file; or
    std::string text;           // the script's text itself (-e)
    std::string outPath;        // when not empty: where the edited scene is saved
    double timeoutSeconds = 0;  // above 0 (at most kLongestScriptTimeoutSeconds): stop after this
};

// Opens the scene, runs the script against it (its output on standard output) and saves the
// scene only when the script ran without error. A script error is reported on standard error
// with the script's name, line and column, and gives exit code 1. Throws std::runtime_error for
// a script file that cannot be read (only a regular file of at most kMaxScriptFileBytes is), a
// scene that does not load or a save that fails, OutOfMemoryError naming the step and its file.
int RunScript(const std::string& pluginPath, const ScriptRequest& request);
