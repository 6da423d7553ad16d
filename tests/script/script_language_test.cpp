// The script language: small scripts with the value of their last expression or what they
// print, and scripts that must fail with a given message.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/CaseName.h"
#include "tests/support/script_test_support.h"

namespace {

struct ScriptCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* result;  // printed form of the last value (sprin1)
};

std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

class ScriptResults : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptResults, LastValue) {
    const ScriptCase& c = GetParam();
    const ScriptRun run = run_script(c.script);
    EXPECT_EQ(narrow(run.error), "") << c.what;
    EXPECT_EQ(narrow(run.result), narrow(c.result)) << c.what;
}

const ScriptCase kResults[] = {
    // literals and arithmetic
    {"integer arithmetic", L"1 + 2 * 3", L"7"},
    {"integer division truncates", L"7 / 2", L"3"},
    {"float contaminates", L"7 / 2.0", L"3.5"},
    {"power", L"2 ^ 10", L"1024"},
    {"unary minus", L"-(3 - 5)", L"2"},
    {"hex literal", L"0x1F", L"31"},
    {"float forms", L"#(.5, 1e2, 2.0)", L"#(0.5, 100.0, 2.0)"},
    {"string concatenation", L"\"n=\" + (5 as string)", L"\"n=5\""},
    {"as binds tighter than +", L"\"n=\" + 5 as string", L"\"n=5\""},
    {"string escapes", L"\"a\\tb\\\"c\\\\\"", L"\"a\\tb\\\"c\\\\\""},
    {"verbatim string", L"@\"C:\\dir\\f.png\"", L"\"C:\\\\dir\\\\f.png\""},
    {"comments", L"1 + -- line comment\n 2 /* block\n comment */ + 3", L"6"},
    {"line continuation", L"x = 1 + \\\n 2\nx", L"3"},
    {"semicolons separate", L"(a = 1; b = 2; a + b)", L"3"},
    {"empty block", L"()", L"undefined"},
    // Integer64
    {"integer64 literals", L"#(5L, 0x10L, -5L, classOf 5L)", L"#(5L, 16L, -5L, Integer64)"},
    {"integer64 arithmetic does not wrap at 32 bits",
     L"#(2147483647L + 1, 2147483647 + 1, 2L ^ 40, 100000L * 100000)",
     L"#(2147483648L, -2147483648, 1099511627776L, 10000000000L)"},
    {"integer64 wraps at 64 bits", L"9223372036854775807L + 1", L"-9223372036854775808L"},
    {"integer64 division truncates", L"#(7L / 2, -7L / 2, 7L / 2.0)", L"#(3L, -3L, 3.5)"},
    {"integer64 compares by value",
     L"#(5L == 5, 5L < 6.5, 4294967296L > 4294967295L, 4294967297L == 4294967296L)",
     L"#(true, true, true, false)"},
    {"integer64 conversions",
     L"#(5L as integer, 3 as integer64, \"123456789012\" as integer64, 1.9 as integer64, "
     L"5L as float, 5L as string)",
     L"#(5, 3L, 123456789012L, 1L, 5.0, \"5L\")"},
    {"integer64 loop sums past 32 bits", L"s = 0L; for i = 1 to 1000000 do s += i; s",
     L"500000500000L"},
    {"integer64 loop bounds", L"for i = 4294967296L to 4294967298L collect i",
     L"#(4294967296L, 4294967297L, 4294967298L)"},
    // points and colours
    {"point literals and components",
     L"p = [1, 2.5, -3]; #(p, p.x, p.y, p.Z, classOf p, [1,2], classOf [1,2], point3 4 5 6)",
     L"#([1,2.5,-3], 1.0, 2.5, -3.0, Point3, [1,2], Point2, [4,5,6])"},
    {"point arithmetic",
     L"#([1,2,3] + [1,1,1], [1,2,3] - [3,2,1], [1,2,3] * [2,2,2], [1,2,3] * 2, 2 * [1,2,3], "
     L"[4,6,8] / 2, -[1,2,3], [1,2] + [1,1])",
     L"#([2,3,4], [-2,0,2], [2,4,6], [2,4,6], [2,4,6], [2,3,4], [-1,-2,-3], [2,3])"},
    {"point equality", L"#([1,2,3] == [1,2,3], [1,2,3] == [1,2,4], [1,2] == [1,2,0], [1,2,3] != 5)",
     L"#(true, false, false, true)"},
    {"point as string", L"[1,2.5,3] as string", L"\"[1,2.5,3]\""},
    {"point components assign in place and aliases share",
     L"p = [1,2,3]; alias = p; alias.x = 10; p.z += 5; #(p, (copy p) == p)", L"#([10,2,8], true)"},
    {"copy of a point is separate", L"p = [1,2,3]; other = copy p; other.x = 9; p", L"[1,2,3]"},
    {"point in a call argument and an index beside it",
     L"fn f v = v.y\na = #([1,2,3])\n#(f [4,5,6], a[1].z)", L"#(5.0, 3.0)"},
    {"vector functions",
     L"#(length [3,4,0], dot [1,2,3] [4,5,6], cross [1,0,0] [0,1,0], normalize [0,0,5], "
     L"distance [1,1,1] [1,4,5])",
     L"#(5.0, 32.0, [0,0,1], [0,0,1], 5.0)"},
    {"vector function names are ordinary globals", L"length = 3\nlength + 1", L"4"},
    {"colours", L"c = color 255 128 0; #(c, c.r, c.G, c.b, c.a, classOf c, color 1 2 3 4)",
     L"#((color 255 128 0), 255.0, 128.0, 0.0, 255.0, Color, (color 1 2 3 4))"},
    {"colour arithmetic keeps the left alpha",
     L"#((color 255 0 0) + (color 0 255 0), (color 200 100 50) * 0.5, "
     L"(color 10 20 30 40) - (color 1 2 3), (color 200 100 50) / 2)",
     L"#((color 255 255 0), (color 100 50 25), (color 9 18 27 40), (color 100 50 25))"},
    {"colour as string and equality",
     L"c = color 255 0 0; c.g = 7; #(c as string, c == (color 255 7 0), isKindOf c Color)",
     L"#(\"(color 255 7 0)\", true, true)"},
    // comparisons and logic
    {"string equality is case-sensitive", L"\"abc\" == \"ABC\"", L"false"},
    {"string equality", L"\"abc\" == \"abc\"", L"true"},
    {"name equality ignores case", L"#abc == #ABC", L"true"},
    {"names print as written first", L"#Window", L"#Window"},
    {"identifiers ignore case", L"MyVar = 4; myvar + MYVAR", L"8"},
    {"int float equality", L"1 == 1.0", L"true"},
    {"different kinds differ", L"1 == \"1\"", L"false"},
    {"ordering", L"#(1 < 2, 2 <= 2, \"b\" > \"a\", 3 >= 4)", L"#(true, true, true, false)"},
    {"and short-circuits", L"false and (1/0 == 1)", L"false"},
    {"or short-circuits", L"true or (1/0 == 1)", L"true"},
    {"not", L"not (1 == 2)", L"true"},
    {"on and off", L"#(on, off)", L"#(true, false)"},
    // conversions
    {"float as integer truncates", L"#(7.6 as integer, -7.6 as integer)", L"#(7, -7)"},
    {"string as integer", L"\"42\" as integer", L"42"},
    {"bad string as integer", L"\"abc\" as integer", L"undefined"},
    {"integer as float", L"3 as float", L"3.0"},
    {"name as string", L"#foo as string", L"\"foo\""},
    {"string as name", L"(\"Foo\" as name) == #foo", L"true"},
    {"classOf and isKindOf", L"#(classOf \"a\", classOf 1.0, isKindOf 1 Integer, isKindOf 1 Float)",
     L"#(String, Float, true, false)"},
    {"array as string", L"#(1, \"a\") as string", L"\"#(1, \\\"a\\\")\""},
    // if, loops
    {"if then else", L"if 1 < 2 then \"yes\" else \"no\"", L"\"yes\""},
    {"if without else is undefined", L"if 1 > 2 then 5", L"undefined"},
    {"if do", L"x = 0; if true do x = 9; x", L"9"},
    {"else on the next line", L"if false then 1\nelse 2", L"2"},
    {"for to sums", L"s = 0; for i = 1 to 10 do s += i; s", L"55"},
    {"for by descending", L"a = #(); for i = 5 to 1 by -2 do append a i; a", L"#(5, 3, 1)"},
    {"for zero turns", L"n = 0; for i = 3 to 1 do n += 1; n", L"0"},
    {"for returns ok", L"for i = 1 to 2 do i", L"OK"},
    {"for collect", L"for i = 1 to 4 collect i * i", L"#(1, 4, 9, 16)"},
    {"for where", L"for i = 1 to 6 where mod i 2 == 0 collect i", L"#(2, 4, 6)"},
    {"for in", L"s = \"\"; for w in #(\"a\", \"b\") do s += w; s", L"\"ab\""},
    {"float loop", L"n = 0; for x = 0.0 to 1.0 by 0.25 do n += 1; n", L"5"},
    {"for while ends the loop",
     L"#(for i = 1 to 10 while i < 4 collect i, "
     L"for x = 0.0 to 1.0 by 0.25 while x < 0.6 collect x)",
     L"#(#(1, 2, 3), #(0.0, 0.25, 0.5))"},
    {"for in with where and while", L"for x in #(1, 2, 3, 4, 5) where x != 2 while x < 4 collect x",
     L"#(1, 3)"},
    {"for in with an index",
     L"#(for x, i in #(#a, #b) collect #(x, i), for c, i in \"xy\" collect i)",
     L"#(#(#(#a, 1), #(#b, 2)), #(1, 2))"},
    {"for in with the index among the filtered",
     L"for x, i, j in #(5, 6, 7, 8) where mod x 2 == 0 collect #(x, i, j)",
     L"#(#(6, 2, 1), #(8, 4, 2))"},
    {"while", L"i = 0; while i < 5 do i += 1; i", L"5"},
    {"do while runs once", L"i = 10; do i += 1 while i < 5; i", L"11"},
    {"exit leaves the loop", L"n = 0; for i = 1 to 100 do (if i > 3 do exit; n = i); n", L"3"},
    {"exit with value", L"for i = 1 to 100 do (if i == 7 do exit with i * 2)", L"14"},
    {"continue", L"for i = 1 to 5 where true collect (if i == 3 do continue; i)", L"#(1, 2, 4, 5)"},
    {"case with subject", L"x = 2; case x of (1: \"one\"; 2: \"two\"; default: \"many\")",
     L"\"two\""},
    {"case default", L"case 9 of (1: \"one\"\n default: \"many\")", L"\"many\""},
    // arrays and indexing
    {"1-based indexing", L"a = #(10, 20, 30); a[1] + a[3]", L"40"},
    {"read past the end", L"a = #(1); a[5]", L"undefined"},
    {"write past the end grows", L"a = #(1); a[3] = 3; a", L"#(1, undefined, 3)"},
    {"count", L"#(1, 2, 3).count", L"3"},
    {"count assignment truncates", L"a = #(1, 2, 3); a.count = 1; a", L"#(1)"},
    {"append returns the array", L"a = #(); append a 1; append a 2", L"#(1, 2)"},
    {"deleteItem shifts", L"a = #(1, 2, 3, 4); deleteItem a 2; a", L"#(1, 3, 4)"},
    {"findItem", L"#(findItem #(\"a\", \"b\") \"b\", findItem #(1) 5)", L"#(2, 0)"},
    {"findItem strings case-sensitive", L"findItem #(\"A\") \"a\"", L"0"},
    {"insertItem", L"a = #(1, 3); insertItem 2 a 2; a", L"#(1, 2, 3)"},
    {"arrays are references", L"a = #(1); b = a; append b 2; a", L"#(1, 2)"},
    {"copy duplicates", L"a = #(1); b = copy a; append b 2; a", L"#(1)"},
    {"array plus", L"#(1) + #(2, 3)", L"#(1, 2, 3)"},
    {"deepCopy copies nested arrays and strings",
     L"a = #(1, #(2, 3), \"s\"); b = deepCopy a; append b[2] 4; append b[3] \"!\"; #(a, b)",
     L"#(#(1, #(2, 3), \"s\"), #(1, #(2, 3, 4), \"s!\"))"},
    {"deepCopy keeps shared and cyclic arrays",
     L"inner = #(1); a = #(inner, inner, 5); append a a; b = deepCopy a; append b[1] 2\n"
     L"#(b[2], b[1] == b[2], b[4] == b, b[4] == a, deepCopy 5)",
     L"#(#(1, 2), true, true, false, 5)"},
    {"replace", L"#(replace \"abcdef\" 2 3 \"XY\", replace \"abc\" 1 0 \">\")",
     L"#(\"aXYef\", \">abc\")"},
    {"nested index assign", L"m = #(#(1, 2), #(3)); m[1][2] = 5; m", L"#(#(1, 5), #(3))"},
    {"compound index assign", L"a = #(1, 2); a[2] += 10; a", L"#(1, 12)"},
    {"string index and count", L"s = \"hello\"; #(s[1], s.count)", L"#(\"h\", 5)"},
    // strings and file names
    {"substring and findString",
     L"s = \"Floor_Tiles.png\"; #(substring s 7 5, findString s \"TILES\", findString s \"x\")",
     L"#(\"Tiles\", 7, undefined)"},
    {"filterString", L"filterString \"a, b;;c\" \", ;\"", L"#(\"a\", \"b\", \"c\")"},
    {"file name parts",
     L"f = \"C:\\\\maps\\\\wood.oak.png\"\n"
     L"#(getFilenamePath f, getFilenameFile f, getFilenameType f)",
     L"#(\"C:\\\\maps\\\\\", \"wood.oak\", \".png\")"},
    {"trim", L"#(trimLeft \"  a \", trimRight \" a  \", trimLeft \"xxa\" \"x\")",
     L"#(\"a \", \" a\", \"a\")"},
    {"case conversion and stricmp",
     L"#(toUpper \"ab\", toLower \"AB\", stricmp \"abc\" \"ABC\", stricmp \"a\" \"b\")",
     L"#(\"AB\", \"ab\", 0, -1)"},
    {"sort", L"sort #(3, 1.5, 2)", L"#(1.5, 2, 3)"},
    {"sort strings", L"sort #(\"b\", \"a\", \"C\")", L"#(\"C\", \"a\", \"b\")"},
    // functions
    {"function", L"fn add a b = a + b\nadd 2 3", L"5"},
    {"function keyword", L"function twice x = x * 2\ntwice 4", L"8"},
    {"keyword defaults",
     L"fn clampi v lo:0 hi:255 = (if v < lo then lo else if v > hi then hi else v)\n"
     L"#(clampi 300, clampi -5 lo:1, clampi 7 hi:5 lo:1)",
     L"#(255, 1, 5)"},
    {"keyword without default is unsupplied", L"fn f k: = k\nf()", L"unsupplied"},
    {"function value without call", L"fn f = 1\nclassOf f", L"MAXScriptFunction"},
    {"nullary call", L"fn f = 42\nf()", L"42"},
    {"recursion", L"fn fact n = if n <= 1 then 1 else n * fact (n - 1)\nfact 10", L"3628800"},
    {"return early", L"fn f x = (if x > 0 do return #pos; #nonpos)\n#(f 1, f -1)",
     L"#(#pos, #nonpos)"},
    {"return inside loop leaves the function",
     L"fn first a = (for x in a do if x > 2 do return x; 0)\nfirst #(1, 5, 7)", L"5"},
    {"arguments are references", L"fn add1 a = append a 1\nx = #(); add1 x; add1 x; x", L"#(1, 1)"},
    {"negative argument", L"fn neg x = x\nneg -3", L"-3"},
    {"by-reference parameter writes the caller's variable",
     L"fn setTo5 &x = (x = 5)\nv = 1\nsetTo5 &v\nv", L"5"},
    {"by-reference locals, elements and properties",
     L"fn swap &a &b = (local t = a; a = b; b = t; ok)\n"
     L"fn g = (local p = 1, q = 2; swap &p &q; #(p, q))\n"
     L"arr = #(1, 2); swap &arr[1] &arr[2]\n"
     L"struct RefBox (m = 3); rb = RefBox(); z = 9; swap &rb.m &z\n"
     L"#(g(), arr, rb.m, z)",
     L"#(#(2, 1), #(2, 1), 9, 3)"},
    {"by-reference in a loop and through a nested function",
     L"fn inc &n = n += 1\nc = 0; for i = 1 to 3 do inc &c\n"
     L"fn viaInner &x = (fn setIt = x = 42; setIt())\nw = 0; viaInner &w\n#(c, w)",
     L"#(3, 42)"},
    {"reference to a value parameter changes nothing",
     L"fn byValue x = (x = 7)\nv2 = 1; byValue &v2; v2", L"1"},
    {"value to a reference parameter stays local", L"fn bump &x = (x += 1)\nbump 5", L"6"},
    {"mapped function runs per element",
     L"mapped fn addTo x acc = append acc x\nacc = #()\n#(addTo #(1, 2) acc, addTo 3 acc, acc)",
     L"#(OK, #(1, 2, 3), #(1, 2, 3))"},
    {"several locals in one declaration stay in scope",
     L"fn g2 = (local p = 1, q = 2, r; #(p, q, r))\n(local a1 = 3, b1 = 4; #(g2(), a1 + b1))",
     L"#(#(1, 2, undefined), 7)"},
    {"binary minus in call argument", L"fn id x = x\nid (5 - 3)", L"2"},
    // scoping
    {"global from function",
     L"global counter = 0\nfn bump = (counter += 1)\n(local counter = 10; bump())\ncounter", L"1"},
    {"local shadows global in block", L"global g1 = 1\n(local g1 = 5; g1 += 1)\ng1", L"1"},
    {"local in nested block is not visible outside",
     L"global seen = #()\n(local a = 1; (local a = 2; append seen a); append seen a)\nseen",
     L"#(2, 1)"},
    {"undeclared assignment in function is local", L"zz = 1\nfn f = (yy = 5; yy)\nf(); yy",
     L"undefined"},
    {"global defined inside a function",
     L"fn defineIt = (global madeInFn = 77)\ndefineIt()\nmadeInFn", L"77"},
    {"global prefix", L"gp = 3\nfn f = (local gp = 1; ::gp)\nf()", L"3"},
    {"function sees an enclosing local",
     L"fn outer = (local v = 1; fn inner = v; inner())\nouter()", L"1"},
    {"captured variable outlives its call",
     L"fn counter = (local n = 0; fn next = (n += 1; n))\nc = counter(); c(); c()", L"2"},
    {"frame and nested function share the variable",
     L"fn f = (local v = 1; fn setv = v = 5; setv(); v)\nf()", L"5"},
    {"function in a top-level block sees block locals",
     L"(local base = 10; fn addBase x = x + base; addBase 5)", L"15"},
    {"each loop turn has its own variable",
     L"fns = for i = 1 to 3 collect (fn g = i)\nfor f in fns collect f()", L"#(1, 2, 3)"},
    {"recursive local function",
     L"fn outer n = (fn fact k = if k < 2 then 1 else k * fact (k - 1); fact n)\nouter 5", L"120"},
    {"captured through two levels", L"fn a = (local x = 3; fn b = (fn c = x * 2; c()); b())\na()",
     L"6"},
    {"captured parameter", L"fn adder n = (fn add x = x + n; add)\n(adder 3) 4", L"7"},
    {"loop variable is local", L"i = 100\n(for i = 1 to 3 do ()); i", L"100"},
    {"top-level local is seen by later expressions and functions",
     L"local tl = 1, tl2\nfn bumpTl = (tl += 1)\nbumpTl(); bumpTl()\n(local tl = 50; tl2 = tl)\n"
     L"#(tl, tl2, ::tl)",
     L"#(3, 50, undefined)"},
    {"top-level assignment makes a global", L"topLevelMade = 5\nfn readIt = topLevelMade\nreadIt()",
     L"5"},
    // structures
    {"struct positional and keyword construction",
     L"struct TileEntry (path, enabled = true, weight = 1.0, "
     L"fn label = (if enabled then path else \"(off) \" + path))\n"
     L"e1 = TileEntry \"a.png\"\ne2 = TileEntry path:\"b.png\" weight:2.0\n"
     L"e1.enabled = false\n#(e1.label(), e2.label(), e2.weight, e1.weight)",
     L"#(\"(off) a.png\", \"b.png\", 2.0, 1.0)"},
    {"struct field without initialiser is undefined", L"struct P (a, b = 0)\np = P()\n#(p.a, p.b)",
     L"#(undefined, 0)"},
    {"struct prints its fields", L"struct Q (x = 1, y)\nQ()", L"(Q x:1 y:undefined)"},
    {"initialisers run per construction",
     L"struct Bag (items = #())\nb1 = Bag(); b2 = Bag()\nappend b1.items 1\nb2.items", L"#()"},
    {"member function uses this and members",
     L"struct Acc (total = 0, fn add n = (total += n; this), fn get = this.total)\n"
     L"a = Acc(); a.add 5; a.add 2; a.get()",
     L"7"},
    {"member calls member by bare name",
     L"struct S2 (v = 3, fn dbl = v * 2, fn quad = dbl() * 2)\n(S2()).quad()", L"12"},
    {"properties by name value",
     L"struct PropBag (pa = 1); pb = PropBag(); setProperty pb #pa 5\n"
     L"#(getProperty pb #pa, getProperty pb \"PA\", isProperty pb #pa, isProperty pb #zz, "
     L"getProperty [1,2,3] #y)",
     L"#(5, 5, true, false, 2.0)"},
    {"execute runs text as a script",
     L"#(execute \"1 + 2\", (execute \"madeByExecute = 5\"; madeByExecute), "
     L"try (execute \"1 +\") catch (getCurrentException()))",
     L"#(3, 5, \"-- Syntax error: Expected an expression, got end of script\")"},
    {"struct instances are references", L"struct Box (v)\nb = Box 1; c = b; c.v = 2; b.v", L"2"},
    {"create handler runs after the fields are set",
     L"struct Made (a = 1, b, on create do (b = a * 10), fn get = b)\n"
     L"inst = Made a:3\n#(inst.b, (Made()).b, inst.get())",
     L"#(30, 10, 30)"},
    {"create handler sees this and is not a member",
     L"struct Made2 (a, on create do this.a = 5)\n#((Made2()).a, findString ((Made2()) as "
     L"string) \"create\")",
     L"#(5, undefined)"},
    {"copy of a structure is a new instance; clone handler runs on the copy",
     L"struct Bag2 (n = 0, items = #(), on clone do (items = copy items; n += 1))\n"
     L"b1 = Bag2(); append b1.items 1; b2 = copy b1; append b2.items 2\n"
     L"#(b1.items, b2.items, b1.n, b2.n)",
     L"#(#(1), #(1, 2), 0, 1)"},
    // try/catch
    {"try catch", L"try (1/0) catch (\"caught\")", L"\"caught\""},
    {"getCurrentException", L"try (throw \"oops\") catch (getCurrentException())", L"\"oops\""},
    {"rethrow", L"try (try (throw \"inner\") catch (throw())) catch (getCurrentException())",
     L"\"inner\""},
    {"try does not swallow return", L"fn f = (try (return 1) catch (2); 3)\nf()", L"1"},
    {"try does not swallow exit",
     L"for i = 1 to 5 do (try (if i == 2 do exit with #left) catch ())", L"#left"},
    {"runtime error text in catch", L"try (#(1)[0]) catch (getCurrentException())",
     L"\"-- Runtime error: Array index must be positive number, got: 0\""},
};

