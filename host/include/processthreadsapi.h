// Thread-local storage slots, as the Windows API offers them.
#pragma once

#include "windows.h"

#define TLS_OUT_OF_INDEXES (static_cast<DWORD>(0xFFFFFFFF))

DWORD TlsAlloc();
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);
