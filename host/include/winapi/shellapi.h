// Stand-in for the shell part of the Windows API: opening a document or address with the
// program the desktop associates with it.
#pragma once

#include "windows.h"

extern "C" {
// Performs `lpOperation` ("open") on `lpFile` (a file or a web address), showing the program's
// window as `nShowCmd` says. Answers a value above 32 on success, as Windows does; 2 (file not
// found) when there is no file. The stand-in records every call (standin/ShellLaunches.h) and
// hands it to the desktop's opener when the host application installed one.
HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT nShowCmd);
}
