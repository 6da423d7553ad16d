// Temporary files that must not outlive an interrupted process. While a TemporaryFile is alive,
// any signal that ends the process and can be caught (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGUSR1, ...; not the faults such as SIGSEGV) removes its file before the process ends as the
// signal says. The handler is installed whenever one is made (a handler installed before then
// still runs after the removal); a signal the process ignores stays ignored. On Windows a
// console control handler does the same for Ctrl+C, Ctrl+Break, closing the console, logging off
// and shutting down.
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
