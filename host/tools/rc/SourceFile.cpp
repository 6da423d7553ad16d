#include "host/tools/rc/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rc {

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, FileProblem& problem) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer before the
    // type check below could refuse it.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        problem = FileProblem::CannotRead;
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        problem = FileProblem::CannotRead;
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = FileProblem::NotRegular;
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) {
            return content;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = FileProblem::CannotRead;
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace rc
