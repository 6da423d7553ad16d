// kaleidra rollout: the map's rollout drawn by the real widgets without a display, showing the
// map's own values, the same bytes every time, and refused for what has no rollout.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// The picture's RGB pixels; a failure when it cannot be read.
DecodedImage<unsigned char> ReadPicture(const std::string& path) {
    DecodedImage<unsigned char> picture = DecodeImage<unsigned char>(path, 3);
    if (picture.width == 0) {
        ADD_FAILURE() << path << ": cannot be read";
    }
    return picture;
}

// The example scene beside its textures folder, with `from` replaced by `to` in its text.
std::string SceneWith(const TempFolder& folder, const std::string& name, const std::string& from,
                      const std::string& to) {
    return EditedCopy(folder, KALEIDRA_EXAMPLES_DIR "/scene/floor.json", name, from, to);
}

class CliRolloutTest : public ::testing::Test {
protected:
    ToolRun Rollout(const std::string& scene, const std::string& map, const std::string& out) {
        return RunTool(folder,
                       "rollout " + Quoted(scene) + " --map " + Quoted(map) + " -o " + Quoted(out));
    }
    TempFolder folder;
};

// The picture shows the map's values: a scene that differs in the seed gives a picture that
// differs, and only inside the seed's number field (right half of the "Randomize by" row).
TEST_F(CliRolloutTest, PictureShowsTheMapsValuesAndIsTheSameEveryTime) {
    const std::string scene = SceneWith(folder, "a.json", "\"seed\": 12345", "\"seed\": 12345");
    const std::string other = SceneWith(folder, "b.json", "\"seed\": 12345", "\"seed\": 777");
    const std::string first = folder.File("first.png");
    const std::string again = folder.File("again.png");
    const std::string changed = folder.File("changed.png");
    for (const auto& [path, out] :
         {std::pair{scene, first}, std::pair{scene, again}, std::pair{other, changed}}) {
        const ToolRun run = Rollout(path, "Floor tiles", out);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadText(first), ReadText(again)) << "the same rollout gives the same bytes";

    const DecodedImage<unsigned char> a = ReadPicture(first);
    const DecodedImage<unsigned char> b = ReadPicture(changed);
    ASSERT_GT(a.width, 200);
    ASSERT_GT(a.height, 200);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int left = a.width, right = -1, top = a.height, bottom = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * a.width + x) * 3);
            if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
                a.pixels[i + 2] != b.pixels[i + 2]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "a different seed must show";
    // The seed's field lies at 166..201 x 70..80 dialog units of 217 x 196.
    EXPECT_GE(left, a.width * 150 / 217);
    EXPECT_LE(right, a.width * 205 / 217);
    EXPECT_GE(top, a.height * 66 / 196);
    EXPECT_LE(bottom, a.height * 84 / 196);
}

TEST_F(CliRolloutTest, WhatHasNoRolloutIsRefusedAndNothingIsWritten) {
    const std::string scene = SceneWith(folder, "floor.json", "\"seed\": 12345", "\"seed\": 12345");
    const std::string out = folder.File("rollout.png");
    struct Case {
        std::string map;
        std::string output;
        std::string message;
    };
    const Case cases[] = {
        {"Oak", out, "kaleidra rollout: map \"Oak\" has no rollout: it is not a Kaleidra map"},
        {"Nothing", out, "no map named \"Nothing\""},
        {"Floor tiles", folder.File("rollout.bmpx"), "unknown image type"},
        {"Floor tiles", folder.File("absent/rollout.png"), "cannot create a file in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map + " -> " + c.output);
        const ToolRun run = Rollout(scene, c.map, c.output);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(c.output));
    }
}

}  // namespace
