// Temporary files on Windows: see TemporaryFiles.h. A console's Ctrl+C, Ctrl+Break, closing
// its window, logging off and shutting down reach the process as control events, not signals:
// a control handler removes the registered files, then lets the handlers installed before it
// (in the end the system's, which ends the process) act as they would have.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "host/files/TemporaryFiles.h"
#include "host/files/WindowsFiles.h"

namespace {

constexpr std::size_t kLongestPath = 32768;

// A slot is free (0), being filled or emptied (1), or names a file the handler removes (2).
struct Slot {
    std::atomic<int> state{0};
    wchar_t path[kLongestPath] = {};
};

Slot slots[TemporaryFile::kSlots];

// Runs on a thread of its own while the process's other threads go on; removing a file the
// writer renamed a moment before fails harmlessly.
BOOL WINAPI RemoveOnControlEvent(DWORD) {
    for (Slot& s : slots) {
        if (s.state.load() == 2) {
            DeleteFileW(s.path);
        }
    }
    return FALSE;  // the next handler decides what the event does
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& path) {
    static std::once_flag installed;
    std::call_once(installed, [] { SetConsoleCtrlHandler(RemoveOnControlEvent, TRUE); });
    const std::wstring wide = windows_files::WidePath(path);
    if (wide.size() >= kLongestPath) {
        return;
    }
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slots[i].path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
            slots[i].state.store(2);
            slot = i;
            return;
        }
    }
}

TemporaryFile::~TemporaryFile() {
    if (slot >= 0) {
        slots[slot].state.store(1);
        slots[slot].path[0] = L'\0';
        slots[slot].state.store(0);
    }
}
