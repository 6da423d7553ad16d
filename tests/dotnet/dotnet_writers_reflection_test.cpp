// StringWriter assembling text line by line into its builder; Type.GetProperty with
// BindingFlags reading and setting registered properties; arrays that .NET calls return,
// indexed from 1, counted and walked as script arrays are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

std::wstring error_of(const std::wstring& text) {
    return run_script(text).error;
}

TEST(StringWriter, WritesLinesIntoItsBuilder) {
    install_test_types();
    run_without_error(
        L"global sw = dotNetObject \"System.IO.StringWriter\"\n"
        L"sw.WriteLine \"maps:\"; sw.Write 3; sw.Write \" of \"; sw.WriteLine 4; sw.WriteLine()");
    EXPECT_EQ(run_without_error(L"sw.ToString()"), L"\"maps:\n3 of 4\n\n\"");
    run_without_error(
        L"sw.NewLine = \"\\r\\n\"; sw.WriteLine \"end\"; (sw.GetStringBuilder()).Append \"!\"");
    EXPECT_EQ(run_without_error(L"sw.ToString()"), L"\"maps:\n3 of 4\n\nend\r\n!\"");
    run_without_error(L"sw.Close()");
    EXPECT_NE(error_of(L"sw.Write \"more\"").find(L"Cannot write to a closed TextWriter."),
              std::wstring::npos);
    // Into a builder of the script's own.
    EXPECT_EQ(run_without_error(
                  L"sb = dotNetObject \"System.Text.StringBuilder\" \"a\"; "
                  L"w = dotNetObject \"System.IO.StringWriter\" sb; w.Write \"b\"; sb.ToString()"),
              L"\"ab\"");
    run_without_error(L"sw = undefined");
}

TEST(Reflection, GetPropertyFindsRegisteredMembersByBindingFlags) {
    install_test_types();
    run_without_error(
        L"global flags = dotNetClass \"System.Reflection.BindingFlags\"\n"
        L"global sb = dotNetObject \"System.Text.StringBuilder\" \"abc\"");
    EXPECT_EQ(
        run_without_error(L"p = sb.GetType().GetProperty \"length\"; #(p.Name, p.GetValue sb)"),
        L"#(\"Length\", 3)");
    // Instance members are not found as static ones, nor without Instance or Static.
    EXPECT_EQ(run_without_error(L"#(sb.GetType().GetProperty \"Length\" flags.Static, "
                                L"sb.GetType().GetProperty \"Length\" flags.Public)"),
              L"#(undefined, undefined)");
    EXPECT_EQ(run_without_error(
                  L"p = sb.GetType().GetProperty \"Length\" (dotNet.combineEnums flags.Instance "
                  L"flags.NonPublic); p.SetValue sb 1; sb.ToString()"),
              L"\"a\"");
    EXPECT_NE(error_of(L"(sb.GetType().GetProperty \"Length\").GetValue undefined")
                  .find(L"Non-static property requires a target."),
              std::wstring::npos);
    run_without_error(L"sb = undefined");
}

TEST(ReturnedArrays, IndexFromOneCountAndWalk) {
    install_test_types();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kaleidra-returned-arrays";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.png", "b.png"}) {
        std::ofstream(folder / name) << "x";
    }
    run_without_error(L"global files = (dotNetClass \"System.IO.Directory\").GetFiles @\"" +
                      folder.wstring() + L"\" \"*.png\"");
    EXPECT_EQ(run_without_error(L"#(files.count, files.Length, classOf files[1], "
                                L"(for f in files collect (filenameFromPath f)).count)"),
              L"#(2, 2, String, 2)");
    EXPECT_NE(error_of(L"files[3]").find(L"out of range"), std::wstring::npos);
    run_without_error(L"files = undefined");
    std::filesystem::remove_all(folder);
}

}  // namespace
