#include "host/files/TemporaryFiles.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A slot is free (0), being filled or emptied (1), or names a file the handler removes (2).
struct Slot {
    std::atomic<int> state{0};
    char path[PATH_MAX] = {};
};

Slot slots[TemporaryFile::kSlots];

// What each signal did before the handler below took it over.
struct sigaction previous[NSIG];

// The signals whose default action ends the process and which a process may catch. The faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) are left to whatever reports them.
std::vector<int> TerminatingSignals() {
    std::vector<int> out = {SIGHUP,  SIGINT,  SIGQUIT,   SIGABRT, SIGPIPE, SIGALRM, SIGTERM,
                            SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL};
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        out.push_back(s);
    }
    return out;
}

// Only async-signal-safe calls: unlink, then what the signal did before (a handler someone
// else installed runs; otherwise the signal's default action).
void RemoveAndDie(int signal, siginfo_t* info, void* context) {
    for (Slot& s : slots) {
        if (s.state.load() == 2) {
            ::unlink(s.path);
        }
    }
    const struct sigaction& before = previous[signal];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal, info, context);
        return;
    }
    if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// Takes over each signal whose action is not this handler already; a handler someone else
// installed meanwhile becomes the one this handler passes the signal on to.
void InstallHandler() {
    static std::mutex installing;
    const std::lock_guard<std::mutex> lock(installing);
    for (const int signal : TerminatingSignals()) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
            ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == RemoveAndDie)) {
            continue;  // a signal the process was told to ignore stays ignored
        }
        previous[signal] = current;
        struct sigaction action {};
        action.sa_sigaction = RemoveAndDie;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& path) {
    InstallHandler();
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
