#include "host/files/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/files/OutputTarget.h"
#include "host/files/TemporaryFiles.h"

namespace {

std::string TargetOf(const std::string& path) {
    try {
        return OutputTarget(path);
    } catch (const OutputRefused& e) {
        throw FileWriteError(e.what(), 0);
    }
}

// Creates an empty, uniquely named file beside target, open for writing; its name goes to name.
int MakeTemporary(const std::string& path, const std::string& target, std::string& name) {
    const std::filesystem::path file(target);
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    name = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        throw FileWriteError(
            path + ": cannot create a file in " + folder.string() + ": " + std::strerror(error),
            error);
    }
    return fd;
}

// A replaced file keeps its permissions; a new one gets those the umask allows.
mode_t ModeFor(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void CheckReplaceable(const std::string& path) {
    std::string name;
    ::close(MakeTemporary(path, TargetOf(path), name));
    ::unlink(name.c_str());
}

void ReplaceFileContents(const std::string& path, const std::string& bytes) {
    const std::string target = TargetOf(path);
    std::string tempName;
    const int fd = MakeTemporary(path, target, tempName);
    const TemporaryFile removedIfInterrupted(tempName);
    const bool written =
        WriteAll(fd, bytes) && ::fchmod(fd, ModeFor(target)) == 0 && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeErrno;
        ::unlink(tempName.c_str());
        throw FileWriteError(path + ": cannot write: " + std::strerror(error), error);
    }
    if (std::rename(tempName.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(tempName.c_str());
        throw FileWriteError(path + ": cannot replace the file: " + std::strerror(renameErrno),
                             renameErrno);
    }
}

void AppendFileContents(const std::string& path, const std::string& bytes) {
    const std::string target = TargetOf(path);
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        throw FileWriteError(path + ": cannot open the file: " + std::strerror(error), error);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileWriteError(path + ": is no regular file; nothing is added to it", 0);
    }
    // No fsync: nothing is renamed over the old bytes, which stay whatever happens to the new
    // ones; a log appended to line by line would wait on the disk for every line.
    const bool written = WriteAll(fd, bytes);
    const int writeErrno = errno;
    if (!written) {
        // Cut back to the old end (the file may have grown by part of the bytes).
        (void)::ftruncate(fd, st.st_size);
    }
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeErrno;
        throw FileWriteError(path + ": cannot write: " + std::strerror(error), error);
    }
}
