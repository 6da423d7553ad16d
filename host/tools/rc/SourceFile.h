// Reading the files a resource script names (the script itself, headers, bitmaps, custom
// resources).
#pragma once

#include <optional>
#include <string>

namespace rc {

enum class FileProblem { CannotRead, NotRegular };

// The whole content of the regular file at `path`. Anything else is refused before a byte is
// read: a FIFO would block until some writer appears and a device such as /dev/zero never
// ends. On failure returns nothing and sets `problem`.
std::optional<std::string> ReadRegularFile(const std::string& path, FileProblem& problem);

}  // namespace rc
