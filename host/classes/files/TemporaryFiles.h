// Temporary files that must not outlive an interrupted process. While a TemporaryFile is alive,
// SIGINT, SIGTERM or SIGHUP removes its file before the process ends as the signal says; the
// signal handler is installed when the first one is made.
#pragma once

#include <string>

class TemporaryFile {
public:
    // Registers path (at most kSlots at once; beyond that a file is simply not registered).
    explicit TemporaryFile(const std::string& path);
    // Unregisters the path; the file itself is left as it is (renamed or removed by then).
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    static constexpr int kSlots = 16;

private:
    int slot = -1;
};
