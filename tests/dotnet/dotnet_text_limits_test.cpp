// The .NET text types under hostile input: regular expressions that nest deeply or take long
// inputs match without overflowing the stack, and a pattern nested too deeply is an error the
// script can catch; replacement patterns read as .NET reads them; XML as deep as its text allows;
// one length limit for every string.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/dotnet/DotNet.h"
#include "tests/support/CaseName.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

ScriptRun run_bridge(const std::wstring& text) {
    dotnet::install_dotnet_bridge();
    return run_script(
        L"rx = dotNetClass \"System.Text.RegularExpressions.Regex\"\n"
        L"fn rep s n = (b = dotNetObject \"System.Text.StringBuilder\"; "
        L"for i = 1 to n do b.Append s; b.ToString())\n" +
        text);
}

struct ReplaceCase {
    const char* what;
    const wchar_t* input;
    const wchar_t* pattern;
    const wchar_t* replacement;
    const wchar_t* result;
};

class RegexReplacement : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplacement, ReadAsDotNetReadsIt) {
    const ReplaceCase& c = GetParam();
    const ScriptRun run = run_bridge(L"rx.Replace \"" + std::wstring(c.input) + L"\" \"" +
                                     c.pattern + L"\" \"" + c.replacement + L"\"");
    ASSERT_EQ(narrow(run.error), "") << c.what;
    EXPECT_EQ(narrow(run.result), "\"" + narrow(c.result) + "\"") << c.what;
}

const ReplaceCase kReplacements[] = {
    {"numbered groups", L"a1b2", L"(\\\\d)", L"<$1>", L"a<1>b<2>"},
    {"a number past the groups stays as written", L"abc", L"(b)", L"[$10|$2]", L"a[$10|$2]c"},
    {"a braced number past the groups stays as written", L"abc", L"(b)", L"${2}${1}", L"a${2}bc"},
    {"named and whole-match references", L"abc", L"(?<x>b)", L"${x}$0$&${nope}", L"abbb${nope}c"},
    {"before, after, last group and the input", L"abc", L"(b)", L"[$`|$'|$+|$_]", L"a[a|c|b|abc]c"},
    {"dollar signs", L"abc", L"b", L"$$-$-$", L"a$-$-$c"},
    {"empty matches between every character", L"ab", L"x*", L"-", L"-a-b-"},
};

INSTANTIATE_TEST_SUITE_P(All, RegexReplacement, ::testing::ValuesIn(kReplacements), NameFromWhat());

struct ErrorCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* message;  // part of what the script's catch sees
};

class RegexErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each failure is a script error that the script's own try/catch takes.
TEST_P(RegexErrors, CaughtByTheScript) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = run_bridge(L"try (" + std::wstring(c.script) +
                                     L"; \"no error\") catch (getCurrentException())");
    ASSERT_EQ(narrow(run.error), "") << c.what;
    EXPECT_NE(run.result.find(c.message), std::wstring::npos)
        << c.what << "\n  caught: " << narrow(run.result.substr(0, 2000))
        << "\n  wanted: " << narrow(c.message);
}

const ErrorCase kErrors[] = {
    {"a group number past Int32.MaxValue", L"rx.Replace \"abc\" \"(b)\" \"$99999999999\"",
     L"Capture group numbers must be less than or equal to Int32.MaxValue."},
    {"a pattern of 2,000 nested groups",
     L"rx.IsMatch \"a\" ((rep \"(\" 2000) + \"a\" + (rep \")\" 2000))",
     L"groups are nested more than 1000 deep."},
};

INSTANTIATE_TEST_SUITE_P(All, RegexErrors, ::testing::ValuesIn(kErrors), NameFromWhat());

// Groups nested in a repetition over a long input: the engine's backtracking is kept on the
// heap, not on the stack, and the search matches.
TEST(RegexStack, NestedGroupsOverALongInputMatch) {
    const ScriptRun run = run_bridge(L"rx.IsMatch (rep \"a\" 400000) \"((((((((((a))))))))))*$\"");
    ASSERT_EQ(narrow(run.error), "");
    EXPECT_EQ(run.result, L"true");
}

