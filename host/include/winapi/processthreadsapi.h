// Thread-local storage slots, as the Windows API offers them.
#pragma once

#include "windows.h"

#define TLS_OUT_OF_INDEXES (static_cast<DWORD>(0xFFFFFFFF))

WINBASEAPI DWORD WINAPI TlsAlloc();
WINBASEAPI LPVOID WINAPI TlsGetValue(DWORD index);
WINBASEAPI BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);
