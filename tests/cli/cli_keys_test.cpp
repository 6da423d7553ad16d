// kaleidra eval and kaleidra render shade through the same render scope: a sample with the keys
// of an element of a layout gives the colour the render gives that element, in every key mode.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"

namespace {

// An element of a layout: a pixel at its centre and the eval line with its keys.
struct Element {
    int x;
    int y;
    std::string line;
};

struct LayoutCase {
    std::string layout;
    std::string size;
    std::vector<Element> elements;
};

// Stripes 400 px wide: eight stripes of 50 px with material IDs 0..7 and no object. Grid
// 60 x 60: cells of 10 px, objects and tiles 1.. row by row, material IDs 1 to 4 two by two.
// Planks 400 x 100: rows of 10 px, boards 40 px long; row 0 is object 1 and holds tiles 1, 2,
// ... from the left, with material IDs 1 to 4 in turn.
std::vector<LayoutCase> Layouts() {
    LayoutCase stripes{"stripes", "400x8", {}};
    for (int i = 0; i < 8; ++i) {
        stripes.elements.push_back({50 * i + 25, 4, "{\"mtlNum\":" + std::to_string(i) + "}"});
    }
    LayoutCase grid{"grid", "60x60", {}};
    for (int cell = 0; cell < 12; ++cell) {
        const std::string number = std::to_string(cell + 1);
        const std::string material = std::to_string(1 + (cell / 6 % 2) * 2 + cell % 6 % 2);
        grid.elements.push_back(
            {10 * (cell % 6) + 5, 10 * (cell / 6) + 5,
             "{\"node\":" + number + ",\"mtlNum\":" + material + ",\"uvw99\":" + number + "}"});
    }
    LayoutCase planks{"planks", "400x100", {}};
    for (int board = 0; board < 8; ++board) {
        const std::string tile = std::to_string(board + 1);
        const std::string material = std::to_string(1 + board % 4);
        planks.elements.push_back(
            {40 * board + 20, 5,
             "{\"node\":1,\"mtlNum\":" + material + ",\"uvw99\":" + tile + "}"});
    }
    return {stripes, grid, planks};
}

std::vector<std::array<float, 3>> PixelsOf(const std::string& path,
                                           const std::vector<Element>& elements) {
    const DecodedImage<float> image = DecodeImage<float>(path);
    EXPECT_NE(image.width, 0) << path;
    std::vector<std::array<float, 3>> colours;
    if (image.width == 0) {
        return colours;
    }
    const int width = image.width;
    const int channels = image.channels;
    const std::vector<float>& pixels = image.pixels;
    for (const Element& e : elements) {
        const std::size_t at = (static_cast<std::size_t>(e.y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(e.x)) *
                               static_cast<std::size_t>(channels);
        colours.push_back({pixels[at], pixels[at + 1], pixels[at + 2]});
    }
    return colours;
}

TEST(EvalAndRender, TheSameKeysGiveTheSameColourInEveryKeyMode) {
    TempFolder folder;
    for (int keyMode = 0; keyMode < 3; ++keyMode) {
        MultiMapScene scene;
        scene.entries = {{"A", {0.9f, 0.2f, 0.1f}, {0, 0, 0}, true, 1},
                         {"B", {0.1f, 0.8f, 0.3f}, {0, 0, 0}, true, 1},
                         {"C", {0.2f, 0.3f, 0.9f}, {0, 0, 0}, true, 1},
                         {"D", {0.8f, 0.8f, 0.2f}, {0, 0, 0}, true, 1}};
        scene.rndBy = keyMode;
        scene.rndGamma = 0.4f;
        scene.rndHue = 40.0f;
        scene.rndSat = 30.0f;
        const std::string path = folder.File("keys" + std::to_string(keyMode) + ".json");
        WriteText(path, scene.Text());
        for (const LayoutCase& layout : Layouts()) {
            SCOPED_TRACE("key mode " + std::to_string(keyMode) + ", " + layout.layout);
            const std::string image = folder.File(layout.layout + ".exr");
            const ToolRun render =
                RunTool(folder, "render '" + path + "' --map Tiles --layout " + layout.layout +
                                    " --size " + layout.size + " -o '" + image + "'");
            ASSERT_EQ(render.exitCode, 0) << render.err;
            std::string input;
            for (const Element& e : layout.elements) {
                input += e.line + "\n";
            }
            const ToolRun eval = RunTool(folder, "eval '" + path + "' --map Tiles", input);
            ASSERT_EQ(eval.exitCode, 0) << eval.err;
            const std::vector<std::string> lines = Lines(eval.out);
            const std::vector<std::array<float, 3>> rendered = PixelsOf(image, layout.elements);
            ASSERT_EQ(lines.size(), layout.elements.size());
            ASSERT_EQ(rendered.size(), layout.elements.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const nlohmann::json colour = nlohmann::json::parse(lines[i]).at("color");
                for (std::size_t c = 0; c < 3; ++c) {
                    // The picture holds half floats: 11 significant bits.
                    const float evaluated = colour.at(c).get<float>();
                    EXPECT_NEAR(rendered[i][c], evaluated, 2e-3f * std::max(1.0f, evaluated))
                        << layout.elements[i].line << ", channel " << c;
                }
            }
        }
    }
}

}  // namespace
