// Profile (INI) files as they are found on disk: each is changed in its own encoding with every
// line the call does not change kept byte for byte, a file that cannot be read is never
// replaced, and a symbolic link is followed to the file it names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/text/Utf8.h"
#include "tests/support/script_test_support.h"

namespace {

namespace fs = std::filesystem;

enum class Encoding { Utf16Le, Utf16Be, Utf8WithMark, Utf8, Latin1 };

std::string encoded(const std::wstring& text, Encoding e) {
    std::string out;
    switch (e) {
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: {
            const bool le = e == Encoding::Utf16Le;
            out = le ? "\xFF\xFE" : "\xFE\xFF";
            for (const wchar_t c : text) {  // the characters here are all in the BMP
                const char lo = static_cast<char>(c & 0xFF);
                const char hi = static_cast<char>((c >> 8) & 0xFF);
                out += le ? lo : hi;
                out += le ? hi : lo;
            }
            return out;
        }
        case Encoding::Utf8WithMark:
            return "\xEF\xBB\xBF" + ToUtf8(text);
        case Encoding::Utf8:
            return ToUtf8(text);
        case Encoding::Latin1:
            for (const wchar_t c : text) {
                out += static_cast<char>(c);
            }
            return out;
    }
    return out;
}

class IniFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kaleidra-ini-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs `script` with `f` naming the file `name` of the folder.
    ScriptRun run(const std::string& name, const std::wstring& script) {
        return run_script(L"f = \"" + FromUtf8((root / name).string()) + L"\"; " + script);
    }
    fs::path root;
};

// Reading a value, changing one key and adding another: the mark, the comment, the other key
// and a last line without its line end keep their bytes; the changed and added lines take the
// file's encoding and its line end.
TEST_F(IniFiles, AChangeKeepsTheFileEncodingAndTheOtherLines) {
    const struct {
        const char* what;
        Encoding encoding;
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {"UTF-16 LE, the host's own", Encoding::Utf16Le,
         L"[Main]\r\nKey=Wert\r\n; Kommentar \u00fc\r\nOther=\u00e4\r\n",
         L"[Main]\r\nKey=neu\r\n; Kommentar \u00fc\r\nOther=\u00e4\r\nk2=\u00f6\r\n"},
        {"UTF-16 BE", Encoding::Utf16Be, L"[Main]\r\nKey=Wert\r\nOther=\u00e4\r\n",
         L"[Main]\r\nKey=neu\r\nOther=\u00e4\r\nk2=\u00f6\r\n"},
        {"UTF-16 LE without a last line end", Encoding::Utf16Le,
         L"[Main]\r\nKey=Wert\r\nOther=\u00e4",
         L"[Main]\r\nKey=neu\r\nOther=\u00e4\r\nk2=\u00f6\r\n"},
        {"UTF-8 with a mark", Encoding::Utf8WithMark, L"[Main]\r\nKey=Wert\r\nOther=\u00e4\r\n",
         L"[Main]\r\nKey=neu\r\nOther=\u00e4\r\nk2=\u00f6\r\n"},
        {"UTF-8, line feeds", Encoding::Utf8, L"[Main]\nKey=Wert\n;\u20ac\nOther=\u00e4\n",
         L"[Main]\nKey=neu\n;\u20ac\nOther=\u00e4\nk2=\u00f6\n"},
        {"the code page", Encoding::Latin1, L"[Main]\r\nKey=Wert\r\n;caf\u00e9\r\nOther=\u00e4\r\n",
         L"[Main]\r\nKey=neu\r\n;caf\u00e9\r\nOther=\u00e4\r\nk2=\u00f6\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(root / "a.ini", encoded(c.before, c.encoding));
        const ScriptRun r = run("a.ini",
                                L"#(getINISetting f \"main\" \"OTHER\", setINISetting f \"Main\" "
                                L"\"Key\" \"neu\", setINISetting f \"Main\" \"k2\" \"\u00f6\", "
                                L"getINISetting f \"Main\" \"k2\")");
        EXPECT_EQ(ToUtf8(r.error), "");
        EXPECT_EQ(ToUtf8(r.result), ToUtf8(L"#(\"\u00e4\", true, true, \"\u00f6\")"));
        EXPECT_EQ(read(root / "a.ini"), encoded(c.after, c.encoding));
    }
}

// A value the file's code page cannot hold is refused, not written as something else.
TEST_F(IniFiles, ACodePageFileRefusesCharactersItCannotHold) {
    const std::string before = encoded(L"[Main]\r\n;caf\u00e9\r\n", Encoding::Latin1);
    write(root / "a.ini", before);
    const ScriptRun r = run("a.ini",
                            L"try (setINISetting f \"Main\" \"k\" \"\u20ac\") catch "
                            L"(getCurrentException())");
    EXPECT_NE(ToUtf8(r.result).find("code page cannot hold"), std::string::npos)
        << ToUtf8(r.result);
    EXPECT_EQ(read(root / "a.ini"), before);
}

// A file that is there but cannot be read would read as empty: changed, it would become the one
// new key. Every profile function says so instead, and the file keeps its bytes.
TEST_F(IniFiles, AFileThatCannotBeReadIsNeverReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file (the dotnet tests read /proc/self/mem instead)";
    }
    write(root / "a.ini", "[Main]\r\na=1\r\nb=2\r\n");
    fs::permissions(root / "a.ini", fs::perms::owner_write);
    const ScriptRun r =
        run("a.ini",
            L"for c in #(\"setINISetting f \\\"Main\\\" \\\"c\\\" \\\"3\\\"\", \"delIniSetting f "
            L"\\\"Main\\\"\", \"getINISetting f\", \"hasINISetting f \\\"Main\\\"\") collect "
            L"(try (execute c) catch (\"caught\"))");
    fs::permissions(root / "a.ini", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ToUtf8(r.result), "#(\"caught\", \"caught\", \"caught\", \"caught\")");
    EXPECT_EQ(read(root / "a.ini"), "[Main]\r\na=1\r\nb=2\r\n");
}

// A symbolic link stays a link; the file it names gets the change, as the commands' saves do.
TEST_F(IniFiles, ASymbolicLinkIsFollowed) {
    write(root / "target.ini", "[Main]\r\na=1\r\n");
    fs::create_symlink("target.ini", root / "link.ini");
    const ScriptRun r = run("link.ini",
                            L"#(setINISetting f \"Main\" \"b\" \"2\", getINISetting f \"Main\" "
                            L"\"b\", delIniSetting f \"Main\" \"a\")");
    EXPECT_EQ(ToUtf8(r.result), "#(true, \"2\", true)");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / "link.ini")));
    EXPECT_EQ(read(root / "target.ini"), "[Main]\r\nb=2\r\n");
}

}  // namespace
