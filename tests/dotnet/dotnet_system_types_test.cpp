// The system types public scripts use, driven from scripts: Hashtable and ArrayList, String's
// static and instance members and String.Format, StringBuilder, Regex, Path, File and
// Directory (on a temporary folder, with their errors), DateTime and TimeSpan, Math and
// Environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/dotnet/DotNet.h"
#include "tests/support/CaseName.h"
#include "tests/support/script_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

ScriptRun run_bridge(const std::wstring& text) {
    dotnet::install_dotnet_bridge();
    return run_script(text);
}

struct ResultCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* result;  // printed form of the last value
};

class SystemTypeResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(SystemTypeResults, LastValue) {
    const ResultCase& c = GetParam();
    const ScriptRun run = run_bridge(c.script);
    EXPECT_EQ(narrow(run.error), "") << c.what;
    EXPECT_EQ(narrow(run.result), narrow(c.result)) << c.what;
}

#define HT L"h = dotNetObject \"System.Collections.Hashtable\"; "
#define AL L"a = dotNetObject \"System.Collections.ArrayList\"; "
#define STR L"s = dotNetClass \"System.String\"; "
#define RX L"r = dotNetClass \"System.Text.RegularExpressions.Regex\"; "
#define PATH L"p = dotNetClass \"System.IO.Path\"; "
#define MATH L"m = dotNetClass \"System.Math\"; "

