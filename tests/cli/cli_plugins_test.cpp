// The kaleidra command with a plug-in folder of more than one file, and with scenes naming a
// class that no loaded plug-in offers: each command goes on with a warning, as the host loads
// a scene whose plug-in is missing, and never overwrites the file that still holds the object.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/cli_test_support.h"
#include "tests/support/plugin_folder.h"

namespace {

// The worked example with its first entry ("A") of a class no plug-in offers.
std::string SceneWithAMissingClass() {
    std::string text = WorkedExampleScene().Text();
    const std::string solid = R"(["0x005C0100","0x00000000"]},"name":"A")";
    const std::size_t at = text.find(solid);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, solid.size(), R"(["0x12345678","0x9ABCDEF0"]},"name":"A")");
    return text;
}

const char* const kMissingWarning =
    ": objects[1] (class \"Solid Color\" (super class 0x00000C10, class 0x12345678 "
    "0x9ABCDEF0)): no loaded plug-in offers this class; the object \"A\" is missing and its "
    "place is left empty (referenced from objects[0].blocks.params.submaps[0])";

class CliPluginsTest : public ::testing::Test {
protected:
    CliPluginsTest() { WriteText(scene, SceneWithAMissingClass()); }

    TempFolder folder;
    const std::string scene = folder.File("missing.json");
};

TEST_F(CliPluginsTest, CommandsGoOnWithTheMissingObjectReported) {
    const std::string image = folder.File("out.png");
    struct Case {
        std::string arguments;
        std::string shows;  // on standard output
    };
    const Case cases[] = {
        {"render '" + scene + "' --size 8x8 -o '" + image + "'", ""},
        {"info '" + scene + "'",
         "Roots: 1\n  \"Tiles\": Kaleidra \"Tiles\"\nMissing objects: 1\n  objects[1] (class "
         "\"Solid Color\" (super class 0x00000C10, class 0x12345678 0x9ABCDEF0))\n"},
        {"eval '" + scene + "' --map Tiles", "{\"color\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(folder, c.arguments, "{\"mtlNum\": 1}\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("warning: " + scene + kMissingWarning), std::string::npos)
            << run.err;
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(image));
}

TEST_F(CliPluginsTest, AScriptDoesNotSaveOverTheFileThatHoldsTheMissingObject) {
    const ToolRun over = RunTool(folder, "script '" + scene + "' -e '1' -o '" + scene + "'");
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_NE(over.err.find("kaleidra script: " + scene +
                            ": not saved over the file the scene was read from: it holds 1 "
                            "object whose plug-in is missing"),
              std::string::npos)
        << over.err;
    EXPECT_EQ(ReadText(scene), SceneWithAMissingClass());

    const std::string copy = folder.File("copy.json");
    const ToolRun elsewhere = RunTool(folder, "script '" + scene + "' -e '1' -o '" + copy + "'");
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("warning: " + copy +
                                 ": saved without the 1 object whose plug-in is missing"),
              std::string::npos)
        << elsewhere.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
}

TEST_F(CliPluginsTest, InfoListsEveryPlugInFileOfTheFolderAndWarnsOfTheBrokenOne) {
    PluginFolderFiles files;
    const std::string main = files.Copy(KALEIDRA_PLUGIN_2025, "Kaleidra.dlt");
    const std::string tile = files.Copy(TILE_TEST_PLUGIN, "TileTest.dlt");
    const std::string broken = files.Broken("Broken.dlt");
    const ToolRun run = RunTool(folder, "--plugin '" + main + "' info");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Plug-in folder: " + files.folder.path.string() +
                           "\nPlug-in files: 2\nPlug-in file: " + main),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Plug-in file: " + tile +
                           "\nDescription: Kaleidra tests: tile test map\nLibVersion: 0x69784200 "
                           "(host 2025 (0x69784200))\nClasses: 1\n  Tile Test: class ID "
                           "(0x71E57E57, 0x2B0C4A19), super class 0x00000C10\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err.rfind("warning: " + broken + ": cannot be loaded: ", 0), 0u) << run.err;

    // The same folder without the second file lists the main one alone.
    std::filesystem::remove(tile);
    const ToolRun alone = RunTool(folder, "--plugin '" + main + "' info");
    EXPECT_NE(alone.out.find("Plug-in files: 1\n"), std::string::npos) << alone.out;
}

}  // namespace
