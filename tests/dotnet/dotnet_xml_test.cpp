// System.Xml's XmlDocument from scripts: a tree built with CreateElement and SetAttribute
// written as .NET writes it, text parsed back with its entities, a file saved and loaded again,
// and malformed text refused with the line and position of the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/dotnet/DotNet.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

ScriptRun run_xml(const std::wstring& text) {
    dotnet::install_dotnet_bridge();
    return run_script(L"d = dotNetObject \"system.xml.xmlDocument\"\n" + text);
}

TEST(Xml, ABuiltTreeIsWrittenAsDotNetWritesIt) {
    const ScriptRun r = run_xml(
        L"root = d.CreateElement \"Tools\"; d.AppendChild root\n"
        L"t = d.CreateElement \"Tool\"; t.SetAttribute \"name\" \"a<b & \\\"c\\\"\"; "
        L"root.AppendChild t\n"
        L"n = d.CreateElement \"Note\"; n.InnerText = \"x < y\"; root.AppendChild n\n"
        L"#(d.OuterXml, root.ChildNodes.Count, (root.ChildNodes.Item[0]).GetAttribute \"name\", "
        L"(root.ChildNodes.Item[0]).GetAttribute \"none\", n.ParentNode.Name, "
        L"d.DocumentElement.Name)");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result,
              L"#(\"<Tools><Tool name=\"a&lt;b &amp; &quot;c&quot;\" /><Note>x &lt; y</Note>"
              L"</Tools>\", 2, \"a<b & \"c\"\", \"\", \"Tools\", \"Tools\")");
}

TEST(Xml, ParsedTextKeepsItsTreeAndDecodesEntities) {
    const ScriptRun r = run_xml(
        L"d.LoadXml \"<?xml version='1.0'?><!-- list --><a k='1 &amp; 2'><b>t&#65;&lt;</b><c/>"
        L"<![CDATA[<raw>]]></a>\"\n"
        L"a = d.DocumentElement\n"
        L"#(a.GetAttribute \"k\", a.ChildNodes.Count, a.FirstChild.InnerText, a.InnerText, "
        L"for n in a.ChildNodes collect n.Name)");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result,
              L"#(\"1 & 2\", 3, \"tA<\", \"tA<<raw>\", #(\"b\", \"c\", \"#cdata-section\"))");
}

TEST(Xml, SavedFileLoadsBackIndented) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kaleidra_dotnet_xml_test.xml";
    const ScriptRun r = run_xml(
        L"r = d.CreateElement \"r\"; d.AppendChild r; r.AppendChild (d.CreateElement \"x\")\n"
        L"d.Save \"" +
        file.wstring() +
        L"\"\n"
        L"e = dotNetObject \"System.Xml.XmlDocument\"; e.Load \"" +
        file.wstring() +
        L"\"\n"
        L"e.OuterXml");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result, L"\"<r><x /></r>\"");
    std::ifstream in(file);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "<r>\n  <x />\n</r>");
    std::filesystem::remove(file);
}

TEST(Xml, MalformedTextIsAnErrorWithItsPlaceAndLeavesTheDocument) {
    const struct {
        const wchar_t* text;
        const wchar_t* message;
    } cases[] = {
        {L"<a><b></a>",
         L"The 'b' start tag on line 1 position 5 does not match the end tag of 'a'. Line 1, "
         L"position 9."},
        {L"<a/><b/>", L"There are multiple root elements. Line 1, position 5."},
        {L"<a>&nope;</a>", L"Reference to undeclared entity 'nope'."},
        {L"", L"Root element is missing."},
    };
    for (const auto& c : cases) {
        const ScriptRun r =
            run_xml(L"d.LoadXml \"<keep/>\"; try (d.LoadXml \"" + std::wstring(c.text) +
                    L"\") catch (print (getCurrentException())); d.OuterXml");
        EXPECT_NE(r.printed.find(c.message), std::wstring::npos)
            << narrow(c.text) << "\n  printed: " << narrow(r.printed)
            << "\n  error: " << narrow(r.error);
        EXPECT_EQ(r.result, L"\"<keep />\"") << narrow(c.text);
    }
}

}  // namespace
