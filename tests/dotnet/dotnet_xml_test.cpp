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
        {L"<a><b><c/><!--x--></b></c>",
         L"The 'a' start tag on line 1 position 2 does not match the end tag of 'c'."},
        {L"<a><b x='>'>", L"The following elements are not closed: b."},
        {L"<a x='1' x='2'/>", L"'x' is a duplicate attribute name."},
        {L"t<a/>", L"Data at the root level is invalid. Line 1, position 1."},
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

// Processing instructions and the DOCTYPE are kept, and written back byte for byte where .NET
// writes them so: on one line by OuterXml, each on a line of its own by Save.
TEST(Xml, InstructionsAndDocumentTypesRoundTrip) {
    const wchar_t* documents[] = {
        LR"(<?xml version="1.0"?><?xml-stylesheet href="s.xsl"?><!DOCTYPE r SYSTEM "r.dtd"><r />)",
        LR"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" "x.dtd"><html><?php echo 1; ?></html>)",
        LR"(<!DOCTYPE r[<!ELEMENT r ANY><!ENTITY e "unused">]><?a?><r><?b data?><c /></r>)",
    };
    for (const wchar_t* text : documents) {
        std::wstring quoted;
        for (const wchar_t c : std::wstring(text)) {
            quoted += c == L'"' ? L"\\\"" : std::wstring(1, c);
        }
        const ScriptRun r = run_xml(L"d.LoadXml \"" + quoted + L"\"; d.OuterXml");
        ASSERT_EQ(narrow(r.error), "") << narrow(text);
        EXPECT_EQ(r.result, L"\"" + std::wstring(text) + L"\"");
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kaleidra_dotnet_xml_pi_test.xml";
    const ScriptRun r = run_xml(
        L"d.LoadXml \"<?xml version='1.0'?><?xml-stylesheet href='s.xsl'?>"
        L"<!DOCTYPE r SYSTEM 'r.dtd'><r><x/></r>\"\n"
        L"d.Save \"" +
        file.wstring() +
        L"\"\n"
        L"#(d.ChildNodes.Count, for n in d.ChildNodes collect n.Name, "
        L"(d.ChildNodes.Item[1]).Value)");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result, L"#(4, #(\"xml\", \"xml-stylesheet\", \"r\", \"r\"), \"href='s.xsl'\")");
    std::ifstream in(file);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved,
              "<?xml version=\"1.0\"?>\n<?xml-stylesheet href='s.xsl'?>\n<!DOCTYPE r SYSTEM "
              "\"r.dtd\">\n<r>\n  <x />\n</r>");
    std::filesystem::remove(file);
}

// A hostile file neither grows by entity expansion nor reads an external entity: the reference
// is refused, quickly, and the secret file's text shows nowhere.
TEST(Xml, EntitiesAreNeverExpandedNorExternalOnesRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kaleidra_dotnet_xml_entities";
    fs::create_directories(dir);
    const fs::path secret = dir / "secret.txt";
    std::ofstream(secret) << "KALEIDRA-SECRET-TEXT";
    std::string laughs = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) {
            laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        }
        laughs += "\">";
    }
    laughs += "]><lolz>&lol9;</lolz>";
    const struct {
        const char* name;
        std::string text;
        const wchar_t* entity;
    } files[] = {
        {"laughs.xml", laughs, L"lol9"},
        {"external.xml",
         "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + secret.string() + "\">]><r>&xxe;</r>",
         L"xxe"},
        {"in_attribute.xml",
         "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"" + secret.string() + "\">]><r a=\"&xxe;\" />",
         L"xxe"},
    };
    for (const auto& f : files) {
        std::ofstream(dir / f.name) << f.text;
        const ScriptRun r = run_xml(L"try (d.Load \"" + (dir / f.name).wstring() +
                                    L"\"; d.OuterXml + d.InnerText) catch (getCurrentException())");
        ASSERT_EQ(narrow(r.error), "") << f.name;
        EXPECT_NE(
            r.result.find(L"Reference to undeclared entity '" + std::wstring(f.entity) + L"'"),
            std::wstring::npos)
            << f.name << ": " << narrow(r.result);
        EXPECT_EQ(r.result.find(L"KALEIDRA-SECRET"), std::wstring::npos) << f.name;
    }
    fs::remove_all(dir);
}

// XPath from the document and from an element: the nodes found are the tree's own (a change
// to one shows in the document), in document order, counted, indexed and iterated as scripts
// do; an attribute comes back as a node with its value; nothing found is an empty list or
// undefined.
TEST(Xml, SelectNodesFindsTheTreesOwnNodes) {
    const ScriptRun r = run_xml(
        L"d.LoadXml \"<tools><tool kind='brush' name='a'/><set><tool kind='brush' name='b'/>"
        L"<tool kind='pen' name='c'>ink</tool></set></tools>\"\n"
        L"brushes = d.SelectNodes \"//tool[@kind='brush']\"\n"
        L"set = d.SelectSingleNode \"/tools/set\"\n"
        L"(brushes.Item 1).SetAttribute \"size\" \"2\"\n"
        L"#(brushes.Count, for n in brushes collect (n.GetAttribute \"name\"), "
        L"(set.SelectNodes \"tool\").Count, (set.SelectSingleNode \"tool[2]/@name\").Value, "
        L"(set.SelectSingleNode \"tool/text()\").Value, (d.SelectNodes \"//none\").Count, "
        L"d.SelectSingleNode \"//none\", (d.SelectSingleNode \"//tool[@size]\").OuterXml)");
    ASSERT_EQ(narrow(r.error), "");
    EXPECT_EQ(r.result,
              L"#(2, #(\"a\", \"b\"), 2, \"c\", \"ink\", 0, undefined, "
              L"\"<tool kind=\"brush\" name=\"b\" size=\"2\" />\")");

    // A tree not yet in a document is searched from its own top.
    const ScriptRun built = run_xml(
        L"e = d.CreateElement \"e\"; e.AppendChild (d.CreateElement \"f\")\n"
        L"(e.SelectNodes \"f\").Count");
    ASSERT_EQ(narrow(built.error), "");
    EXPECT_EQ(built.result, L"1");
}

TEST(Xml, AnExpressionThatIsNoNodeSetIsAnError) {
    const struct {
        const wchar_t* xpath;
        const wchar_t* message;
    } cases[] = {
        {L"//a[", L"System.Xml.XPath.XPathException: '//a[' has an invalid token"},
        {L"count(//a)", L"Expression must evaluate to a node-set."},
    };
    for (const auto& c : cases) {
        const ScriptRun r = run_xml(L"d.LoadXml \"<a/>\"; try (d.SelectNodes \"" +
                                    std::wstring(c.xpath) + L"\") catch (getCurrentException())");
        ASSERT_EQ(narrow(r.error), "");
        EXPECT_NE(r.result.find(c.message), std::wstring::npos) << narrow(r.result);
    }
}

}  // namespace