const ResultCase kResults[] = {
    // Hashtable: keys of script strings and numbers, Item get and set, missing keys
    {"hashtable add and item",
     HT L"h.Add \"a\" 1; h.Add 2 \"two\"; #(h.Item[\"a\"], h.Item[2], h.Count)",
     L"#(1, \"two\", 2)"},
    {"hashtable item set replaces and adds",
     HT L"h.Add \"a\" 1; h.Item[\"a\"] = 5; h.Item[\"b\"] = 6; #(h.Item[\"a\"], h.Item[\"b\"], "
        L"h.Count)",
     L"#(5, 6, 2)"},
    {"hashtable keys are case-sensitive",
     HT L"h.Add \"a\" 1; #(h.ContainsKey \"a\", h.ContainsKey \"A\")", L"#(true, false)"},
    {"hashtable missing key is undefined", HT L"h.Item[\"none\"]", L"undefined"},
    {"hashtable remove and clear",
     HT L"h.Add \"a\" 1; h.Add \"b\" 2; h.Remove \"a\"; c1 = h.Count; h.Clear(); #(c1, h.Count)",
     L"#(1, 0)"},
    {"hashtable keys and values walk in order",
     HT L"h.Add \"x\" 1; h.Add \"y\" 2; ks = for k in h.Keys collect k; vs = for v in h.Values "
        L"collect v; #(ks, vs, h.Keys.Count)",
     L"#(#(\"x\", \"y\"), #(1, 2), 2)"},
    {"hashtable keys are a snapshot", HT L"h.Add 1 1; k = h.Keys; h.Add 2 2; #(k.Count, h.Count)",
     L"#(1, 2)"},
    {"hashtable holds .NET objects",
     HT L"h.Item[\"l\"] = dotNetObject \"System.Collections.ArrayList\"; (h.Item[\"l\"]).Add 3; "
        L"(h.Item[\"l\"]).Count",
     L"1"},
    // ArrayList
    {"arraylist add returns the index", AL L"#(a.Add \"x\", a.Add 5, a.Count, a.Item[1])",
     L"#(0, 1, 2, 5)"},
    {"arraylist insert, indexof, contains",
     AL L"a.Add 1; a.Add 3; a.Insert 1 2; #(a.IndexOf 3, a.Contains 2, a.Contains 9, a.IndexOf 9)",
     L"#(2, true, false, -1)"},
    {"arraylist remove, removeat, clear",
     AL L"a.Add 1; a.Add 2; a.Add 3; a.Remove 2; a.RemoveAt 0; r1 = a.Item[0]; a.Clear(); #(r1, "
        L"a.Count)",
     L"#(3, 0)"},
    {"arraylist item set", AL L"a.Add 1; a.Item[0] = \"one\"; a.Item[0]", L"\"one\""},
    {"arraylist sorts strings as the invariant culture",
     AL L"for w in #(\"b\", \"B\", \"a\", \"C\") do a.Add w; a.Sort(); a.ToArray() as array",
     L"#(\"a\", \"b\", \"B\", \"C\")"},
    {"arraylist sorts numbers",
     AL L"for n in #(3, 1.5, 2) do a.Add n; a.Sort(); for x in a collect x", L"#(1.5, 2, 3)"},
    // String
    {"format with placeholders", STR L"s.Format \"{0} of {1}\" 3 \"ten\"", L"\"3 of ten\""},
    {"format with widths", STR L"s.Format \"[{0,5}|{1,-4}|{2:F2}]\" 42 \"ab\" 3.14159",
     L"\"[   42|ab  |3.14]\""},
    {"format with number formats", STR L"s.Format \"{0:D3}|{1:N0}|{2:P1}\" 7 1234567 0.25",
     L"\"007|1,234,567|25.0 %\""},
    {"format rounds half away from zero",
     STR L"s.Format \"{0:F1}|{1:F1}|{2:N1}\" 2.25 (-2.25) 0.05", L"\"2.3|-2.3|0.1\""},
    {"format escapes braces and hex", STR L"s.Format \"{{{0:X}}}\" 255", L"\"{FF}\""},
    {"format custom number pattern", STR L"s.Format \"{0:0.00}|{0:#.#}|{1:000}\" 2.5 7",
     L"\"2.50|2.5|007\""},
    {"format with an object array",
     STR L"s.Format \"{0}-{1}\" (dotNet.ValueToDotNetObject #(\"a\", \"b\") (dotNetClass "
         L"\"System.Object[]\"))",
     L"\"a-b\""},
    {"format writes doubles shortest and booleans", STR L"s.Format \"{0} {1}\" 0.1 true",
     L"\"0.1 True\""},
    {"join and concat", STR L"#(s.Join \", \" #(\"a\", \"b\", \"c\"), s.Concat \"x\" 1 \"y\")",
     L"#(\"a, b, c\", \"x1y\")"},
    {"is null or empty",
     STR L"#(s.IsNullOrEmpty \"\", s.IsNullOrEmpty undefined, s.IsNullOrEmpty \"a\")",
     L"#(true, true, false)"},
    {"constructed string keeps its members",
     L"t = dotNetObject \"System.String\" \"  Hello World  \"; u = dotNetObject \"System.String\" "
     L"(t.Trim()); "
     L"#(u.ToUpper(), u.ToLower(), u.Length, u.Contains \"lo W\", u.StartsWith \"He\", u.EndsWith "
     L"\"ld\")",
     L"#(\"HELLO WORLD\", \"hello world\", 11, true, true, true)"},
    {"string replace, substring, indexof",
     L"t = dotNetObject \"System.String\" \"a-b-c\"; #(t.Replace \"-\" \"+\", t.Substring 2, "
     L"t.Substring 1 3, "
     L"t.IndexOf \"c\", t.IndexOf \"z\")",
     L"#(\"a+b+c\", \"b-c\", \"-b-\", 4, -1)"},
    {"string split by characters",
     L"t = dotNetObject \"System.String\" \"a,b;;c\"; (t.Split \",;\") as array",
     L"#(\"a\", \"b\", \"\", \"c\")"},
    {"constructed string passes as a string",
     STR L"t = dotNetObject \"System.String\" \"x\"; s.Concat t \"y\"", L"\"xy\""},
    // StringBuilder
    {"stringbuilder chains appends",
     L"b = dotNetObject \"System.Text.StringBuilder\" \"a\"; b.Append \"b\"; (b.Append 3).Append "
     L"1.5; "
     L"b.Insert 0 \">\"; b.Replace \"b\" \"B\"; #(b.ToString(), b.Length)",
     L"#(\">aB31.5\", 7)"},
    {"stringbuilder appendline and clear",
     L"b = dotNetObject \"System.Text.StringBuilder\"; b.AppendLine \"x\"; t = b.ToString(); "
     L"b.Clear(); "
     L"#(t, b.Length)",
     L"#(\"x\n\", 0)"},
    // Regex
    {"regex static ismatch with a name in any case",
     L"r = dotNetClass \"System.Text.RegularExpressions.RegEx\"; "
     L"#(r.IsMatch \"abc\" \"b\", r.IsMatch \"abc\" \"^b\")",
     L"#(true, false)"},
    {"regex instance match",
     L"x = dotNetObject \"System.Text.RegularExpressions.Regex\" \"D\\\\d+\"; "
     L"m = x.Match \"x_D123_y\"; #(m.Success, m.Value, m.Index, m.Length)",
     L"#(true, \"D123\", 2, 4)"},
    {"regex failed match", RX L"m = r.Match \"abc\" \"z\"; #(m.Success, m.Value)",
     L"#(false, \"\")"},
    {"regex matches and groups",
     RX L"ms = r.Matches \"a1 b22 c333\" \"([a-z])(\\\\d+)\"; "
        L"#(ms.Count, ms.Item[1].Groups.Item[2].Value, ms.Item[2].Groups.Count)",
     L"#(3, \"22\", 3)"},
    {"regex named groups",
     RX L"m = r.Match \"key=val\" \"(?<k>\\\\w+)=(?<v>\\\\w+)\"; "
        L"#(m.Groups.Item[\"k\"].Value, m.Groups.Item[\"v\"].Value, m.Groups.Item[\"no\"].Success)",
     L"#(\"key\", \"val\", false)"},
    {"regex options ignore case",
     RX L"o = (dotNetClass \"System.Text.RegularExpressions.RegexOptions\").IgnoreCase; "
        L"#(r.IsMatch \"ABC\" \"b\" o, (dotNetObject \"System.Text.RegularExpressions.Regex\" "
        L"\"b\" o).IsMatch \"ABC\")",
     L"#(true, true)"},
    {"regex replace with groups",
     RX L"#(r.Replace \"a1b2\" \"(\\\\d)\" \"<$1>\", r.Replace \"ab\" \"(?<x>a)\" \"${x}${x}\")",
     L"#(\"a<1>b<2>\", \"aab\")"},
    {"regex split keeps captures", RX L"(r.Split \"a1b2c\" \"(\\\\d)\") as array",
     L"#(\"a\", \"1\", \"b\", \"2\", \"c\")"},
    {"regex repetition over a long input",
     RX L"s = \"ab\"; while s.count < 300000 do s += s; "
        L"((r.Match s \"(a|b)*\").Length) == s.count",
     L"true"},
    {"regex walk matches", RX L"for m in (r.Matches \"x1y2\" \"\\\\d\") collect m.Value",
     L"#(\"1\", \"2\")"},
    // Path
    {"path combine and parts",
     PATH L"f = p.Combine \"/tmp/dir\" \"img.tga\"; #(f, p.GetFileName f, "
          L"p.GetFileNameWithoutExtension f, "
          L"p.GetExtension f, p.GetDirectoryName f)",
     L"#(\"/tmp/dir/img.tga\", \"img.tga\", \"img\", \".tga\", \"/tmp/dir\")"},
    {"path of a host-style path",
     PATH L"#(p.GetFileName \"C:\\\\maps\\\\wood.png\", p.GetDirectoryName "
          L"\"C:\\\\maps\\\\wood.png\")",
     L"#(\"wood.png\", \"C:\\maps\")"},
    {"path combine with a rooted part", PATH L"p.Combine \"a\" \"/b\"", L"\"/b\""},
    {"path change extension",
     PATH L"#(p.ChangeExtension \"a/b.txt\" \"png\", p.ChangeExtension \"a/b.txt\" \".jpg\", "
          L"p.ChangeExtension \"a/b.txt\" undefined, p.GetExtension \"a.b/c\")",
     L"#(\"a/b.png\", \"a/b.jpg\", \"a/b\", \"\")"},
    // DateTime and TimeSpan
    {"datetime parts and format",
     L"d = dotNetObject \"System.DateTime\" 2024 2 29 13 5 9; #(d.Year, d.Month, d.Day, d.Hour, "
     L"d.Minute, "
     L"d.Second, d.ToString \"yyyy-MM-dd HH:mm:ss\", d.ToString \"dddd d MMM yy h tt\")",
     L"#(2024, 2, 29, 13, 5, 9, \"2024-02-29 13:05:09\", \"Thursday 29 Feb 24 1 PM\")"},
    {"datetime subtract gives a timespan",
     L"a = dotNetObject \"System.DateTime\" 2024 3 1; b = dotNetObject \"System.DateTime\" 2024 2 "
     L"28; "
     L"t = a.Subtract b; #(t.TotalDays, t.Days, t.TotalHours)",
     L"#(2.0, 2, 48.0)"},
    {"datetime add days crosses the year",
     L"((dotNetObject \"System.DateTime\" 2023 12 31).AddDays 1).ToString \"yyyy-MM-dd\"",
     L"\"2024-01-01\""},
    {"datetime parse takes the invariant forms",
     L"dt = dotNetClass \"System.DateTime\"; for s in #(\"2024-03-05\", \"2024-03-05 10:20\", "
     L"\"2024-03-05T10:20:30.25Z\", \"03/05/2024\", \"3/5/2024 1:20:30 PM\", "
     L"\"12/31/2024 12:00:00 AM\") collect (dt.Parse s).ToString \"yyyy-MM-dd HH:mm:ss.fff\"",
     L"#(\"2024-03-05 00:00:00.000\", \"2024-03-05 10:20:00.000\", \"2024-03-05 10:20:30.250\", "
     L"\"2024-03-05 00:00:00.000\", \"2024-03-05 13:20:30.000\", \"2024-12-31 00:00:00.000\")"},
    {"string comparisons by StringComparison",
     L"sc = dotNetClass \"System.StringComparison\"; st = dotNetClass \"System.String\"; "
     L"s = dotNetObject \"System.String\" \"Texture.PNG\"; #(s.Equals \"texture.png\" "
     L"sc.OrdinalIgnoreCase, s.Equals \"texture.png\" sc.Ordinal, s.EndsWith \".png\" "
     L"sc.OrdinalIgnoreCase, s.StartsWith \"tex\" sc.CurrentCultureIgnoreCase, s.IndexOf \"png\" "
     L"sc.OrdinalIgnoreCase, st.Equals \"A\" \"a\" sc.InvariantCultureIgnoreCase)",
     L"#(true, false, true, true, 8, true)"},
    // Culture order puts "a" before "B" and a lower-case letter before its capital; ordinal
    // order is by code unit.
    {"string compare in culture and ordinal order",
     L"st = dotNetClass \"System.String\"; #(st.Compare \"a\" \"B\", st.CompareOrdinal \"a\" "
     L"\"B\", st.Compare \"a\" \"A\", st.Compare \"b\" \"A\" true, st.Compare \"x\" \"X\" true)",
     L"#(-1, 1, -1, 1, 0)"},
    {"datetime ticks", L"(dotNetObject \"System.DateTime\" 2000 1 1).Ticks",
     L"630822816000000000L"},
    {"datetime now is a datetime",
     L"n = (dotNetClass \"System.DateTime\").Now; u = (dotNetClass \"System.DateTime\").UtcNow; "
     L"#(n.Year > 2000, u.Year > 2000, classOf n.Ticks)",
     L"#(true, true, Integer64)"},
    // Math
    {"math keeps integers and floats",
     MATH L"#(m.Abs (-3), m.Abs (-2.5), m.Max 2 3, m.Max 2 3.5, m.Min (-1) 4)",
     L"#(3, 2.5, 3, 3.5, -1)"},
    {"math rounds half to even",
     MATH L"#(m.Round 2.5, m.Round 3.5, m.Round 2.345 2, m.Floor (-1.5), m.Ceiling 1.2)",
     L"#(2.0, 4.0, 2.35, -2.0, 2.0)"},
    {"math constants and powers", MATH L"#(m.Pow 2 10, m.Sqrt 16, m.PI > 3.14, m.E < 2.72)",
     L"#(1024.0, 4.0, true, true)"},
    // Environment
    {"environment basics",
     L"e = dotNetClass \"System.Environment\"; #(e.NewLine, e.GetEnvironmentVariable "
     L"\"KALEIDRA_NO_SUCH_VAR\", "
     L"classOf e.TickCount, e.MachineName != \"\", classOf e.CurrentDirectory)",
     L"#(\"\n\", undefined, Integer, true, String)"},
};