// A short input of a deeply nested pattern needs more stack than the caller has; it matches
// on the large stack rather than failing.
TEST(RegexStack, AShortInputOfADeepPatternMatches) {
    const ScriptRun run = run_bridge(
        L"rx.IsMatch (rep \"a\" 1000) ((rep \"(\" 200) + \"a\" + (rep \")\" 200) + \"*$\")");
    ASSERT_EQ(narrow(run.error), "");
    EXPECT_EQ(run.result, L"true");
}

}  // namespace

namespace {

ScriptRun run_xml(const std::wstring& text) {
    return run_bridge(L"d = dotNetObject \"System.Xml.XmlDocument\"\n" + text);
}

// Trees as deep as the text limits allow are parsed, written, read and freed without a call
// per level: 50,000 nested elements from text, 50,000 appended one below the other (and
// appending still refuses a node into itself or below itself).
TEST(XmlDepth, DeepTreesParseWriteAndFree) {
    const ScriptRun parsed = run_xml(
        L"d.LoadXml ((rep \"<a><a><a><a><a>\" 10000) + \"x&#65;\" + "
        L"(rep \"</a ></a ></a ></a ></a >\" 10000))\n"
        L"#((d.OuterXml).count, d.InnerText, (d.DocumentElement.InnerXml).count)");
    ASSERT_EQ(narrow(parsed.error), "");
    EXPECT_EQ(parsed.result, L"#(350002, \"xA\", 349995)");

    const ScriptRun built = run_xml(
        L"n = d.CreateElement \"r\"; d.AppendChild n\n"
        L"for i = 1 to 50000 do (c = d.CreateElement \"c\"; n.AppendChild c; n = c)\n"
        L"n.InnerText = \"t\"\n"
        L"fn refused a b = (try (a.AppendChild b; false) catch (true))\n"
        L"side = d.CreateElement \"side\"; side.AppendChild (d.CreateElement \"s\")\n"
        L"r = #((d.OuterXml).count, d.InnerText, refused n d.DocumentElement, "
        L"refused n.ParentNode n.ParentNode, refused side.FirstChild side, refused n side)\n"
        L"d = undefined; n = undefined; c = undefined; gc(); r");
    ASSERT_EQ(narrow(built.error), "");
    EXPECT_EQ(built.result, L"#(350008, \"t\", true, true, true, false)");
}

class XmlCharacterReferences : public ::testing::TestWithParam<ErrorCase> {};

// A character reference that is no XML character is an error, as in .NET.
TEST_P(XmlCharacterReferences, Refused) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = run_xml(L"try (d.LoadXml \"<a>" + std::wstring(c.script) +
                                  L"</a>\"; d.InnerText) catch (getCurrentException())");
    ASSERT_EQ(narrow(run.error), "") << c.what;
    EXPECT_NE(run.result.find(c.message), std::wstring::npos)
        << c.what << "\n  caught: " << narrow(run.result);
}

const ErrorCase kCharacterReferences[] = {
    {"past U+10FFFF", L"&#x110000;", L"Invalid value of a character entity reference."},
    {"far past U+10FFFF", L"&#99999999999999999999;",
     L"Invalid value of a character entity reference."},
    {"a surrogate", L"&#xD800;", L"'&#xD800;', hexadecimal value 0xD800, is an invalid character."},
    {"a control character", L"&#1;", L"hexadecimal value 0x1, is an invalid character."},
    {"a sign", L"&#-1;", L"Invalid syntax for a decimal numeric entity reference."},
    {"no digits", L"&#x;", L"Invalid syntax for a hexadecimal numeric entity reference."},
    {"spaces", L"&# 65;", L"Invalid syntax for a decimal numeric entity reference."},
};

INSTANTIATE_TEST_SUITE_P(All, XmlCharacterReferences, ::testing::ValuesIn(kCharacterReferences),
                         NameFromWhat());

}  // namespace

