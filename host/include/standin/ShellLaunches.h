// What ShellExecuteW was asked to do. Tests read the record; the host application installs an
// opener that passes the address to the desktop (the record alone opens nothing).
#pragma once

#include <string>
#include <vector>

#include "shellapi.h"

struct ShellLaunch {
    HWND owner;
    std::wstring operation;  // empty for a null verb
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int showCommand;
};

// Every call since the last ClearShellLaunches, oldest first.
std::vector<ShellLaunch> ShellLaunches();
void ClearShellLaunches();

// Called for every launch after it is recorded; answers whether the desktop took it. Null (the
// default) opens nothing.
using ShellOpener = bool (*)(const ShellLaunch& launch);
void SetShellOpener(ShellOpener opener);
