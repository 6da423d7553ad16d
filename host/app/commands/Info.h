// kaleidra info: the host, every loaded plug-in file and what each says about itself; with a
// scene, the classes its objects need and which of them no loaded plug-in offers.
#pragma once

#include <string>

// Loads the plug-in at pluginPath and the other plug-in files of its folder and prints, on
// standard output, the host version, the folder, and per file its path, description,
// LibVersion and classes (a class another file offered first is marked as not used). With
// scenePath, also opens that scene (its load warnings on standard error) and lists its roots
// with their classes and the objects left out because their plug-in is missing. Returns the
// exit code (0).
int RunInfo(const std::string& pluginPath, const std::string& scenePath = "");
