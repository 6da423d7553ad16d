// ShellExecuteW: recorded, then passed to the opener the host application installed.
#include <mutex>

#include "shellapi.h"
#include "standin/ShellLaunches.h"

namespace {

struct ShellState {
    std::mutex lock;
    std::vector<ShellLaunch> launches;
    ShellOpener opener = nullptr;
};

ShellState& State() {
    static ShellState state;
    return state;
}

std::wstring TextOf(LPCWSTR text) {
    return text != nullptr ? std::wstring(text) : std::wstring();
}

// Windows answers a fake module handle: above 32 for success, an error code otherwise.
HINSTANCE ShellResult(ULONG_PTR code) {
    return reinterpret_cast<HINSTANCE>(code);
}
constexpr ULONG_PTR kShellOk = 42;
constexpr ULONG_PTR kShellFileNotFound = 2;
constexpr ULONG_PTR kShellNoAssociation = 31;

}  // namespace

std::vector<ShellLaunch> ShellLaunches() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().launches;
}

void ClearShellLaunches() {
    std::lock_guard<std::mutex> guard(State().lock);
    State().launches.clear();
}

void SetShellOpener(ShellOpener opener) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().opener = opener;
}

HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT nShowCmd) {
    const ShellLaunch launch{
        hwnd,    TextOf(lpOperation), TextOf(lpFile), TextOf(lpParameters), TextOf(lpDirectory),
        nShowCmd};
    ShellOpener opener = nullptr;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        State().launches.push_back(launch);
        opener = State().opener;
    }
    if (launch.file.empty()) {
        return ShellResult(kShellFileNotFound);
    }
    // The opener runs unlocked: a desktop opener may take its time.
    if (opener != nullptr && !opener(launch)) {
        return ShellResult(kShellNoAssociation);
    }
    return ShellResult(kShellOk);
}
