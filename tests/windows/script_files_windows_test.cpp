// The script library's file writes on Windows go through the host's atomic writer: under names
// outside the code page, whole, with no temporary file left beside them, and a file replaced
// keeps its attributes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_test_support.h"
#include "tests/windows/WindowsFileFixture.h"

namespace {

class WindowsScriptFiles : public WindowsFileFixture {
protected:
    // The path as a script writes it (its backslashes doubled inside a string literal).
    std::wstring ScriptPath(const std::string& utf8) const {
        std::wstring out;
        for (const wchar_t c : Path(utf8).wstring()) {
            out += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
        }
        return L"\"" + out + L"\"";
    }
};

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// Each writer over a file that is there (hidden, which a replacement must keep) or to a new one.
TEST_F(WindowsScriptFiles, EveryWriterSavesWholeUnderItsNameAndLeavesNoTemporaryFile) {
    const std::string name = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";
    const struct {
        const char* what;
        std::wstring script;
        std::string file;
        bool existed;  // the file was there, hidden, before the script
        std::string contents;
    } cases[] = {
        {"file stream over a file",
         L"f = createFile " + ScriptPath(name + ".txt") +
             L"\nformat \"line %\\n\" 1 to:f\nclose f\nok",
         name + ".txt", true, "line 1\n"},
        {"file stream to a new file",
         L"f = createFile " + ScriptPath(name + ".txt") +
             L"\nformat \"line %\\n\" 1 to:f\nclose f\nok",
         name + ".txt", false, "line 1\n"},
        {"copyFile", L"copyFile " + ScriptPath("source.txt") + L" " + ScriptPath(name + ".txt"),
         name + ".txt", false, "source bytes"},
        {"profile file changed in place",
         L"setINISetting " + ScriptPath(name + ".ini") + L" \"Main\" \"key\" \"2\"", name + ".ini",
         true, "[Main]\r\nkey=2\r\n"},
        {"new profile file",
         L"setINISetting " + ScriptPath(name + ".ini") + L" \"Main\" \"key\" \"1\"", name + ".ini",
         false, "[Main]\r\nkey=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Save(Path("source.txt"), "source bytes");
        const std::filesystem::path file = Path(c.file);
        if (c.existed) {
            Save(file, "[Main]\r\nkey=1\r\n");
            ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
        }
        const ScriptRun run = run_script(c.script);
        ASSERT_EQ(narrow(run.error.substr(0, 300)), "");
        EXPECT_EQ(narrow(run.result), c.what[0] == 'f' ? "OK" : "true");
        EXPECT_EQ(Contents(file), c.contents);
        EXPECT_EQ((GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0, c.existed);
        EXPECT_EQ(Listing(Root()), (std::vector<std::string>{c.file, "source.txt"}));
    }
}

}  // namespace
