// Where a save really goes. A save writes a temporary file beside its target and renames it
// over the target, which would put a regular file in the place of whatever was there: a device
// such as /dev/null (for every program on the machine), a FIFO, a folder, or a symbolic link
// that the user meant to keep.
#pragma once

#include <stdexcept>
#include <string>

class OutputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file a save to path replaces: path itself when it is a regular file or does not exist
// yet; for a symbolic link, the file it leads to (through any chain of links, relative ones
// taken from the folder of the link), so that the link stays and its target gets the new
// contents, also when that target does not exist yet. Nothing is opened or written. Throws
// OutputRefused "<path>: ..." when what is there (or what the link leads to) exists and is not
// a regular file, or when the links go round in a loop. Other problems (a missing folder, no
// permission) are left to the write, which reports them.
std::string OutputTarget(const std::string& path);
