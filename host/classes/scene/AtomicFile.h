// Writes a whole file or nothing: the text goes to a temporary file in the target's folder,
// which then replaces the target in one rename. The target is path itself, or the file a
// symbolic link at path leads to (the link stays); an existing path that is not a regular file
// (a device, a FIFO, a folder) is refused, never replaced. On failure the target is untouched
// and the temporary file is removed; a full disk and a file-size limit are failures like any
// other (the host ignores SIGXFSZ, so a write past the limit fails with EFBIG).
#pragma once

#include <string>

// Throws SceneError "<path>: <reason>".
void WriteFileAtomically(const std::string& path, const std::string& text);

// The checks WriteFileAtomically makes before it writes, for work that should not start when
// its result could not be saved: path is no special file, and a file can be created in the
// target's folder (one is made and removed). Throws SceneError "<path>: <reason>".
void CheckFileReplaceable(const std::string& path);
