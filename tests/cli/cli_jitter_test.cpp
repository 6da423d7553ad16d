// The UV Jitter examples through the kaleidra command as a user runs it: renders of the jittered
// maps against their textures alone, the seed and key-mode overrides, eval of tile samples, the
// swatch and info; and the planks scene with only Kaleidra.dlt in the plug-in folder, where the
// jitter is reported missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"
#include "tests/support/plugin_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string JitterScene(const std::string& name) {
    return std::string(KALEIDRA_EXAMPLES_DIR) + "/jitter/" + name;
}

// The decoded pixels of an image file; a failure when it cannot be read.
DecodedImage<unsigned char> Pixels(const std::string& path) {
    DecodedImage<unsigned char> image = DecodeImage<unsigned char>(path);
    EXPECT_FALSE(image.pixels.empty()) << "cannot read " << path;
    return image;
}

// How many distinct pixel values the image holds, up to a few: a flat picture has one.
std::size_t DistinctPixels(const DecodedImage<unsigned char>& image, std::size_t enough = 16) {
    std::vector<std::vector<unsigned char>> seen;
    const auto channels = static_cast<std::size_t>(image.channels);
    if (channels == 0) {
        return 0;  // nothing decoded
    }
    for (std::size_t i = 0; i + channels <= image.pixels.size() && seen.size() < enough;
         i += channels) {
        std::vector<unsigned char> pixel(
            image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
            image.pixels.begin() + static_cast<std::ptrdiff_t>(i + channels));
        if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) {
            seen.push_back(std::move(pixel));
        }
    }
    return seen.size();
}

class CliJitterTest : public ::testing::Test {
protected:
    // Renders scene with the given options into folder/<name>.png; the file's path.
    std::string Render(const std::string& scene, const std::string& options,
                       const std::string& name) {
        const std::string out = folder.File(name + ".png");
        const ToolRun run = RunTool(
            folder, "render " + Quoted(scene) + " " + options + " --size 96x96 -o " + Quoted(out));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "") << "nothing missing, no warning";
        return out;
    }

    TempFolder folder;
};