INSTANTIATE_TEST_SUITE_P(Language, ScriptResults, ::testing::ValuesIn(kResults), NameFromWhat());

struct OutputCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* printed;
};

class ScriptOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ScriptOutput, Printed) {
    const OutputCase& c = GetParam();
    const ScriptRun run = run_script(c.script);
    EXPECT_EQ(narrow(run.error), "") << c.what;
    EXPECT_EQ(narrow(run.printed), narrow(c.printed)) << c.what;
}

const OutputCase kOutputs[] = {
    {"print quotes strings", L"print \"hi\"", L"\"hi\"\n"},
    {"print returns its argument", L"x = print 3\nprint (x + 1)", L"3\n4\n"},
    {"format substitutes", L"format \"% and %\\n\" 1 \"two\"", L"1 and two\n"},
    {"format prints names bare", L"format \"%\" #abc", L"abc"},
    {"format of floats", L"format \"%,%\" 1.5 3.0", L"1.5,3.0"},
    {"values that contain themselves print without end",
     L"a = #(1); append a a; s = (a as string).count < 1000; print s", L"true\n"},
    {"print arrays and structs", L"struct E (pth = \"a\")\nprint #(1, #x, E())",
     L"#(1, #x, (E pth:\"a\"))\n"},
};

INSTANTIATE_TEST_SUITE_P(Language, ScriptOutput, ::testing::ValuesIn(kOutputs), NameFromWhat());

