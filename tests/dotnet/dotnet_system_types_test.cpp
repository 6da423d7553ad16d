// The system types public scripts use, where the case needs C++ around the script: File,
// Directory and TextFieldParser on a temporary folder, with their errors. Hashtable, ArrayList,
// String, StringBuilder, Regex, Path, DateTime, TimeSpan, Math and Environment are driven by the
// .ms files under tests/dotnet/scripts/system_types/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/dotnet/DotNet.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

namespace fs = std::filesystem;

ScriptRun run_bridge(const std::wstring& text) {
    dotnet::install_dotnet_bridge();
    return run_script(text);
}

// .NET exception messages of more than one line, which the expectations of an .ms file cannot
// state: the whole message, its parameter line included.
TEST(SystemTypeErrors, MessagesOfMoreThanOneLine) {
    const struct {
        const wchar_t* script;
        const wchar_t* message;
    } cases[] = {
        {L"h = dotNetObject \"System.Collections.Hashtable\"; h.Add undefined 1",
         L"-- Runtime error: .NET runtime exception: Key cannot be null.\nParameter name: key\n"},
        {L"a = dotNetObject \"System.Collections.ArrayList\"; a.Add 1; a.Item[1]",
         L"-- Runtime error: .NET runtime exception: Index was out of range. Must be non-negative "
         L"and less than the size of the collection.\nParameter name: index\n"},
    };
    for (const auto& c : cases) {
        const ScriptRun run = run_bridge(c.script);
        EXPECT_EQ(run.error.rfind(c.message, 0), 0u)
            << narrow(c.script) << "\n  error: " << narrow(run.error);
    }
}

// File and Directory on a fresh temporary folder: what they write reads back, they list what
// is there, and every failure is a script error naming the exception and the path.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kaleidra_dotnet_fs_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs `script` with `dir` set to the folder's path.
    ScriptRun run(const std::wstring& script) {
        return run_bridge(
            L"dir = \"" + root.wstring() +
            L"\"; fi = dotNetClass \"System.IO.File\"; "
            L"di = dotNetClass \"System.IO.Directory\"; p = dotNetClass \"System.IO.Path\"; " +
            script);
    }
    fs::path root;
};

TEST_F(FileSystem, WrittenTextReadsBackAndAppends) {
    const ScriptRun r =
        run(L"f = p.Combine dir \"a.txt\"; fi.WriteAllText f \"one\\r\\ntwo\\n\"; fi.AppendAllText "
            L"f \"thr\u00e9e\"; "
            L"#(fi.Exists f, (fi.ReadAllText f) == \"one\\r\\ntwo\\nthr\u00e9e\", "
            L"(fi.ReadAllLines f) as array, fi.Exists dir)");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result, L"#(true, true, #(\"one\", \"two\", \"thr\u00e9e\"), false)");
    std::ifstream in(root / "a.txt", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes,
              "one\r\ntwo\nthr\xC3\xA9"
              "e");
}

TEST_F(FileSystem, CopyDeleteAndListing) {
    const ScriptRun r =
        run(L"fi.WriteAllText (p.Combine dir \"b.TGA\") \"x\"; fi.WriteAllText (p.Combine dir "
            L"\"a.tga\") \"y\"; "
            L"fi.WriteAllText (p.Combine dir \"c.png\") \"z\"; di.CreateDirectory (p.Combine dir "
            L"\"sub/deep\"); "
            L"fi.Copy (p.Combine dir \"c.png\") (p.Combine dir \"sub/deep/c2.png\"); "
            L"tgas = for f in (di.GetFiles dir \"*.tga\") collect p.GetFileName f; "
            L"deep = for f in (di.GetFiles dir \"*.png\" (dotNetClass "
            L"\"System.IO.SearchOption\").AllDirectories) "
            L"collect p.GetFileName f; "
            L"subs = for d in (di.GetDirectories dir) collect p.GetFileName d; "
            L"fi.Delete (p.Combine dir \"a.tga\"); fi.Delete (p.Combine dir \"never.txt\"); "
            L"#(tgas, deep, subs, fi.Exists (p.Combine dir \"a.tga\"), di.Exists (p.Combine dir "
            L"\"sub\"))");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result,
              L"#(#(\"a.tga\", \"b.TGA\"), #(\"c.png\", \"c2.png\"), #(\"sub\"), false, true)");
}

