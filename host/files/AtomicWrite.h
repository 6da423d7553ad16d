// Writes a whole file or nothing: the bytes go to a temporary file in the target's folder, which
// then replaces the target in one rename. The target is path itself, or the file a symbolic link
// at path leads to (the link stays); an existing path that is not a regular file (a device, a
// FIFO, a folder) is refused, never replaced. On failure the target is untouched and the
// temporary file is removed, also when a terminating signal ends the process meanwhile; a full
// disk and a file-size limit are failures like any other (the host ignores SIGXFSZ, so a write
// past the limit fails with EFBIG). Every file the host writes goes through here: scenes and
// pictures, and the script library's files. Paths are UTF-8 on Windows (the bytes of the name
// elsewhere); there a target that exists is replaced with ReplaceFileW, which keeps its
// attributes, and the temporary file is flushed to the disk first, as fsync does on Linux.
#pragma once

#include <stdexcept>
#include <string>

class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::string& message, int error)
        : std::runtime_error(message), code(error) {}
    // The errno of the failed call (on Windows the nearest to the system's error); 0 when the path
    // was refused for what it is (not a regular file, a loop of links).
    int error() const { return code; }

private:
    int code;
};

// Throws FileWriteError "<path>: <reason>".
void ReplaceFileContents(const std::string& path, const std::string& bytes);

// The checks ReplaceFileContents makes before it writes, for work that should not start when
// its result could not be saved: path is no special file, and a file can be created in the
// target's folder (one is made and removed). Throws FileWriteError "<path>: <reason>".
void CheckReplaceable(const std::string& path);

// Adds bytes at the end of the regular file at path (made when missing; a symbolic link is
// followed), all of them or none: a write that fails part way (a full disk, a file-size limit)
// is cut back to the file's old end. The old bytes are never rewritten, so that appending
// costs what is appended. Throws FileWriteError "<path>: <reason>".
void AppendFileContents(const std::string& path, const std::string& bytes);