// Each jittered map renders a varied picture, and not its texture's: the jitter moved the
// texture's placement per key. The planks are keyed by tile, the wall by UV cell over the plane.
TEST_F(CliJitterTest, EachJitterMapRendersOtherThanItsTextureAlone) {
    const struct {
        const char* scene;
        const char* jitter;   // the outermost map of the plug-ins: render's default
        const char* texture;  // the jitter's sub-map
        const char* layout;
    } cases[] = {
        {"planks.json", "Jittered planks", "Wood planks", "planks"},
        {"wall.json", "Stone, hex blend", "Stone", "plane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string scene = JitterScene(c.scene);
        const std::string layout = std::string("--layout ") + c.layout;
        const std::string byDefault = Render(scene, layout, "default");
        const std::string jittered =
            Render(scene, layout + " --map " + Quoted(c.jitter), "jittered");
        const std::string alone = Render(scene, layout + " --map " + Quoted(c.texture), "alone");

        const DecodedImage<unsigned char> picture = Pixels(jittered);
        EXPECT_EQ(picture.width, 96);
        EXPECT_EQ(picture.height, 96);
        EXPECT_GE(DistinctPixels(picture), 16u) << "a flat picture";
        EXPECT_EQ(ReadText(byDefault), ReadText(jittered)) << "render takes the jitter by default";
        EXPECT_FALSE(picture.pixels == Pixels(alone).pixels) << "the jitter changed nothing";
    }
}

TEST_F(CliJitterTest, AnotherSeedChangesTheJitteredPlanks) {
    const std::string scene = JitterScene("planks.json");
    const std::string saved = Render(scene, "", "saved");
    const std::string seven = Render(scene, "--seed 7", "seven");
    EXPECT_FALSE(Pixels(saved).pixels == Pixels(seven).pixels);
}

TEST_F(CliJitterTest, KeyingTheMultiMapByUVCellIsRefusedAndWritesNothing) {
    const std::string out = folder.File("cell.png");
    const ToolRun run =
        RunTool(folder, "render " + Quoted(JitterScene("planks.json")) +
                            " --map 'Wood planks' --key-mode cell -o " + Quoted(out));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("kaleidra render: --key-mode cell needs a UV Jitter map"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(out));
}

// The planks example copied beside its textures with the woods' pick made the same for every
// tile (keyed by material ID, no colour variation): the wood alone then gives one colour for
// the same board-local coordinates on any tile, and only the jitter's placement can differ.
std::string PlanksWithOneWoodForEveryTile(const TempFolder& folder) {
    fs::copy(JitterScene("textures"), folder.File("textures"), fs::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(ReadText(JitterScene("planks.json")));
    for (nlohmann::json& object : scene["objects"]) {
        if (object["name"] == "Wood planks") {
            nlohmann::json& params = object["blocks"]["params"];
            params["rnd_by"] = 0;
            params["rnd_gamma"] = 0.0;
            params["rnd_hue"] = 0.0;
            params["rnd_sat"] = 0.0;
        }
    }
    const std::string path = folder.File("planks.json");
    WriteText(path, scene.dump());
    return path;
}

// A board's sample gives the same colour each time; the same board-local coordinates on another
// tile give another. In the example both the jitter's placement and the woods' pick follow the
// tile; with one wood for every tile the difference is the jitter's alone.
TEST_F(CliJitterTest, EvalOfTileSamplesRepeatsPerTileAndDiffersAcrossTiles) {
    const std::string input =
        "{\"uvw99\":3,\"uvw\":[0.3,0.6,0]}\n"
        "{\"uvw99\":3,\"uvw\":[0.3,0.6,0]}\n"
        "{\"uvw99\":4,\"uvw\":[0.3,0.6,0]}\n";
    const auto eval = [&](const std::string& scene, const std::string& map) {
        const ToolRun run =
            RunTool(folder, "eval " + Quoted(scene) + " --map " + Quoted(map), input);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> lines = Lines(run.out);
        EXPECT_EQ(lines.size(), 3u) << run.out;
        lines.resize(3);
        return lines;
    };
    const struct {
        std::string scene;
        bool sameWoodOnBothTiles;
    } cases[] = {
        {JitterScene("planks.json"), false},
        {PlanksWithOneWoodForEveryTile(folder), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::vector<std::string> jittered = eval(c.scene, "Jittered planks");
        EXPECT_EQ(jittered[0].rfind("{\"color\":[", 0), 0u) << jittered[0];
        EXPECT_EQ(jittered[0], jittered[1]);
        EXPECT_NE(jittered[0], jittered[2]);

        // The same samples through the wood alone: the jitter moved the look-up.
        const std::vector<std::string> alone = eval(c.scene, "Wood planks");
        EXPECT_NE(alone[0], jittered[0]);
        EXPECT_EQ(alone[0] == alone[2], c.sameWoodOnBothTiles) << alone[0] << "\n" << alone[2];
    }
}

TEST_F(CliJitterTest, SwatchAndInfoOfTheJitterScenes) {
    const std::string swatch = folder.File("swatch.png");
    const ToolRun run =
        RunTool(folder, "swatch " + Quoted(JitterScene("wall.json")) +
                            " --map 'Stone, hex blend' --size 48 -o " + Quoted(swatch));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const DecodedImage<unsigned char> picture = Pixels(swatch);
    EXPECT_EQ(picture.width, 48);
    EXPECT_GE(DistinctPixels(picture), 16u) << "a flat swatch";

    const ToolRun info = RunTool(folder, "info " + Quoted(JitterScene("planks.json")));
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.err, "");
    EXPECT_NE(info.out.find("Plug-in files: 2\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("KaleidraUVJitter.dlt\nDescription: Brindle Kaleidra UV Jitter\n"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("  Kaleidra UV Jitter: class ID (0xF1ED2B76, 0x264A68E2), super "
                            "class 0x00000C10\n"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("Roots: 1\n  \"Planks\": Simple Material \"Planks\"\nMissing "
                            "objects: 0\n"),
              std::string::npos)
        << info.out;
}

// Only Kaleidra.dlt in the plug-in folder: the scene loads with the jitter reported missing and
// its place left empty. The MultiMap below it is then reached from no root, so render finds no
// map of the plug-ins and refuses, writing nothing; info lists the missing object.
TEST_F(CliJitterTest, WithoutTheJitterPlugInTheSceneLoadsWithTheJitterMissing) {
    PluginFolderFiles files;
    const std::string plugin =
        "--plugin " + Quoted(files.Copy(KALEIDRA_PLUGIN_2025, "Kaleidra.dlt"));
    const std::string scene = JitterScene("planks.json");
    const std::string warning =
        "warning: " + scene +
        ": objects[1] (class \"Kaleidra UV Jitter\" (super class 0x00000C10, class 0xF1ED2B76 "
        "0x264A68E2)): no loaded plug-in offers this class; the object \"Jittered planks\" is "
        "missing and its place is left empty (referenced from objects[0].refs[0])\n";
    const std::string out = folder.File("planks.png");
    const struct {
        std::string arguments;
        int exitCode;
        std::string error;  // after the warning, on standard error
    } cases[] = {
        {"render " + Quoted(scene), 1,
         "kaleidra render: the scene has no map of the plug-ins (Kaleidra, UV Jitter); name one "
         "with --map\n"},
        {"render " + Quoted(scene) + " --map 'Wood planks'", 1,
         "kaleidra render: no map named \"Wood planks\" in the scene; its maps are none\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(folder, plugin + " " + c.arguments + " -o " + Quoted(out));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, warning + c.error);
        EXPECT_FALSE(fs::exists(out));
    }

    const ToolRun info = RunTool(folder, plugin + " info " + Quoted(scene));
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.err, warning);
    EXPECT_NE(info.out.find("Plug-in files: 1\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Missing objects: 1\n  objects[1] (class \"Kaleidra UV Jitter\" "
                            "(super class 0x00000C10, class 0xF1ED2B76 0x264A68E2))\n"),
              std::string::npos)
        << info.out;
}

}  // namespace