// A CSV file as a public spreadsheet reader reads it: quoted fields holding the delimiter, a
// doubled quote and a line break, blank lines skipped, fields trimmed, a record that does not
// parse reported with its line, and a parser made on a folder refused.
TEST_F(FileSystem, TextFieldParserReadsDelimitedRecords) {
    std::ofstream(root / "t.csv", std::ios::binary)
        << "name; weight ;note\r\n\r\noak;2;\"dark; \"\"old\"\"\nboards\"\nash ; 1 ;\n";
    const ScriptRun r =
        run(L"tp = dotNetObject \"Microsoft.VisualBasic.FileIO.TextFieldParser\" (p.Combine dir "
            L"\"t.csv\"); tp.SetDelimiters #(\";\"); rows = #(); "
            L"while not tp.EndOfData do append rows ((tp.ReadFields()) as array); tp.Close(); "
            L"#(rows[1], rows[2][1], rows[2][3] == \"dark; \\\"old\\\"\\nboards\", rows[3], "
            L"tp.LineNumber == -1)");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(
        r.result,
        L"#(#(\"name\", \"weight\", \"note\"), \"oak\", true, #(\"ash\", \"1\", \"\"), true)");

    std::ofstream(root / "bad.csv", std::ios::binary) << "a;b\n\"open;c\n";
    const ScriptRun bad =
        run(L"tp = dotNetObject \"Microsoft.VisualBasic.FileIO.TextFieldParser\" (p.Combine dir "
            L"\"bad.csv\"); tp.SetDelimiters \";\"; tp.ReadFields(); tp.ReadFields()");
    EXPECT_NE(narrow(bad.error).find("MalformedLineException: Line 2 cannot be parsed"),
              std::string::npos)
        << narrow(bad.error);
    const ScriptRun folder =
        run(L"dotNetObject \"Microsoft.VisualBasic.FileIO.TextFieldParser\" dir");
    EXPECT_NE(narrow(folder.error).find("UnauthorizedAccessException"), std::string::npos)
        << narrow(folder.error);
}

TEST_F(FileSystem, FailuresAreScriptErrorsNamingThePath) {
    fs::create_directories(root / "folder");
    const std::wstring folder = (root / "folder").wstring();
    const std::wstring missing = (root / "missing.txt").wstring();
    const struct {
        const wchar_t* script;
        std::wstring message;
    } cases[] = {
        {L"fi.ReadAllText (p.Combine dir \"missing.txt\")",
         L"System.IO.FileNotFoundException: Could not find file '" + missing + L"'."},
        {L"fi.ReadAllText (p.Combine dir \"folder\")",
         L"System.UnauthorizedAccessException: Access to the path '" + folder + L"' is denied."},
        {L"fi.WriteAllText (p.Combine dir \"folder\") \"x\"",
         L"System.UnauthorizedAccessException: Access to the path '" + folder + L"' is denied."},
        {L"fi.WriteAllText (p.Combine dir \"no/such/x.txt\") \"x\"",
         L"System.IO.DirectoryNotFoundException: Could not find a part of the path '" +
             (root / "no/such/x.txt").wstring() + L"'."},
        {L"fi.Delete (p.Combine dir \"folder\")",
         L"Access to the path '" + folder + L"' is denied."},
        {L"fi.WriteAllText (p.Combine dir \"e.txt\") \"1\"; fi.Copy (p.Combine dir \"e.txt\") "
         L"(p.Combine dir \"e.txt\")",
         L"System.IO.IOException: The file already exists: '" + (root / "e.txt").wstring() + L"'."},
        {L"di.GetFiles (p.Combine dir \"missing.txt\")",
         L"System.IO.DirectoryNotFoundException: Could not find a part of the path '" + missing +
             L"'."},
        {L"fi.ReadAllText \"/dev/null\"",
         L"System.IO.IOException: Not a regular file: '/dev/null'."},
    };
    for (const auto& c : cases) {
        const ScriptRun r = run(c.script);
        EXPECT_NE(r.error.find(c.message), std::wstring::npos)
            << narrow(c.script) << "\n  error: " << narrow(r.error);
    }
    // The folder a failed write named is still a folder.
    EXPECT_TRUE(fs::is_directory(root / "folder"));
}

}  // namespace