struct ErrorCase {
    const char* what;
    const wchar_t* script;
    const wchar_t* expected_part;  // a piece of the report
};

class ScriptErrors : public ::testing::TestWithParam<ErrorCase> {};

// A top-level local belongs to its script: another script does not see it, and a function
// that uses it keeps it through collections after its script has ended.
TEST(ScriptScope, TopLevelLocalsStayWithTheirScript) {
    ASSERT_EQ(narrow(run_script(L"local secret = #(7)\nfn readSecret = secret").error), "");
    Collectable::gc();
    const ScriptRun later = run_script(L"gc()\n#(readSecret(), secret)");
    EXPECT_EQ(narrow(later.error), "");
    EXPECT_EQ(narrow(later.result), "#(#(7), undefined)");
}

TEST(ScriptLimits, DeeplyNestedScriptsAreRefusedNotCrashed) {
    const std::wstring parens = std::wstring(5000, L'(') + L"1" + std::wstring(5000, L')');
    std::wstring sum = L"x = 1";
    std::wstring power = L"2";
    std::wstring members = L"a";
    for (int i = 0; i < 5000; ++i) {
        sum += L" + 1";
        power += L"^2";
        members += L".b";
    }
    for (const std::wstring& script : {parens, sum, power, members}) {
        const ScriptRun run = run_script(script);
        EXPECT_NE(run.error.find(L"nested too deeply"), std::wstring::npos)
            << narrow(run.error.substr(0, 200));
    }
}

