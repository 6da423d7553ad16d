// The .NET bridge from scripts: construction, properties, methods and their overloads, static
// and enumeration members, arrays, carried script values, the system types, conversions in both
// directions, and the errors scripts get for unknown types, members and unfit arguments.
#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_test_support.h"

namespace {

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

ScriptRun run_with_bridge(const std::wstring& text) {
    install_test_types();
    return run_script(text);
}

struct ResultCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* result;  // printed form of the last value
};

class BridgeResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(BridgeResults, LastValue) {
    const ResultCase& c = GetParam();
    const ScriptRun run = run_with_bridge(c.script);
    EXPECT_EQ(narrow(run.error), "") << c.what;
    EXPECT_EQ(narrow(run.result), narrow(c.result)) << c.what;
}

#define GADGET L"g = dotNetObject \"Kaleidra.Tests.Gadget\"; "

const ResultCase kResults[] = {
    // construction, constructor overloads, printing, member names without case
    {"default constructor", GADGET L"g.Label", L"\"gadget\""},
    {"integer constructor, lower-case member", L"(dotNetObject \"Kaleidra.Tests.Gadget\" 7).count",
     L"7"},
    {"string and integer constructor",
     L"g = dotNetObject \"Kaleidra.Tests.Gadget\" \"a\" 3; #(g.Label, g.COUNT)", L"#(\"a\", 3)"},
    {"float argument truncates toward zero",
     L"#((dotNetObject \"Kaleidra.Tests.Gadget\" 7.9).Count, "
     L"(dotNetObject \"Kaleidra.Tests.Gadget\" -7.9).Count)",
     L"#(7, -7)"},
    {"object prints with its type", L"dotNetObject \"Kaleidra.Tests.Gadget\"",
     L"dotNetObject:Kaleidra.Tests.Gadget"},
    {"constructor by dotNetClass",
     L"(dotNetObject (dotNetClass \"Kaleidra.Tests.Gadget\") 4).Count", L"4"},
    {"class found with System. in front", L"dotNetClass \"Windows.Forms.DockStyle\"",
     L"dotNetClass:System.Windows.Forms.DockStyle"},
    {"class found with System.Windows.Forms. in front", L"dotNetClass \"dockstyle\"",
     L"dotNetClass:System.Windows.Forms.DockStyle"},
    {"dotNetClass of an object", GADGET L"dotNetClass g", L"dotNetClass:Kaleidra.Tests.Gadget"},
    // properties of each converted kind
    {"integer property", GADGET L"g.Count = 12; g.Count", L"12"},
    {"single property takes an integer", GADGET L"g.Ratio = 2; g.Ratio", L"2.0"},
    {"boolean property", GADGET L"g.Enabled = false; g.Enabled", L"false"},
    {"string property", GADGET L"g.Label = \"x y\"; g.Label", L"\"x y\""},
    {"object property keeps an integer", GADGET L"g.Tag = 5; g.Tag", L"5"},
    {"object property keeps a string", GADGET L"g.Tag = \"s\"; g.Tag", L"\"s\""},
    {"object property null is undefined", GADGET L"g.Tag = 5; g.Tag = undefined; g.Tag",
     L"undefined"},
    {"getProperty and setProperty by name",
     GADGET L"setProperty g #label \"named\"; #(getProperty g #LABEL, getProperty g #count)",
     L"#(\"named\", 0)"},
    // methods
    {"method with one argument", GADGET L"g.Add 5", L"5"},
    {"overload chosen by argument count", GADGET L"g.Add 1; g.Add 2 3; g.Count", L"7"},
    {"void method gives undefined", GADGET L"g.AddChild (dotNetObject \"Kaleidra.Tests.Gadget\")",
     L"undefined"},
    {"method value prints its name", GADGET L"g.add", L"dotNetMethod:Kaleidra.Tests.Gadget.Add"},
    // static members
    {"static method", L"(dotNetClass \"Kaleidra.Tests.Gadget\").Twice 21", L"42"},
    {"static property set and read",
     L"c = dotNetClass \"Kaleidra.Tests.Gadget\"; c.DefaultLabel = \"new\"; "
     L"g = dotNetObject c; c.DefaultLabel = \"gadget\"; g.Label",
     L"\"new\""},
    {"static member through an instance", GADGET L"g.Twice 4", L"8"},
    // enumerations
    {"enum member stays a .NET value", L"(dotNetClass \"DockStyle\").Fill",
     L"dotNetObject:System.Windows.Forms.DockStyle"},
    {"enum value__", L"(dotNetClass \"DockStyle\").Fill.value__", L"5"},
    {"enum ToString", L"(dotNetClass \"DockStyle\").fill.ToString()", L"\"Fill\""},
    {"equal enum values are ==",
     L"(dotNetClass \"DockStyle\").Fill == (dotNetClass \"System.Windows.Forms.DockStyle\").FILL",
     L"true"},
    {"different enum values are !=",
     L"(dotNetClass \"DockStyle\").Fill != (dotNetClass \"DockStyle\").Top", L"true"},
    {"same number, other enum type",
     L"(dotNetClass \"DockStyle\").Top == (dotNetClass \"AnchorStyles\").Top", L"false"},
    {"enum Equals",
     L"d = (dotNetClass \"DockStyle\").Left; #(d.Equals (dotNetClass \"DockStyle\").Left, d.Equals "
     L"(dotNetClass \"DockStyle\").Right)",
     L"#(true, false)"},
    {"enum Equals a number is false", L"(dotNetClass \"DockStyle\").Left.Equals 3", L"false"},
    {"members reached through an enum value",
     L"m = (dotNetClass \"MouseButtons\").Left; #(m.Right.value__, m == m.Left)",
     L"#(2097152, true)"},
    {"integer assigned to an enum property", GADGET L"g.Dock = 3; g.Dock.ToString()", L"\"Left\""},
    {"enum assigned to an enum property",
     GADGET L"g.Dock = (dotNetClass \"DockStyle\").Fill; g.Dock == (dotNetClass "
            L"\"DockStyle\").Fill",
     L"true"},
    {"flags HasFlag",
     L"k = (dotNetClass \"Keys\"); #(k.Shift.HasFlag k.Shift, k.Shift.HasFlag k.Control)",
     L"#(true, false)"},
    {"dialog results",
     L"d = dotNetClass \"DialogResult\"; #(d.OK.value__, d.Cancel.value__, d.Yes.value__)",
     L"#(1, 2, 6)"},
    {"size types",
     L"s = dotNetClass \"SizeType\"; #(s.AutoSize.value__, s.Absolute.value__, s.Percent.value__)",
     L"#(0, 1, 2)"},
    {"check states and views",
     L"#((dotNetClass \"CheckState\").Checked.value__, (dotNetClass \"View\").Details.value__, "
     L"(dotNetClass \"FlowDirection\").LeftToRight.value__)",
     L"#(1, 1, 0)"},
    // objects in general
    {"GetType", GADGET L"(g.GetType()).FullName", L"\"Kaleidra.Tests.Gadget\""},
    {"GetType of an enum value", L"((dotNetClass \"Keys\").A.GetType()).Name", L"\"Keys\""},
    {"ToString of an object", GADGET L"g.ToString()", L"\"Kaleidra.Tests.Gadget\""},
    {"same object, same script value",
     GADGET L"c = dotNetObject \"Kaleidra.Tests.Gadget\"; g.AddChild c; g.Item[0] == c", L"true"},
    {"different objects differ",
     L"(dotNetObject \"Kaleidra.Tests.Gadget\") == (dotNetObject \"Kaleidra.Tests.Gadget\")",
     L"false"},
    {"Equals on objects",
     GADGET L"c = dotNetObject \"Kaleidra.Tests.Gadget\"; #(g.Equals g, g.Equals c, g.Equals 1)",
     L"#(true, false, false)"},
    // arrays
    {"new Int32 array is zeroed",
     L"a = dotNetObject \"System.Int32[]\" 3; a.SetValue 7 1; #(a.Length, a.GetValue 0, a.GetValue "
     L"1)",
     L"#(3, 0, 7)"},
    {"array CopyTo",
     L"a = dotNetObject \"System.Int32[]\" 2; a.SetValue 7 1; b = dotNetObject \"System.Int32[]\" "
     L"5; "
     L"a.CopyTo b 3; #(b.GetValue 3, b.GetValue 4)",
     L"#(0, 7)"},
    {"for in over a .NET array",
     L"a = dotNet.ValueToDotNetObject #(\"x\", \"y\") (dotNetClass \"System.String[]\"); "
     L"for s in a collect s + \"!\"",
     L"#(\"x!\", \"y!\")"},
    {"array as array", L"a = dotNetObject \"System.Int32[]\" 3; a.SetValue 9 2; a as array",
     L"#(0, 0, 9)"},
    {"array counts and indexes from 1 as script arrays do",
     L"a = dotNetObject \"System.Int32[]\" 3; a.SetValue 9 2; #(a.count, a[3], a.Count)",
     L"#(3, 9, 3)"},
    {"array prints with its type", L"dotNetObject \"System.Int32[]\" 0",
     L"dotNetObject:System.Int32[]"},
    {"string array elements start null", L"(dotNetObject \"System.String[]\" 2).GetValue 1",
     L"undefined"},
    {"script array to an Int32[] parameter", GADGET L"g.Sum #(1, 2, 3.5)", L"6"},
    {"script array to a String[] parameter",
     L"(dotNetClass \"String\").Join \", \" #(\"a\", \"b\")", L"\"a, b\""},
    {"ValueToDotNetObject",
     L"a = dotNet.ValueToDotNetObject #(11, 12, 23) (dotNetClass \"System.Int32[]\"); "
     L"#(a.Length, a.GetValue 2)",
     L"#(3, 23)"},
    {"array elements by the script's 1-based index",
     L"a = dotNet.ValueToDotNetObject #(\"x\", \"y\") (dotNetClass \"System.String[]\"); "
     L"a[2] = \"z\"; #(a[1], a[2], a.GetValue 1)",
     L"#(\"x\", \"z\", \"z\")"},
    {"an element put by index takes the element type",
     L"a = dotNetObject \"System.Int32[]\" 1; a[1] = 7.0; a[1]", L"7"},
    {"array Clone is a new array",
     L"a = dotNetObject \"System.Int32[]\" 1; b = a.Clone(); b.SetValue 4 0; #(a.GetValue 0, "
     L"b.GetValue 0)",
     L"#(0, 4)"},
    // carried script values
    {"dotNetMXSValue gives its value back", GADGET L"g.Tag = dotNetMXSValue #(1, 2); g.Tag.value",
     L"#(1, 2)"},
    {"the carried value is the same array",
     GADGET L"a = #(1); g.Tag = dotNetMXSValue a; append a 2; g.Tag.value", L"#(1, 2)"},
    {"the carried wrapper comes back as itself",
     GADGET L"v = dotNetMXSValue 3; g.Tag = v; g.Tag == v", L"true"},
    // System.Drawing
    {"Color.FromArgb with three channels",
     L"c = (dotNetClass \"System.Drawing.Color\").FromArgb 10 20 30; #(c.R, c.G, c.B, c.A)",
     L"#(10, 20, 30, 255)"},
    {"FromArgb truncates float channels",
     L"c = (dotNetClass \"System.Drawing.Color\").FromArgb (0.5 * 255) (0.999 * 255) 0; #(c.R, "
     L"c.G)",
     L"#(127, 254)"},
    {"Color ToString", L"((dotNetClass \"System.Drawing.Color\").FromArgb 1 2 3 4).ToString()",
     L"\"Color [A=1, R=2, G=3, B=4]\""},
    {"Color ToArgb", L"((dotNetClass \"System.Drawing.Color\").FromArgb 1 2 3 4).ToArgb()",
     L"16909060"},
    {"Colors equal by value",
     L"c = dotNetClass \"System.Drawing.Color\"; #((c.FromArgb 1 2 3).Equals (c.FromArgb 1 2 3), "
     L"(c.FromArgb 255 0 0).Equals c.Red)",
     L"#(true, false)"},
    {"Rectangle",
     L"r = dotNetObject \"System.Drawing.Rectangle\" 1 2 3 4; #(r.Left, r.Right, r.Bottom)",
     L"#(1, 4, 6)"},
    // the enumerations dialogs set, with .NET's values
    {"form enum values",
     L"#((dotNetClass \"FormBorderStyle\").FixedToolWindow.value__, "
     L"(dotNetClass \"FormStartPosition\").CenterParent.value__, "
     L"(dotNetClass \"FlatStyle\").System.value__)",
     L"#(5, 4, 3)"},
    {"content alignment cells",
     L"a = dotNetClass \"System.Drawing.ContentAlignment\"; "
     L"#(a.TopLeft.value__, a.MiddleLeft.value__, a.MiddleCenter.value__, a.BottomRight.value__)",
     L"#(1, 16, 32, 1024)"},
    {"font styles combine",
     L"f = dotNetClass \"System.Drawing.FontStyle\"; "
     L"(dotNet.combineEnums f.Bold f.Italic).ToString()",
     L"\"Bold, Italic\""},
    // fonts
    {"font from name and size",
     L"f = dotNetObject \"System.Drawing.Font\" \"Arial\" 9; #(f.Name, f.Size, f.Bold)",
     L"#(\"Arial\", 9.0, false)"},
    {"font in a style and restyled",
     L"s = dotNetClass \"System.Drawing.FontStyle\"; "
     L"f = dotNetObject \"System.Drawing.Font\" \"Arial\" 9 s.Bold; "
     L"g = dotNetObject \"System.Drawing.Font\" f s.Italic; #(f.Bold, g.Italic, g.Bold, g.Size)",
     L"#(true, true, false, 9.0)"},
    // the interface colours and the keyboard state
    {"colorMan gives a point3", L"classOf (colorMan.getColor #window)", L"Point3"},
    {"no modifier keys by default",
     L"(dotNetClass \"System.Windows.Forms.Control\").ModifierKeys == (dotNetClass \"Keys\").None",
     L"true"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, BridgeResults, ::testing::ValuesIn(kResults), NameFromWhat());

struct ErrorCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* message;  // part of the error report
};

class BridgeErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BridgeErrors, Message) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = run_with_bridge(c.script);
    EXPECT_NE(run.error.find(c.message), std::wstring::npos)
        << c.what << "\n  error: " << narrow(run.error) << "\n  wanted: " << narrow(c.message);
}

const ErrorCase kErrors[] = {
    {"unknown type", L"dotNetObject \"No.Such.Type\"",
     L"dotNetObject: cannot find the .NET type \"No.Such.Type\""},
    {"unknown class", L"dotNetClass \"Nope\"", L"dotNetClass: cannot find the .NET type \"Nope\""},
    {"unknown property", GADGET L"g.Nope",
     L"Unknown property: \"Nope\" in dotNetObject:Kaleidra.Tests.Gadget"},
    {"unknown property set", GADGET L"g.Nope = 1",
     L"Unknown property: \"Nope\" in dotNetObject:Kaleidra.Tests.Gadget"},
    {"unknown static member", L"(dotNetClass \"DockStyle\").Middle",
     L"Unknown property: \"Middle\" in dotNetClass:System.Windows.Forms.DockStyle"},
    {"string into an integer property", GADGET L"g.Count = \"x\"",
     L"Unable to convert: \"x\" to type: System.Int32"},
    {"enum of another type", GADGET L"g.Dock = (dotNetClass \"AnchorStyles\").Top",
     L"Unable to convert: dotNetObject:System.Windows.Forms.AnchorStyles to type: "
     L"System.Windows.Forms.DockStyle"},
    {"undefined into a Boolean", GADGET L"g.Enabled = undefined",
     L"Unable to convert: undefined to type: System.Boolean"},
    {"read-only property", GADGET L"g.ChildCount = 1",
     L"Cannot set read-only property: Kaleidra.Tests.Gadget.ChildCount"},
    {"no overload for the argument kind", GADGET L"g.Add \"x\"",
     L"No method found which matched argument list: Kaleidra.Tests.Gadget.Add(\"x\")"},
    {"no overload for the argument count", GADGET L"g.Add 1 2 3",
     L"No method found which matched argument list: Kaleidra.Tests.Gadget.Add(1, 2, 3)"},
    {"array element of the wrong kind", GADGET L"g.Sum #(1, \"a\")",
     L"No method found which matched argument list: Kaleidra.Tests.Gadget.Sum(#(1, \"a\"))"},
    {"no constructor", L"dotNetObject \"Kaleidra.Tests.Gadget\" true",
     L"No constructor found which matched argument list: Kaleidra.Tests.Gadget(true)"},
    {"enumerations have no constructor", L"dotNetObject \"DockStyle\"",
     L"No constructor found which matched argument list: System.Windows.Forms.DockStyle()"},
    {"a .NET exception", GADGET L"g.Fail()", L".NET runtime exception: The gadget refused."},
    {"array index out of bounds", L"(dotNetObject \"System.Int32[]\" 2).GetValue 2",
     L".NET runtime exception: Index was outside the bounds of the array."},
    {"array index 0, as for script arrays", L"(dotNetObject \"System.Int32[]\" 2)[0]",
     L"Array index must be positive number, got: 0"},
    {"array index past the end", L"a = dotNetObject \"System.Int32[]\" 2; a[3] = 1",
     L"Array index out of range: 3 of 2 elements"},
    {"an element of the wrong type", L"a = dotNetObject \"System.Int32[]\" 1; a[1] = \"x\"",
     L"Unable to convert: \"x\" to type: System.Int32"},
    {"only arrays are indexed", GADGET L"g[1]",
     L"No \"get\" function for dotNetObject:Kaleidra.Tests.Gadget"},
    {"negative array length", L"dotNetObject \"System.Int32[]\" -1",
     L".NET runtime exception: Arithmetic operation resulted in an overflow."},
    {"indexer out of range", GADGET L"g.Item[0]",
     L".NET runtime exception: Index was out of range."},
    {"colour channel out of range", L"(dotNetClass \"System.Drawing.Color\").FromArgb 300 0 0",
     L".NET runtime exception: Value of '300' is not valid for 'red'."},
    {"unknown event", GADGET L"dotNet.addEventHandler g \"Nope\" (fn f s e = 1)",
     L"No event \"Nope\" on type: Kaleidra.Tests.Gadget"},
    {"handler that is no function", GADGET L"dotNet.addEventHandler g \"Click\" 5",
     L"dotNet.addEventHandler needs a function for event Click, got: 5"},
    {"event handler on a script value", L"dotNet.addEventHandler #(1) \"Click\" (fn f s e = 1)",
     L"dotNet.addEventHandler needs a dotNetObject, got: #(1)"},
    {"bad lifetime", GADGET L"dotNet.setLifetimeControl g #forever",
     L"dotNet.setLifetimeControl needs #mxs or #dotNet, got: #forever"},
    {"enum value__ is read-only", L"(dotNetClass \"DockStyle\").Fill.value__ = 2",
     L"Unknown property: \"value__\""},
    {"font of no size", L"dotNetObject \"System.Drawing.Font\" \"Arial\" 0",
     L".NET runtime exception: Value of '0' is not valid for 'emSize'."},
    {"unknown interface colour", L"colorMan.getColor #noSuchColour",
     L"colorMan.getColor: no interface colour named #noSuchColour"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, BridgeErrors, ::testing::ValuesIn(kErrors), NameFromWhat());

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