INSTANTIATE_TEST_SUITE_P(All, SystemTypeResults, ::testing::ValuesIn(kResults), NameFromWhat());

struct ErrorCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* message;  // part of the error report
};

class SystemTypeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SystemTypeErrors, Message) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = run_bridge(c.script);
    EXPECT_NE(run.error.find(c.message), std::wstring::npos)
        << c.what << "\n  error: " << narrow(run.error) << "\n  wanted: " << narrow(c.message);
}

const ErrorCase kErrors[] = {
    {"hashtable duplicate key", HT L"h.Add \"k\" 1; h.Add \"k\" 2",
     L".NET runtime exception: Item has already been added. Key in dictionary: 'k'"},
    {"hashtable null key", HT L"h.Add undefined 1", L"Key cannot be null."},
    {"arraylist index out of range", AL L"a.Add 1; a.Item[1]", L"Index was out of range."},
    {"arraylist sort of mixed kinds", AL L"a.Add 1; a.Add \"x\"; a.Sort()",
     L"Failed to compare two elements"},
    {"format index past the arguments", STR L"s.Format \"{1}\" 1", L"Index (zero based) must be"},
    {"format malformed", STR L"s.Format \"{0\" 1", L"Input string was not in a correct format."},
    {"substring out of range", L"(dotNetObject \"System.String\" \"ab\").Substring 1 5",
     L"Index and length must refer to a location within the string."},
    {"regex that is no pattern", RX L"r.IsMatch \"a\" \"(\"", L"parsing \"(\""},
    {"datetime parse of no date", L"(dotNetClass \"System.DateTime\").Parse \"2024-02-30\"",
     L".NET runtime exception: String '2024-02-30' was not recognized as a valid DateTime."},
    {"datetime parse of a bad hour",
     L"(dotNetClass \"System.DateTime\").Parse \"1/2/2024 13:00 PM\"",
     L"was not recognized as a valid DateTime."},
    {"datetime out of range", L"dotNetObject \"System.DateTime\" 2023 2 29",
     L"un-representable DateTime"},
};

INSTANTIATE_TEST_SUITE_P(All, SystemTypeErrors, ::testing::ValuesIn(kErrors), NameFromWhat());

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