TEST(ScriptLimits, ARunawayRecursionsReportStaysShort) {
    const ScriptRun run = run_script(L"fn r n = r (n + 1)\nr 1");
    EXPECT_NE(run.error.find(L"Call stack overflow"), std::wstring::npos);
    // The innermost calls and the top level are named; the repeats between are counted.
    EXPECT_LT(std::count(run.error.begin(), run.error.end(), L'\n'), 20);
    EXPECT_NE(run.error.find(L"-- called from r(), line 1\n-- ..."), std::wstring::npos);
    EXPECT_NE(run.error.find(L"more calls\n"), std::wstring::npos);
    EXPECT_NE(run.error.find(L"-- called from top level, line 2"), std::wstring::npos);
}

TEST_P(ScriptErrors, Reported) {
    const ErrorCase& c = GetParam();
    const ScriptRun run = run_script(c.script);
    EXPECT_NE(run.error.find(c.expected_part), std::wstring::npos)
        << c.what << ": " << narrow(run.error);
}

const ErrorCase kErrors[] = {
    {"syntax error has line and column", L"x = 1\ny = (2 +\n)", L"at line 3, column 1"},
    {"syntax error names the file", L"x = )", L"in test.ms"},
    {"unterminated string", L"\n  s = \"abc", L"Unterminated string\n-- at line 2, column 7"},
    {"bad character", L"x = 1 $ 2", L"Unexpected character: $\n-- at line 1, column 7"},
    {"if needs a Boolean", L"if undefined then 1", L"to type: Boolean"},
    {"index below 1", L"a = #(1)\na[0]", L"Array index must be positive number, got: 0"},
    {"runtime error has its line", L"x = 1\n\ny = x + \"a\"",
     L"No \"+\" function for \"a\"\n-- at line 3"},
    {"runtime error names the call stack", L"fn inner = #(1)[-1]\nfn outer = inner()\nouter()",
     L"-- called from inner(), line 1\n-- called from outer(), line 2"},
    {"calling a non-function", L"x = 5\nx 1", L"Call needs function or class, got: 5"},
    {"wrong argument count", L"fn f a b = a\nf 1", L"got 1, expected 2"},
    {"unknown struct keyword", L"struct K (a)\nK b:1", L"Unknown keyword argument"},
    {"property name of the wrong kind", L"getProperty 5 7",
     L"getProperty needs a property name, got: 7"},
    {"unknown property by name value", L"getProperty 5 #zz", L"Unknown property: \"zz\" in 5"},
    {"unknown property", L"struct K2 (a)\n(K2()).zz", L"Unknown property: \"zz\""},
    {"handler is not a property", L"struct K3 (a, on create do a = 1)\n(K3()).create",
     L"Unknown property: \"create\""},
    {"unknown structure event", L"struct K4 (on destroy do 1)",
     L"Expected \"create\" or \"clone\" after \"on\" in a structure, got \"destroy\""},
    {"duplicate create handler", L"struct K5 (on create do 1, on create do 2)",
     L"Duplicate handler \"on create\""},
    {"error in a create handler names it", L"struct K6 (on create do (throw \"no\"))\nK6()",
     L"-- called from create(), line 1"},
    {"assign to constant", L"true = 5", L"Cannot assign to the constant \"true\""},
    {"exit outside loop", L"exit", L"\"exit\" outside of a loop"},
    {"index variable in a counting loop", L"for i, j = 1 to 3 do ()",
     L"Index variables need a \"for ... in\" loop"},
    {"reference outside a call", L"fn f &x = x\nf (&y)", L"Expected an expression, got \"&\""},
    {"keyword argument by reference", L"fn f k: = k\nf k:&v",
     L"A keyword argument cannot be by reference"},
    {"keyword parameter by reference", L"fn f &k: = k",
     L"Keyword parameters cannot be by reference"},
    {"uncaught user throw", L"throw \"bad thing\"", L"bad thing"},
    {"deleteItem out of range", L"deleteItem #(1) 3", L"deleteItem index out of range: 3"},
    {"deepCopy of arrays nested past the limit",
     L"a = #()\nfor i = 1 to 100000 do a = #(a)\ndeepCopy a", L"arrays nested deeper than 1000"},
    {"replace past the end", L"replace \"abc\" 3 2 \"X\"",
     L"replace range past the end of the string: 3"},
    {"division by zero", L"1 / 0", L"Divide by zero"},
    {"point of four components", L"p = [1,2,3,4]", L"A point has 2 or 3 components"},
    {"point of a string", L"[1, \"a\", 3]", L"Point3 needs a number, got: \"a\""},
    {"unknown point component", L"[1,2,3].w", L"Unknown property: \"w\" in [1,2,3]"},
    {"point plus a number", L"[1,2,3] + 1", L"No \"+\" function for [1,2,3]"},
    {"points of different sizes", L"[1,2] + [1,2,3]", L"No \"+\" function for [1,2]"},
    {"colour needs three numbers", L"color 1 2", L"Color: got 2, expected 3"},
    {"component assigned a string", L"p = [1,2,3]; p.x = \"a\"", L"needs a number, got: \"a\""},
    {"integer64 division by zero", L"1L / 0", L"Divide by zero"},
    {"integer64 out of the integer range", L"3000000000L as integer",
     L"Unable to convert: 3000000000L to type: Integer"},
    {"letters after a number", L"x = 5Lx", L"Bad number: 5L"},
    {"string doubled past the longest string", L"s = \"ab\"\nfor i = 1 to 40 do s += s",
     L"String too long"},
    {"string appended past the longest string", L"s = \"ab\"\nfor i = 1 to 40 do append s s",
     L"String too long"},
    {"array doubled past the largest size", L"a = #(1)\nfor i = 1 to 40 do a = a + a",
     L"Array too large"},
    {"array joined past the largest size", L"a = #(1)\nfor i = 1 to 40 do join a a",
     L"Array too large"},
    {"array grown past the largest size by its count", L"a = #()\na.count = 1000000000",
     L"Array count too large: 1000000000"},
    {"structure member using an enclosing local",
     L"fn mk = (local v = 1; struct SS (fn get = v); SS())\nmk()", L"in a structure member"},
};

INSTANTIATE_TEST_SUITE_P(Language, ScriptErrors, ::testing::ValuesIn(kErrors), NameFromWhat());

}  // namespace
