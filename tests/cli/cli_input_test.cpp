// What the kaleidra command reads, from careless or hostile input: bitmaps of any shape the
// pixel limit admits.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/cli_test_support.h"

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

const std::string kExample = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";

class CliInputTest : public ::testing::Test {
protected:
    // A grey 8-bit PNG, black on one half and white on the other.
    std::string WriteHalves(int width, int height) {
        const std::string path =
            folder.File(std::to_string(width) + "x" + std::to_string(height) + ".png");
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        std::vector<std::uint8_t> pixels(count, 0);
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(count / 2), pixels.end(), 255);
        auto out = OIIO::ImageOutput::create(path);
        EXPECT_TRUE(out &&
                    out->open(path, OIIO::ImageSpec(width, height, 1, OIIO::TypeDesc::UINT8)) &&
                    out->write_image(OIIO::TypeDesc::UINT8, pixels.data()) && out->close());
        return path;
    }

    TempFolder folder;
};

// Far under the pixel limit, but longer on one side than 2^31 / side allows in 32 bits: every
// command that reads the bitmap works with it and reports it read.
TEST_F(CliInputTest, LongNarrowBitmapsWorkInEveryCommand) {
    for (const auto& [width, height] : {std::pair{1, 65538}, std::pair{70000, 1}}) {
        const std::string image = WriteHalves(width, height);
        const std::string scene =
            EditedCopy(folder, kExample, "scene.json", "\"textures/oak.png\"", "\"" + image + "\"");
        const std::string out = folder.File("out.png");
        const std::string commands[] = {
            "render " + Quoted(scene) + " --size 32x32 -o " + Quoted(out),
            "swatch " + Quoted(scene) + " --map 'Floor tiles' --size 32 -o " + Quoted(out),
            "stats " + Quoted(scene) + " --map 'Floor tiles' --keys 0..99",
            "eval " + Quoted(scene) + " --map 'Floor tiles'",
            "script " + Quoted(scene) + " -e 'for b in getClassInstances BitmapTex do b.reload()'",
        };
        for (const std::string& command : commands) {
            SCOPED_TRACE(command);
            const ToolRun run = RunTool(folder, command, "{\"mtlNum\":1}\n");
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err.find("missing"), std::string::npos) << run.err;
        }
    }
}

}  // namespace
