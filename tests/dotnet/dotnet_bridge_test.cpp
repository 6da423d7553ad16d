// The .NET bridge from scripts, where the case needs C++ around the script: type names built at
// run time, a call site that outlives a registration, listings checked line by line. The cases
// that are scripts alone are the .ms files under tests/dotnet/scripts/bridge/.
#include <gtest/gtest.h>

#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

ScriptRun run_with_bridge(const std::wstring& text) {
    install_test_types();
    return run_script(text);
}

std::wstring nested_array_name(const wchar_t* element, int levels) {
    std::wstring name = element;
    for (int i = 0; i < levels; ++i) {
        name += L"[]";
    }
    return name;
}

// Each level of an array type is a type of its own, named as long as all the levels: a name of
// thousands of levels once cost gigabytes. The deepest allowed nesting works; deeper is an
// error that says so, for names and for the objects made from them.
TEST(BridgeTypeNames, ArrayTypesNestAtMostTheLimit) {
    const std::wstring deepest = nested_array_name(L"System.Int32", 32);
    const ScriptRun allowed =
        run_with_bridge(L"(dotNetObject \"" + deepest + L"\" 2).GetType().FullName");
    EXPECT_EQ(narrow(allowed.error), "");
    EXPECT_EQ(narrow(allowed.result), "\"" + narrow(deepest) + "\"");
    for (const int levels : {33, 8000}) {
        const std::wstring name = nested_array_name(L"Int32", levels);
        for (const wchar_t* fn : {L"dotNetClass", L"dotNetObject"}) {
            const ScriptRun run = run_with_bridge(std::wstring(fn) + L" \"" + name + L"\"");
            EXPECT_NE(
                run.error.find(std::wstring(fn) + L": .NET array types nest at most 32 deep, got " +
                               std::to_wstring(levels) + L" levels of \"[]\""),
                std::wstring::npos)
                << narrow(run.error.substr(0, 300));
        }
    }
}

// An unknown name of any length is named in the error, cut to a readable length.
TEST(BridgeTypeNames, AnUnknownLongNameIsCutInTheError) {
    const ScriptRun run = run_with_bridge(L"dotNetClass \"" + std::wstring(100000, L'x') + L"\"");
    EXPECT_NE(run.error.find(L"dotNetClass: cannot find the .NET type \"xxx"), std::wstring::npos);
    EXPECT_LT(run.error.size(), 2000u);
}

// What a member name means is remembered per type and name, and methods are called without a
// bound method in between: one call site must still follow the value it is given (another
// type, where the name is a method, a property or missing), and members registered after the
// first look-up.
TEST(BridgeMemberLookups, OneCallSiteFollowsTheTypeItIsGivenAndLaterRegistrations) {
    const ScriptRun run = run_with_bridge(
        L"fn addTwo o = o.Add 2\n"
        L"fn label o = o.Label\n"
        L"g = dotNetObject \"Kaleidra.Tests.Gadget\" 5\n"
        L"l = dotNetObject \"System.Collections.ArrayList\"\n"
        L"r = #(addTwo g, addTwo g, label g)\n"
        L"g.Label = \"changed\"\n"
        L"append r (label g)\n"
        L"append r (addTwo l)\n"
        L"append r (addTwo l)\n"
        L"append r l.Count\n"
        L"append r (try (label l) catch (getCurrentException()))\n"
        L"append r (try (g.Triple()) catch \"none yet\")\n"
        L"r");
    EXPECT_EQ(narrow(run.error), "");
    EXPECT_EQ(narrow(run.result),
              "#(7, 9, \"\", \"changed\", 0, 1, 2, \"-- Runtime error: Unknown property: "
              "\"label\" in dotNetObject:System.Collections.ArrayList\", \"none yet\")");

    // A method defined on the type after the look-up above found none.
    dotnet::define_type(L"Kaleidra.Tests.Gadget", dotnet::TypeKind::Class)
        .method(L"Triple", {}, L"System.Int32",
                [](dotnet::Object*, const std::vector<dotnet::NetValue>&) -> dotnet::NetValue {
                    return 3;
                });
    const ScriptRun later = run_with_bridge(
        L"fn triple o = o.Triple()\n"
        L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"#(triple g, (try (g.Label()) catch (getCurrentException())))");
    EXPECT_EQ(narrow(later.error), "");
    EXPECT_EQ(narrow(later.result).substr(0, 5), "#(3, ");
    EXPECT_NE(later.result.find(L"gadget"), std::wstring::npos) << narrow(later.result);
}

}  // namespace

namespace {

TEST(BridgeListings, ShowPropertiesMethodsAndEventsListTheTypeAndItsBases) {
    const ScriptRun run = run_with_bridge(
        L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"showProperties g; showMethods (dotNetClass \"Kaleidra.Tests.Gadget\"); showEvents g");
    ASSERT_EQ(narrow(run.error), "");
    const std::string printed = narrow(run.printed);
    for (const char* line : {
             "  .Count : <System.Int32>\n",
             "  .ChildCount : <System.Int32>, read-only\n",
             "  .DefaultLabel : <System.String>, static\n",
             "  .Add System.Int32, System.Int32 -> <System.Int32>\n",
             "  .Twice System.Int32 -> <System.Int32>, static\n",
             "  .Dispose -> <System.Void>\n",  // from System.ComponentModel.Component
             "  .Click : <System.EventArgs>\n",
             "  .MouseDown : <System.Windows.Forms.MouseEventArgs>\n",
         }) {
        EXPECT_NE(printed.find(line), std::string::npos) << line << "in:\n" << printed;
    }
}

}  // namespace
