// kaleidra info: the host, the plug-in file and what the plug-in says about itself.
#pragma once

#include <string>

// Loads the plug-in at pluginPath and prints, on standard output, the host version, the file,
// its description, LibVersion and classes. Returns the exit code (0).
int RunInfo(const std::string& pluginPath);
