// kaleidra edit from the command line: a scene or map that cannot be edited ends the command
// with its reason before any window, and the window's picture can be taken without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

class CliEditTest : public ::testing::Test {
protected:
    // Runs kaleidra edit with Qt's offscreen platform, or with no display at all.
    ToolRun Edit(const std::string& arguments, bool display = true) {
        const std::string setup = display ? "export QT_QPA_PLATFORM=offscreen"
                                          : "unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY";
        return RunToolInShell(folder,
                              setup + "; export KALEIDRA_CACHE=" + Quoted(folder.File("cache")),
                              "edit " + arguments);
    }
    std::string Example() const { return KALEIDRA_EXAMPLES_DIR "/scene/floor.json"; }

    TempFolder folder;
};

// Every case would open a window if it got that far: each must fail first, say why, and leave
// no picture. Without a display too, so the scene's error comes before the display's.
TEST_F(CliEditTest, WhatCannotBeEditedEndsTheCommandBeforeAnyWindow) {
    const std::string broken = folder.File("broken.json");
    WriteText(broken, "{ \"format\": ");
    const std::string missing = folder.File("missing.json");
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {Quoted(missing), missing + ": cannot read the file"},
        {Quoted(broken), broken + ":1:"},
        {Quoted(Example()) + " --map Nothing", "no map named \"Nothing\" in the scene"},
        {Quoted(Example()) + " --map Oak", "map \"Oak\" has no rollout"},
        {"--map Oak", "--map needs a SCENE"},
        {"--size 0x10", "size"},
    };
    const std::string picture = folder.File("window.png");
    for (const Case& c : cases) {
        for (bool display : {true, false}) {
            SCOPED_TRACE(c.arguments + (display ? " (offscreen)" : " (no display)"));
            const ToolRun run = Edit(c.arguments + " --screenshot " + Quoted(picture), display);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err.rfind("kaleidra edit: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(picture));
        }
    }
}

TEST_F(CliEditTest, WithoutADisplayItSaysSoAndOpensNothing) {
    const ToolRun run = Edit(Quoted(Example()), false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("kaleidra edit: no display"), std::string::npos) << run.err;
}

// The picture of the window: the rollout on the left and the preview, at its size, beside it.
TEST_F(CliEditTest, ScreenshotShowsTheWindowOnceThePreviewIsThere) {
    for (const std::string& scene : {Example(), std::string()}) {
        SCOPED_TRACE(scene.empty() ? "demo" : scene);
        const std::string picture = folder.File("window.png");
        const ToolRun run = Edit((scene.empty() ? "" : Quoted(scene)) +
                                 " --size 300x200 --screenshot " + Quoted(picture));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const DecodedImage<unsigned char> image = DecodeImage<unsigned char>(picture, 3);
        EXPECT_GT(image.width, 300 + 320) << "the rollout and the preview side by side";
        EXPECT_GT(image.height, 200);
        std::filesystem::remove(picture);
    }
}

// The picture holds no render time: the same window gives the same bytes on every run.
TEST_F(CliEditTest, ScreenshotIsTheSameEveryTime) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        const std::string picture = folder.File("window" + std::to_string(run) + ".png");
        const ToolRun edit = Edit(Quoted(Example()) + " --screenshot " + Quoted(picture));
        ASSERT_EQ(edit.exitCode, 0) << edit.err;
        if (run == 0) {
            first = ReadText(picture);
        } else {
            EXPECT_EQ(ReadText(picture), first);
        }
    }
}

}  // namespace
