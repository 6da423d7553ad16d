/*
 * Reads a whole regular file into a string, refusing special files and files larger than a byte
 * cap. ReadRegularFile checks the path with stat, opens it, checks the opened descriptor again
 * with fstat, then reads 64 KiB pieces until end of file. FileDescriptor closes the descriptor on
 * every exit, thrown ones included, and every failure throws FileReadError.
 */
#include "host/files/RegularFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/files/FileKind.h"

namespace {

FileReadError CannotRead(const std::string& path, int error) {
    return FileReadError(path + ": cannot read the file: " + std::strerror(error), error);
}

// Refuses what is no regular file, or larger than maxBytes.
void CheckFile(const std::string& path, const struct stat& st, std::uintmax_t maxBytes,
               const std::string& kind) {
    if (!S_ISREG(st.st_mode)) {
        throw FileReadError(path + ": is " + FileKind(st.st_mode) + ", not a regular file");
    }
    // For example, with maxBytes 1000 a 1001-byte file is refused and a 1000-byte one passes;
    // st_size is cast because the cap is unsigned.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        throw FileReadError(path + ": " + std::to_string(st.st_size) + " bytes is more than " +
                            kind + " may have (" + std::to_string(maxBytes) + " bytes)");
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        // A failed open leaves a negative value here, so nothing is closed then, even when the
        // caller throws right after.
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    const int fd;
};

}  // namespace

std::string ReadRegularFile(const std::string& path, std::uintmax_t maxBytes,
                            const std::string& kind) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        throw CannotRead(path, errno);
    }
    CheckFile(path, st, maxBytes, kind);
    // Non-blocking, so that a FIFO put in the file's place since the check cannot hold the
    // open; the check is made again on what was opened.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0) {
        throw CannotRead(path, errno);
    }
    if (::fstat(file.fd, &st) != 0) {
        throw CannotRead(path, errno);
    }
    CheckFile(path, st, maxBytes, kind);

    std::string text;
    // Sized from fstat; a file that grows later only makes the string reallocate.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw CannotRead(path, errno);
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each piece, so a file that grows after fstat is refused once it passes
        // maxBytes, up to one buffer beyond it.
        if (text.size() > maxBytes) {
            throw FileReadError(path + ": grew to more than " + kind + " may have (" +
                                std::to_string(maxBytes) + " bytes) while it was read");
        }
    }
}
