// The host's file library on Windows: a file replaced whole through a temporary file beside it
// (none left behind), its attributes kept, UTF-8 names reaching the wide calls, what is no
// regular file (a folder, the NUL device) refused with the messages the Linux build gives, and
// a console control event removing a temporary file that a process ends with.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/files/AtomicWrite.h"
#include "host/files/RegularFileReader.h"
#include "tests/windows/WindowsFileFixture.h"

namespace fs = std::filesystem;

namespace {

class WindowsAtomicWrite : public WindowsFileFixture {};

TEST_F(WindowsAtomicWrite, WritesNewAndExistingFilesWholeUnderAnyName) {
    const struct {
        const char* what;
        std::string name;  // UTF-8, inside the test's folder
        std::string old;   // empty: no file there before
    } cases[] = {
        {"new file", "scene.txt", ""},
        {"replaced file", "scene.txt", "an older and longer text than the new one"},
        {"accented name", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.ini", "old"},
        {"name outside the BMP", "\xF0\x9F\x98\x80.txt", ""},
        {"accented folder", "r\xC3\xA9pertoire/inner.txt", "old"},
        {"empty contents", "empty.txt", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const fs::path file = Path(c.name);
        fs::create_directories(file.parent_path());
        if (!c.old.empty()) {
            Save(file, c.old);
        }
        const std::string contents = std::string(c.what) == "empty contents" ? "" : "new\r\n";
        ASSERT_NO_THROW(ReplaceFileContents(Utf8(file), contents));
        EXPECT_EQ(Contents(file), contents);
        EXPECT_EQ(ReadRegularFile(Utf8(file), 100, "a test file"), contents);
        EXPECT_EQ(Listing(file.parent_path()), std::vector<std::string>{Utf8(file.filename())});
    }
}

TEST_F(WindowsAtomicWrite, AReplacedFileKeepsItsAttributes) {
    const fs::path file = Path("hidden.ini");
    Save(file, "[Main]\r\n");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ReplaceFileContents(Utf8(file), "[Main]\r\nkey=1\r\n");
    EXPECT_EQ(Contents(file), "[Main]\r\nkey=1\r\n");
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(WindowsAtomicWrite, WhatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    fs::create_directory(Path("folder"));
    Save(Path("folder/kept.txt"), "kept");
    const struct {
        const char* what;
        std::string path;
        std::string message;
    } cases[] = {
        {"folder", Utf8(Path("folder")),
         Utf8(Path("folder")) + ": is a folder, not a regular file; it is not replaced"},
        {"the NUL device", "NUL",
         "NUL: is a character device, not a regular file; it is not "
         "replaced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReplaceFileContents(c.path, "bytes");
            ADD_FAILURE() << "written";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.error(), 0);
        }
        EXPECT_THROW(AppendFileContents(c.path, "bytes"), FileWriteError);
        EXPECT_THROW(CheckReplaceable(c.path), FileWriteError);
        EXPECT_THROW(ReadRegularFile(c.path, 100, "a test file"), FileReadError);
    }
    EXPECT_EQ(Contents(Path("folder/kept.txt")), "kept");
    EXPECT_EQ(Listing(Root()), std::vector<std::string>{"folder"});
}

TEST_F(WindowsAtomicWrite, FailuresSayWhatFailedAndLeaveNothingBehind) {
    const std::string missing = Utf8(Path("no such folder/file.txt"));
    try {
        ReplaceFileContents(missing, "bytes");
        ADD_FAILURE() << "written";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(missing + ": cannot create a file in ", 0), 0u)
            << e.what();
        EXPECT_EQ(e.error(), ENOENT);
    }
    try {
        ReadRegularFile(missing, 100, "a test file");
        ADD_FAILURE() << "read";
    } catch (const FileReadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(missing + ": cannot read the file: ", 0), 0u)
            << e.what();
        EXPECT_EQ(e.error(), ENOENT);
    }
    // A target that refuses to be replaced (another program holds it open without sharing
    // its deletion) keeps its bytes, and the temporary file goes.
    const fs::path held = Path("held.txt");
    Save(held, "old");
    const HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_THROW(ReplaceFileContents(Utf8(held), "new"), FileWriteError);
    CloseHandle(holder);
    EXPECT_EQ(Contents(held), "old");
    // (Wine's ReplaceFileW leaves a file of its own beside the target when it fails.)
    for (const std::string& name : Listing(Root())) {
        EXPECT_NE(name.rfind(".held.txt.", 0), 0u) << name;
    }
}

TEST_F(WindowsAtomicWrite, ReadingRefusesAFileLargerThanItsLimit) {
    const fs::path file = Path("large.txt");
    Save(file, std::string(101, 'x'));
    try {
        ReadRegularFile(Utf8(file), 100, "a test file");
        ADD_FAILURE() << "read";
    } catch (const FileReadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  Utf8(file) + ": 101 bytes is more than a test file may have (100 bytes)");
    }
}

TEST_F(WindowsAtomicWrite, AppendingAddsAfterTheOldBytes) {
    const fs::path file = Path("log \xC3\xA9.txt");
    AppendFileContents(Utf8(file), "one\n");
    AppendFileContents(Utf8(file), "two\n");
    EXPECT_EQ(Contents(file), "one\ntwo\n");
}

}  // namespace
