// The host's atomic writer (host/files/AtomicWrite.h) for the commands' scenes and pictures,
// reporting its failures as scene errors.
#pragma once

#include <string>

// Throws SceneError "<path>: <reason>".
void WriteFileAtomically(const std::string& path, const std::string& text);

// The checks WriteFileAtomically makes before it writes, for work that should not start when
// its result could not be saved: path is no special file, and a file can be created in the
// target's folder (one is made and removed). Throws SceneError "<path>: <reason>".
void CheckFileReplaceable(const std::string& path);
