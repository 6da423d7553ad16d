#include "host/files/OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "host/files/FileKind.h"

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// The text of the symbolic link at path, or empty when it cannot be read.
std::string LinkText(const std::string& path, off_t size) {
    std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) {
        return std::string();
    }
    return std::string(text.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string OutputTarget(const std::string& path) {
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) {
            return current;  // nothing there yet (or a path the write will report on)
        }
        const std::string shown = current == path ? path : path + " (a link to " + current + ")";
        if (S_ISREG(st.st_mode)) {
            return current;
        }
        if (!S_ISLNK(st.st_mode)) {
            throw OutputRefused(shown + ": is " + FileKind(st.st_mode) +
                                ", not a regular file; it is not replaced");
        }
        if (links == kMaxLinks) {
            throw OutputRefused(path + ": too many levels of symbolic links");
        }
        const std::string text = LinkText(current, st.st_size);
        if (text.empty()) {
            throw OutputRefused(shown + ": cannot read the symbolic link");
        }
        const std::filesystem::path next(text);
        current = next.is_absolute()
                      ? text
                      : (std::filesystem::path(current).parent_path() / next).string();
    }
}