namespace {

// Every way of making a string stops at the length script strings have (64 Mi characters),
// with an error the script catches; a file is refused before it is read when it is too long.
class StringLimit : public ::testing::TestWithParam<ErrorCase> {
protected:
    void SetUp() override {
        // Sparse: zero bytes that take no disk. 300 MB are refused before they are read, 70 MB
        // (read, then counted) because they would be 70 M characters.
        std::ofstream{file(L"big")};
        std::filesystem::resize_file(file(L"big"), 300'000'000);
        std::ofstream{file(L"mid")};
        std::filesystem::resize_file(file(L"mid"), 70'000'000);
    }
    void TearDown() override {
        std::filesystem::remove(file(L"big"));
        std::filesystem::remove(file(L"mid"));
    }
    static std::filesystem::path file(const std::wstring& name) {
        return std::filesystem::temp_directory_path() /
               (L"kaleidra_dotnet_" + name + std::to_wstring(::getpid()) + L".txt");
    }
};

TEST_P(StringLimit, RefusedWithTheLimit) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = run_bridge(
        L"big = \"" + file(L"big").wstring() + L"\"; mid = \"" + file(L"mid").wstring() +
        L"\"\ntry (" + std::wstring(c.script) + L"; \"no error\") catch (getCurrentException())");
    ASSERT_EQ(narrow(run.error), "") << c.what;
    EXPECT_NE(run.result.find(c.message), std::wstring::npos)
        << c.what << "\n  caught: " << narrow(run.result.substr(0, 2000));
}

#define LIMIT L"characters is longer than the 67108864 characters a string may have."

const ErrorCase kStringLimits[] = {
    {"File.ReadAllText", L"(dotNetClass \"System.IO.File\").ReadAllText big", LIMIT},
    {"File.ReadAllText of text read", L"(dotNetClass \"System.IO.File\").ReadAllText mid",
     L"70000000 " LIMIT},
    {"File.ReadAllLines", L"(dotNetClass \"System.IO.File\").ReadAllLines big", LIMIT},
    {"TextFieldParser", L"dotNetObject \"Microsoft.VisualBasic.FileIO.TextFieldParser\" big",
     LIMIT},
    {"XmlDocument.Load", L"(dotNetObject \"System.Xml.XmlDocument\").Load big", LIMIT},
    {"String.PadLeft", L"(dotNetObject \"System.String\" \"a\").PadLeft 100000000",
     L"100000000 " LIMIT},
    {"String.PadRight", L"(dotNetObject \"System.String\" \"a\").PadRight 100000000",
     L"100000000 " LIMIT},
    {"StringBuilder.Length", L"(dotNetObject \"System.Text.StringBuilder\").Length = 100000000",
     L"100000000 " LIMIT},
    {"Regex.Replace", L"rx.Replace (rep \"aaaaaaaaaa\" 7000) \"a\" (rep \"b\" 1000)", LIMIT},
    {"StringBuilder.Replace",
     L"(dotNetObject \"System.Text.StringBuilder\" (rep \"aaaaaaaaaa\" 7000)).Replace \"a\" "
     L"(rep \"b\" 1000)",
     LIMIT},
    {"String.Replace",
     L"(dotNetObject \"System.String\" (rep \"aaaaaaaaaa\" 7000)).Replace \"a\" "
     L"(rep \"b\" 1000)",
     LIMIT},
    {"StringBuilder.Append doubling",
     L"b = dotNetObject \"System.Text.StringBuilder\" (rep \"a\" 1000); "
     L"for i = 1 to 20 do b.Append b",
     LIMIT},
};

INSTANTIATE_TEST_SUITE_P(All, StringLimit, ::testing::ValuesIn(kStringLimits), NameFromWhat());

// The limit is on text: copying a file longer than the longest string copies it whole.
TEST_F(StringLimit, FilesAreCopiedWhateverTheirLength) {
    const std::filesystem::path copy = file(L"copy");
    const ScriptRun run = run_bridge(L"(dotNetClass \"System.IO.File\").Copy \"" +
                                     file(L"mid").wstring() + L"\" \"" + copy.wstring() + L"\"");
    EXPECT_EQ(narrow(run.error), "");
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(copy, ec), 70'000'000u);
    std::filesystem::remove(copy, ec);
}

}  // namespace
