// Reading a whole input file that must be a regular file of bounded size: a FIFO would block
// the reader until another program writes to it, a device such as /dev/zero never ends, and a
// huge file would take the memory of the process before anything could look at it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class FileReadError : public std::runtime_error {
public:
    explicit FileReadError(const std::string& message, int error = 0)
        : std::runtime_error(message), code(error) {}
    // The errno of the failed call; 0 when the file was refused for what it is or its size.
    int error() const { return code; }

private:
    int code;
};

// The bytes of the file at path (a symbolic link is followed). Nothing is opened unless path is
// a regular file of at most maxBytes bytes, and no more than that is ever read, even from a
// file that grows meanwhile. Throws FileReadError "<path>: <reason>", the reason for a file too
// large naming it as `kind` ("a scene file").
std::string ReadRegularFile(const std::string& path, std::uintmax_t maxBytes,
                            const std::string& kind);
