// Files through the .NET bridge and the script library's file functions, where the system says
// no: names that are no ASCII work in any locale, every failure is a script error that the
// script's `catch` takes, with the .NET exception type a script sees on the host's platform, and
// a write that fails half way (a file-size limit) leaves the old file whole and no temporary
// file beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/dotnet/DotNet.h"
#include "host/text/Utf8.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

namespace fs = std::filesystem;

// The test process keeps the "C" locale, where the standard library cannot convert a wide
// name that is no ASCII: every name here goes through the bridge's own conversion.
class FileFailures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kaleidra-files-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        start = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(start);
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    ScriptRun run(const std::wstring& script) {
        dotnet::install_dotnet_bridge();
        return run_script(L"dir = \"" + FromUtf8(root.string()) +
                          L"/\"; fi = dotNetClass \"System.IO.File\"; "
                          L"di = dotNetClass \"System.IO.Directory\"; "
                          L"p = dotNetClass \"System.IO.Path\"; "
                          L"env = dotNetClass \"System.Environment\"; " +
                          script);
    }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in the folder, temporary files included.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root)) {
            out.push_back(e.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;
    fs::path start;
};

TEST_F(FileFailures, NamesThatAreNoAsciiWork) {
    std::ofstream(root / "caf\xC3\xA9.png") << "x";
    fs::create_directory(root / "d\xC3\xA9j\xC3\xA0");
    const struct {
        const char* what;
        const wchar_t* script;
        const wchar_t* result;
    } cases[] = {
        {"full path", L"p.GetFileName (p.GetFullPath (dir + \"caf\u00e9.txt\"))",
         L"\"caf\u00e9.txt\""},
        {"listing", L"for f in (di.GetFiles dir \"*.png\") collect p.GetFileName f",
         L"#(\"caf\u00e9.png\")"},
        {"folders", L"for f in (di.GetDirectories dir) collect p.GetFileName f",
         L"#(\"d\u00e9j\u00e0\")"},
        {"new folder",
         L"d = di.CreateDirectory (dir + \"r\u00e9pertoire\"); #(d.Name, di.Exists (dir + "
         L"\"r\u00e9pertoire\"))",
         L"#(\"r\u00e9pertoire\", true)"},
        {"text round trip",
         L"fi.WriteAllText (dir + \"\u00e9t\u00e9.txt\") \"\u00e0\"; fi.AppendAllText (dir + "
         L"\"\u00e9t\u00e9.txt\") \"b\"; fi.ReadAllText (dir + \"\u00e9t\u00e9.txt\")",
         L"\"\u00e0b\""},
        {"xml round trip",
         L"x = dotNetObject \"System.Xml.XmlDocument\"; x.LoadXml \"<a>\u00e9</a>\"; x.Save (dir + "
         L"\"n\u00f6.xml\"); y = dotNetObject \"System.Xml.XmlDocument\"; y.Load (dir + "
         L"\"n\u00f6.xml\"); y.DocumentElement.InnerText",
         L"\"\u00e9\""},
        {"current folder",
         L"env.CurrentDirectory = dir + \"d\u00e9j\u00e0\"; p.GetFileName env.CurrentDirectory",
         L"\"d\u00e9j\u00e0\""},
        {"delete", L"fi.Delete (dir + \"caf\u00e9.png\"); fi.Exists (dir + \"caf\u00e9.png\")",
         L"false"},
        {"script library",
         L"f = createFile (dir + \"\u00fc.txt\"); format \"\u00fc\" to:f; close f; "
         L"s = openFile (dir + \"\u00fc.txt\"); readLine s",
         L"\"\u00fc\""},
    };
    for (const auto& c : cases) {
        const ScriptRun r = run(c.script);
        EXPECT_EQ(narrow(r.error), "") << c.what;
        EXPECT_EQ(narrow(r.result), narrow(c.result)) << c.what;
    }
}

// Each failure reaches the script's catch as the exception a script sees on the host's
// platform.
TEST_F(FileFailures, FailuresAreScriptErrorsTheScriptCatches) {
    const std::wstring too_long = std::wstring(300, L'n');
    fs::create_directory(root / "a");
    const struct {
        const char* what;
        std::wstring script;
        const wchar_t* exception;
    } cases[] = {
        {"delete a name too long", L"fi.Delete (dir + \"" + too_long + L"\")",
         L"System.IO.PathTooLongException"},
        {"delete a folder of a name too long", L"di.Delete (dir + \"" + too_long + L"\")",
         L"System.IO.PathTooLongException"},
        {"write a name too long", L"fi.WriteAllText (dir + \"" + too_long + L"\") \"x\"",
         L"System.IO.PathTooLongException"},
        {"read a name too long", L"fi.ReadAllText (dir + \"" + too_long + L"\")",
         L"System.IO.PathTooLongException"},
        {"read a file whose reading fails", L"fi.ReadAllText \"/proc/self/mem\"",
         L"System.IO.IOException"},
        {"xml from a file whose reading fails",
         L"(dotNetObject \"System.Xml.XmlDocument\").Load \"/proc/self/mem\"",
         L"System.IO.IOException"},
        {"current folder that is not there", L"env.CurrentDirectory = dir + \"nowhere\u00e9\"",
         L"System.IO.DirectoryNotFoundException"},
        {"stream on a file whose reading fails", L"openFile \"/proc/self/mem\"",
         L"openFile: /proc/self/mem: cannot read the file: "},
        {"script from a file whose reading fails", L"fileIn \"/proc/self/mem\"",
         L"fileIn: /proc/self/mem: cannot read the file: "},
        {"profile from a file whose reading fails", L"getINISetting \"/proc/self/mem\"",
         L"getINISetting: /proc/self/mem: cannot read the file: "},
        {"profile change of a file whose reading fails",
         L"setINISetting \"/proc/self/mem\" \"A\" \"k\" \"v\"",
         L"setINISetting: /proc/self/mem: cannot read the file: "},
    };
    for (const auto& c : cases) {
        const ScriptRun r =
            run(L"try (" + c.script + L"; \"no error\") catch (getCurrentException())");
        EXPECT_EQ(narrow(r.error), "") << c.what;
        EXPECT_NE(r.result.find(c.exception), std::wstring::npos)
            << c.what << ": " << narrow(r.result);
    }
}

// A folder that cannot be read: its files cannot be looked at (only when the system enforces
// permissions on this process, which it does not for root).
TEST_F(FileFailures, AFolderThatCannotBeReadIsAccessDenied) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    fs::create_directory(root / "closed");
    std::ofstream(root / "closed" / "f.txt") << "x";
    fs::permissions(root / "closed", fs::perms::none);
    const ScriptRun r =
        run(L"for s in #(\"fi.Delete (dir + \\\"closed/f.txt\\\")\", "
            L"\"di.GetFiles (dir + \\\"closed\\\")\", \"di.Delete (dir + \\\"closed\\\") true\") "
            L"collect (try (execute s; \"no error\") catch (findString (getCurrentException()) "
            L"\"System.UnauthorizedAccessException\" != undefined))");
    fs::permissions(root / "closed", fs::perms::owner_all);
    EXPECT_EQ(narrow(r.error), "");
    EXPECT_EQ(narrow(r.result), "#(true, true, true)");
}

