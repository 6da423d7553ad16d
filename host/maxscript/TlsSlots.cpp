// The Windows thread-local storage calls: a fixed number of slots per thread.
#include <array>
#include <atomic>

#include "processthreadsapi.h"

namespace {

constexpr DWORD kSlotCount = 64;
std::atomic<DWORD> next_slot{0};
thread_local std::array<LPVOID, kSlotCount> slots{};

}  // namespace

DWORD TlsAlloc() {
    const DWORD slot = next_slot.fetch_add(1);
    return slot < kSlotCount ? slot : TLS_OUT_OF_INDEXES;
}

LPVOID TlsGetValue(DWORD index) {
    return index < kSlotCount ? slots[index] : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
    if (index >= kSlotCount) {
        return FALSE;
    }
    slots[index] = value;
    return TRUE;
}
