// kaleidra manager: the map's texture-manager window drawn by the real widgets without a
// display, with the map's rows, the same bytes every time, and refused for a map that is no
// Kaleidra map or whose window does not open.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// The example parquet scene, with `from` replaced by `to` in its text.
std::string ParquetWith(const TempFolder& folder, const std::string& name, const std::string& from,
                        const std::string& to) {
    return EditedCopy(folder, KALEIDRA_EXAMPLES_DIR "/manager/parquet.json", name, from, to);
}

class CliManagerTest : public ::testing::Test {
protected:
    ToolRun Manager(const std::string& scene, const std::string& map, const std::string& out) {
        return RunTool(folder,
                       "manager " + Quoted(scene) + " --map " + Quoted(map) + " -o " + Quoted(out));
    }
    TempFolder folder;
};

// A weight of the map changed in the scene changes the picture, and only in that row's
// probability cell: the list is at (3, 43) in the window, its header 24 pixels and its rows 17
// pixels high, the probability column from 50 to 120.
TEST_F(CliManagerTest, PictureShowsTheMapsRowsAndIsTheSameEveryTime) {
    const std::string from =
        "\"probability\": [\n            3,\n            1,\n            1,\n"
        "            2\n          ]";
    const std::string scene = ParquetWith(folder, "a.json", from, from);
    const std::string other = ParquetWith(folder, "b.json", from, "\"probability\": [3, 1, 1, 7]");
    const std::string first = folder.File("first.png");
    const std::string again = folder.File("again.png");
    const std::string changed = folder.File("changed.png");
    for (const auto& [path, out] :
         {std::pair{scene, first}, std::pair{scene, again}, std::pair{other, changed}}) {
        const ToolRun run = Manager(path, "Wood planks", out);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const DecodedImage<unsigned char> a = DecodeImage<unsigned char>(first, 3);
    const DecodedImage<unsigned char> b = DecodeImage<unsigned char>(again, 3);
    const DecodedImage<unsigned char> c = DecodeImage<unsigned char>(changed, 3);
    ASSERT_EQ(a.width, 600);
    ASSERT_EQ(a.height, 460);
    EXPECT_EQ(a.pixels, b.pixels) << "the same picture every time";
    ASSERT_EQ(c.width, a.width);
    ASSERT_EQ(c.height, a.height);
    int inside = 0, outside = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const auto at = static_cast<std::size_t>((y * a.width + x) * 3);
            const bool differs = a.pixels[at] != c.pixels[at] ||
                                 a.pixels[at + 1] != c.pixels[at + 1] ||
                                 a.pixels[at + 2] != c.pixels[at + 2];
            const bool cell =
                x >= 3 + 50 && x < 3 + 120 && y >= 43 + 24 + 3 * 17 && y < 43 + 24 + 4 * 17;
            (cell ? inside : outside) += differs ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// A scene whose switch or weight list is shorter than the sub-map list loads with the lists
// made as long as the map makes them: the missing entries switched on with weight 1, as if the
// scene had said so.
TEST_F(CliManagerTest, ShortSwitchAndWeightListsShowTheMissingEntriesAtTheirDefaults) {
    const std::string on =
        "\"submap_on\": [\n            true,\n            true,\n"
        "            false,\n            true\n          ]";
    const std::string weights =
        "\"probability\": [\n            3,\n            1,\n"
        "            1,\n            2\n          ]";
    const struct {
        const char* what;
        std::string from;
        std::string shorter;
        std::string spelledOut;
    } cases[] = {
        {"switches", on, "\"submap_on\": [true, true]", "\"submap_on\": [true, true, true, true]"},
        {"weights", weights, "\"probability\": [3, 1]", "\"probability\": [3, 1, 1, 1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shorter = ParquetWith(folder, "short.json", c.from, c.shorter);
        const std::string spelledOut = ParquetWith(folder, "full.json", c.from, c.spelledOut);
        const ToolRun run = Manager(shorter, "Wood planks", folder.File("short.png"));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("undefined"), std::string::npos) << run.err;
        ASSERT_EQ(Manager(spelledOut, "Wood planks", folder.File("full.png")).exitCode, 0);
        EXPECT_EQ(DecodeImage<unsigned char>(folder.File("short.png"), 3).pixels,
                  DecodeImage<unsigned char>(folder.File("full.png"), 3).pixels);
    }
}

TEST_F(CliManagerTest, RefusedWhenTheWindowCannotOpen) {
    const struct {
        const char* scene;
        const char* map;
        const char* says;
    } cases[] = {
        {"/manager/parquet.json", "Oak", "map \"Oak\": it has no \"Manage Textures\" button"},
        // A solid colour in the list: the window's script cannot show it.
        {"/scene/floor.json", "Floor tiles",
         "map \"Floor tiles\": its texture manager did not open"},
        {"/manager/parquet.json", "Nothing", "no map named \"Nothing\""},
    };
    for (const auto& c : cases) {
        const std::string out = folder.File("refused.png");
        const ToolRun run = Manager(std::string(KALEIDRA_EXAMPLES_DIR) + c.scene, c.map, out);
        EXPECT_EQ(run.exitCode, 1) << c.map;
        EXPECT_NE(run.err.find(std::string("kaleidra manager: ") + c.says), std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written for " << c.map;
    }
}

}  // namespace
