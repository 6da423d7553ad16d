// kaleidra script on the example scene: reading and editing the scene's maps, saving only
// after a script that ran, and bad scripts reported with file, line and column.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/cli_test_support.h"

namespace {

const std::string kScene = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

TEST(CliScript, PrintsEachSubMapsFileAndWeight) {
    TempFolder folder;
    WriteText(folder.File("list.ms"),
              "for m in getClassInstances Kaleidra do\n"
              "    for i = 1 to m.submaps.count do (\n"
              "        local s = m.submaps[i]\n"
              "        local f = if s == undefined then \"none\" else "
              "(try (s.filename) catch (\"-\"))\n"
              "        format \"% %\\n\" f m.probability[i]\n"
              "    )\n");
    const ToolRun run =
        RunTool(folder, "script " + Quoted(kScene) + " " + Quoted(folder.File("list.ms")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "textures/oak.png 3\n- 1\nnone 1\n");
}

TEST(CliScript, AddsThreeBitmapsAndSavesTheScene) {
    TempFolder folder;
    const ToolRun run =
        RunTool(folder, "script " + Quoted(kScene) +
                            " -e 'if sceneMaterials[\"Floor\"] == undefined do throw \"no Floor\"\n"
                            "m = (getClassInstances Kaleidra)[1]\n"
                            "for f in #(\"a.png\", \"b.png\", \"c.png\") do (\n"
                            "    append m.submaps (BitmapTex filename:f)\n"
                            "    m.probability[m.probability.count] = 2)' -o " +
                            Quoted(folder.File("out.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ToolRun check =
        RunTool(folder, "script " + Quoted(folder.File("out.json")) +
                            " -e 'm = (getClassInstances Kaleidra)[1]\n"
                            "format \"% % %\" m.submaps.count m.submaps[6].filename "
                            "(m.probability as array)'");
    EXPECT_EQ(check.exitCode, 0) << check.err;
    // The scene's relative names belong to its folder; saved into another one, they name the
    // same files absolutely.
    EXPECT_EQ(check.out,
              "6 " + std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/c.png #(3, 1, 1, 2, 2, 2)");
}

// `sceneMaterials` is a collection as material tools use it: counted, iterated, indexed by
// position and name; a renamed material keeps its new name in the saved scene.
TEST(CliScript, SceneMaterialsIsACollectionOfNamedMaterials) {
    TempFolder folder;
    const ToolRun run =
        RunTool(folder, "script " + Quoted(kScene) +
                            " -e 'for m in sceneMaterials do format \"%;\" m.name\n"
                            "m = sceneMaterials[1]\n"
                            "m.name = \"Oak floor\"\n"
                            "format \"% % %\" sceneMaterials.count "
                            "(sceneMaterials as array).count sceneMaterials[\"Floor\"]' -o " +
                            Quoted(folder.File("out.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Floor;Brick red;2 2 Oak floor:Simple Material");
    const ToolRun check = RunTool(folder, "script " + Quoted(folder.File("out.json")) +
                                              " -e 'format \"%\" sceneMaterials[1].name'");
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, "Oak floor");
}

// The sub-map functions of material tools, and the opened scene's folder and file name.
TEST(CliScript, SubMapFunctionsAndTheSceneFile) {
    TempFolder folder;
    const ToolRun run = RunTool(
        folder,
        "script " + Quoted(kScene) +
            " -e 'm = (getClassInstances Kaleidra)[1]\n"
            "setSubTexmap m 3 (getSubTexmap m 1)\n"
            "format \"% % % %\\n\" (getNumSubTexmaps m) (getSubTexmap m 3) maxFileName "
            "(maxFilePath == getFilenamePath \"" +
            kScene +
            "\")\n"
            "for bad in #(0, 4, 1.5) do try (getSubTexmap m bad) catch (format \"%\\n\" "
            "(getCurrentException()))\n"
            "try (getNumSubTexmaps 5) catch (format \"%\\n\" (getCurrentException()))' -o " +
            Quoted(folder.File("out.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "3 Oak:Bitmap floor.json true\n"
              "-- Runtime error: getSubTexmap: slot out of range 1..3, got: 0\n"
              "-- Runtime error: getSubTexmap: slot out of range 1..3, got: 4\n"
              "-- Runtime error: getSubTexmap needs a slot number, got: 1.5\n"
              "-- Runtime error: getNumSubTexmaps needs a material or a map, got: 5\n");
    const ToolRun check = RunTool(folder, "script " + Quoted(folder.File("out.json")) +
                                              " -e 'm = (getClassInstances Kaleidra)[1]\n"
                                              "format \"%\" (getSubTexmap m 3)'");
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, "Oak:Bitmap");
}

// A form with a list, a text box and a combo box, built and read with no display; the modal
// form answers Cancel at once instead of waiting for a person.
TEST(CliScript, BuildsAFormHeadless) {
    TempFolder folder;
    WriteText(folder.File("form.ms"),
              "f = dotNetObject \"MaxCustomControls.MaxForm\"\n"
              "lv = dotNetObject \"ListView\"; lv.Columns.Add \"Map\" 100\n"
              "for m in getClassInstances Kaleidra do lv.Items.Add \"map\"\n"
              "tb = dotNetObject \"TextBox\"; tb.Text = \"seed\"\n"
              "co = dotNetObject \"ComboBox\"; co.Items.AddRange #(\"a\", \"b\"); "
              "co.SelectedIndex = 1\n"
              "f.Controls.AddRange #(lv, tb, co)\n"
              "f.Show()\n"
              "r = f.ShowDialog()\n"
              "format \"% % % % %\" lv.Items.Count tb.Text co.SelectedItem f.Controls.Count "
              "(r.ToString())\n");
    const ToolRun run =
        RunTool(folder, "script " + Quoted(kScene) + " " + Quoted(folder.File("form.ms")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1 seed b 3 Cancel");
}

TEST(CliScript, BadScriptsNameTheirPlaceExitNonZeroAndWriteNothing) {
    struct Case {
        const char* what;
        std::string script;
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {"syntax error", "x = 1\ny = (2 +\n", "", "at line 3, column 1 in "},
        {"runtime error", "x = 1\nfn f = #(1)[0]\nf()\n", "", "at line 2, column 12 in "},
        {"endless loop", "while true do ()\n", "--timeout 1", "Interrupted"},
        {"a long sleep", "sleep 100\n", "--timeout 1", "Interrupted"},
        // The event reports its handler's interrupt and goes on; the script must not.
        {"time limit inside an event handler",
         "b = dotNetObject \"System.Windows.Forms.Button\"\n"
         "fn onClick s e = (while true do ())\n"
         "dotNet.addEventHandler b \"Click\" onClick\n"
         "b.PerformClick()\n"
         "while true do ()\n",
         "--timeout 1", "Interrupted"},
        {"deep recursion", "fn r n = r (n + 1)\nr 1\n", "", "Call stack overflow"},
        // An encoded surrogate in a file marked as UTF-8: found before any of the script runs.
        {"invalid UTF-8", "\xEF\xBB\xBFprint \"ok\"\nx = \"a\xED\xA0\x80\"\n", "",
         "Syntax error: Not valid UTF-8 text: byte 0xED\n-- at line 2, column 7 in "},
        // The report goes on past a NUL to the place.
        {"NUL byte", std::string("x = 1\ny = 2 \0 3\n", 15), "",
         "Syntax error: Unexpected character: U+0000\n-- at line 2, column 7 in "},
        {"byte-order mark after the start", "x = 1\n\xEF\xBB\xBFy = 2\n", "",
         "Syntax error: Unexpected character: U+FEFF\n-- at line 2, column 1 in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteText(folder.File("bad.ms"), c.script);
        const ToolRun run =
            RunTool(folder, "script " + Quoted(kScene) + " " + Quoted(folder.File("bad.ms")) + " " +
                                c.options + " -o " + Quoted(folder.File("out.json")));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err.substr(0, 400);
        EXPECT_NE(run.err.find("bad.ms"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.json")));
        if (std::string(c.what) == "invalid UTF-8") {
            EXPECT_EQ(run.out, "");
        }
    }
}

// A scene the script would leave so that it does not load again is not written, not even over
// the scene the script read: a reference loop, and a chain longer than scenes hold, are refused
// where the script makes them.
TEST(CliScript, ScenesThatWouldNotLoadAgainAreNotWritten) {
    const struct {
        const char* what;
        const char* script;
        const char* message;
    } cases[] = {
        {"a loop of three maps",
         "m = (getClassInstances Kaleidra)[1]\n"
         "a = Kaleidra(); b = Kaleidra(); append m.submaps a; append a.submaps b\n"
         "append b.submaps m\n",
         "scene.ms: -- Runtime error: Parameter submaps refused a map that refers "
         "back to its owner (a reference loop): Floor tiles:Kaleidra\n-- at line 3, column 1 in "},
        {"a chain longer than scenes hold",
         "m = (getClassInstances Kaleidra)[1]\n"
         "k = Kaleidra(); for i = 1 to 10000 do (k2 = Kaleidra(); k2.submaps = #(k); k = k2)\n"
         "append m.submaps k\n",
         "scene.ms: -- Runtime error: Parameter submaps refused a map: it would make a chain of "
         "more than 10000 objects, each referring to the next (the longest chain a scene "
         "holds): :Kaleidra\n-- at line 2, column "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string scene = folder.File("scene.json");
        WriteText(scene, ReadText(kScene));
        WriteText(folder.File("scene.ms"), c.script);
        const ToolRun run =
            RunTool(folder, "script " + Quoted(scene) + " " + Quoted(folder.File("scene.ms")) +
                                " -o " + Quoted(scene));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(ReadText(scene) == ReadText(kScene)) << "the scene was written over";
    }
}

// A time limit the clock cannot keep is refused, naming the option and the value: a limit past
// what the clock holds wrapped round and stopped the script at once, and "nan" did the same.
TEST(CliScript, TimeoutsThatCannotBeKeptAreUsageErrors) {
    for (const std::string value :
         {"nan", "inf", "-inf", "-1", "0", "9.3e9", "1e300", "4000000001", "ten", "1s"}) {
        SCOPED_TRACE(value);
        TempFolder folder;
        const ToolRun run =
            RunTool(folder, "script " + Quoted(kScene) + " -e 'print 1' --timeout " +
                                Quoted(value) + " -o " + Quoted(folder.File("out.json")));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(
            run.err.rfind(
                "--timeout: not a number of seconds above 0 and at most 4e+09: " + value + "\n", 0),
            0u)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.json")));
    }
}

// Every limit up to the longest is kept: a long one lets the script finish.
TEST(CliScript, LongTimeoutsLetTheScriptRun) {
    for (const std::string value : {"4e9", "3600", "0.5"}) {
        SCOPED_TRACE(value);
        TempFolder folder;
        const ToolRun run =
            RunTool(folder, "script " + Quoted(kScene) + " -e 'print 1' --timeout " + value);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "1\n");
    }
}

// A script file may start with the byte-order mark that editors on Windows write.
TEST(CliScript, AScriptFileMayStartWithAByteOrderMark) {
    TempFolder folder;
    WriteText(folder.File("marked.ms"),
              "\xEF\xBB\xBF"
              "format \"%\" (40 + 2)\n");
    const ToolRun run =
        RunTool(folder, "script " + Quoted(kScene) + " " + Quoted(folder.File("marked.ms")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "42");
}

}  // namespace
