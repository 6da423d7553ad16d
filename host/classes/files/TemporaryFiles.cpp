#include "host/classes/files/TemporaryFiles.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// A slot is free (0), being filled or emptied (1), or names a file the handler removes (2).
struct Slot {
    std::atomic<int> state{0};
    char path[PATH_MAX] = {};
};

Slot slots[TemporaryFile::kSlots];

// Only async-signal-safe calls: unlink, then the signal's default action.
void RemoveAndDie(int signal) {
    for (Slot& s : slots) {
        if (s.state.load() == 2) {
            ::unlink(s.path);
        }
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void InstallHandler() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        ::sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) {
            continue;  // a signal the process was told to ignore stays ignored
        }
        struct sigaction action {};
        action.sa_handler = RemoveAndDie;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& path) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(2);
            slot = i;
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    if (slot >= 0) {
        slots[slot].state.store(1);
        slots[slot].path[0] = '\0';
        slots[slot].state.store(0);
    }
}
