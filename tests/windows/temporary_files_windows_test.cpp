// A temporary file of a process that a console's Ctrl+Break ends is removed on the way out: a
// child process of this program registers one and sends the event to its own console; the
// test finds the child ended by it and the file gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/files/TemporaryFiles.h"
#include "tests/windows/WindowsFileFixture.h"
#include "tests/windows/WindowsTemporaryHolder.h"

namespace {

class WindowsTemporaryFiles : public WindowsFileFixture {};

TEST_F(WindowsTemporaryFiles, AConsoleBreakRemovesTheTemporaryFileOfTheProcessItEnds) {
    const std::filesystem::path temporary = Path(".scene.txt.ABC123");
    const std::filesystem::path ready = Path("ready");
    wchar_t program[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    ASSERT_TRUE(SetEnvironmentVariableW(kTemporaryVariable, temporary.c_str()));
    ASSERT_TRUE(SetEnvironmentVariableW(kReadyVariable, ready.c_str()));
    std::wstring command = L"\"" + std::wstring(program) + L"\" --hold-temporary";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                               nullptr, nullptr, &startup, &child));
    // The child makes `ready` once it holds the file, then sends itself the event.
    WaitForSingleObject(child.hProcess, INFINITE);
    ASSERT_TRUE(std::filesystem::exists(ready));
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_NE(code, kHolderTimedOut) << "the child was not ended by the event";
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

}  // namespace