// Every writer of the script library, past a file-size limit: the old file is whole, no
// temporary file (nor a half copy) is left, and the script learns it (an error its catch
// takes, or false). "g" is a file larger than the limit to copy from.
TEST_F(FileFailures, WritesPastAFileSizeLimitKeepTheOldFile) {
    const struct {
        const char* what;
        const wchar_t* script;  // writes more than the limit to dir + "f"
    } cases[] = {
        {"File.WriteAllText", L"fi.WriteAllText (dir + \"f\") big"},
        {"File.AppendAllText", L"fi.AppendAllText (dir + \"f\") big"},
        {"File.WriteAllLines", L"fi.WriteAllLines (dir + \"f\") #(big, big)"},
        {"File.Copy", L"fi.Copy (dir + \"g\") (dir + \"f\") true"},
        {"XmlDocument.Save",
         L"x = dotNetObject \"System.Xml.XmlDocument\"; x.LoadXml (\"<a>\" + big + \"</a>\"); "
         L"x.Save (dir + \"f\")"},
        {"createFile and close", L"s = createFile (dir + \"f\"); format \"%\" big to:s; close s"},
        {"openFile to append",
         L"s = openFile (dir + \"f\") mode:\"a\"; format \"%\" big to:s; "
         L"close s"},
        {"setINISetting", L"if not setINISetting (dir + \"f\") \"A\" \"k\" big do throw \"false\""},
        {"copyFile", L"if not copyFile (dir + \"g\") (dir + \"h\") do throw \"false\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(root / "f") << "[A]\nold=1\n";
        std::ofstream(root / "g") << std::string(10000, 'g');
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const ScriptRun r = run(std::wstring(L"big = \"\"; for i = 1 to 1000 do append big "
                                                 L"\"0123456789\"; try (") +
                                    c.script + L"; \"written\") catch (\"caught\")");
            ::_exit(r.error.empty() && r.result == L"\"caught\"" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(read(root / "f"), "[A]\nold=1\n");
        for (const std::string& name : names()) {
            EXPECT_TRUE(name == "f" || name == "g") << name;
        }
    }
}

// A script that ends without closing its streams still has what it wrote saved when the
// process exits.
TEST_F(FileFailures, StreamsLeftOpenAreSavedWhenTheProcessExits) {
    std::ofstream(root / "log.txt") << "first\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const ScriptRun r = run(
            L"f = createFile (dir + \"new.txt\"); format \"hello\\n\" to:f; g = openFile (dir + "
            L"\"log.txt\") mode:\"a\"; format \"more\\n\" to:g; ok");
        std::exit(r.error.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read(root / "new.txt"), "hello\n");
    EXPECT_EQ(read(root / "log.txt"), "first\nmore\n");
}

}  // namespace
