// What the kaleidra command reads, from careless or hostile input: bitmaps of any shape the
// pixel limit admits, scene and script paths that are no regular files or far too large, and
// file names left empty.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A scene or script path must name a regular file of sane size: a device such as /dev/zero
// would be read without end, a FIFO would block, a huge file would fill the memory. Each is
// refused before anything is read, naming the file and what is wrong.
TEST_F(CliInputTest, ScenesAndScriptsMustBeRegularFilesOfSaneSize) {
    // A writer in the background, which gives up after a while: a command that wrongly read the
    // FIFO gets its text and ends, instead of blocking the test.
    const std::string fifo = folder.File("fifo.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string feedFifo =
        "(timeout 30 sh -c 'echo {} >" + Quoted(fifo) + "' >/dev/null 2>&1 &)";
    // Sparse: 64 MiB and one byte, taking no room on the disk.
    const std::string huge = folder.File("huge.json");
    WriteText(huge, "");
    std::filesystem::resize_file(huge, (std::uintmax_t{64} << 20) + 1);
    const std::string folderPath = folder.path.string();
    const struct {
        std::string setup;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"", "eval /dev/zero --map x",
         "kaleidra eval: /dev/zero: is a character device, not a "
         "regular file"},
        {feedFifo, "eval " + Quoted(fifo) + " --map x",
         "kaleidra eval: " + fifo + ": is a FIFO, not a regular file"},
        {"", "render " + Quoted(folderPath) + " -o " + Quoted(folder.File("out.png")),
         "kaleidra render: " + folderPath + ": is a folder, not a regular file"},
        {"", "stats " + Quoted(huge) + " --map x --keys 0..1",
         "kaleidra stats: " + huge +
             ": 67108865 bytes is more than a scene file may have "
             "(67108864 bytes)"},
        {"", "script " + Quoted(kExample) + " /dev/zero",
         "kaleidra script: script file /dev/zero: is a character device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunToolInShell(folder, c.setup, c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.png")));
    }
}

// An empty file name is a mistake on the command line, refused as such (exit code 2) with the
// option it was given to: an empty -o saved nothing and reported success, an empty
// --screenshot opened the window, an empty SCENE rendered the demo.
TEST_F(CliInputTest, EmptyFileNamesAreUsageErrorsNamingTheOption) {
    const std::string scene = Quoted(kExample);
    const std::string out = Quoted(folder.File("out.png"));
    const struct {
        std::string arguments;
        std::string option;
    } cases[] = {
        {"script " + scene + " -e 1 -o ''", "-o"},
        {"script " + scene + " ''", "FILE"},
        {"script '' -e 1", "SCENE"},
        {"edit " + scene + " --screenshot ''", "--screenshot"},
        {"edit ''", "SCENE"},
        {"render -o ''", "--output"},
        {"render '' -o " + out, "SCENE"},
        {"swatch " + scene + " --map 'Floor tiles' -o ''", "--output"},
        {"stats " + scene + " --map 'Floor tiles' --keys 0..9 --plot ''", "--plot"},
        {"eval '' --map 'Floor tiles'", "SCENE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Without a display: an editor that got as far as its window fails instead of waiting.
        const ToolRun run =
            RunToolInShell(folder,
                           "unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY; export KALEIDRA_CACHE=" +
                               Quoted(folder.File("cache")),
                           c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.rfind(c.option + ": the file name is empty\n", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.png")));
    }
}

// Memory that runs out ends the command with what it was doing and on which input. The address
// space is limited to about 700 MB (ulimit -v), too little for these pictures (the render's
// floats alone take a gigabyte); the sanitizers' shadow memory cannot live with such a limit.
TEST_F(CliInputTest, RunningOutOfMemoryNamesTheStepAndItsInput) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "an address-space limit leaves the sanitizers no room";
#endif
    const std::string out = folder.File("out.png");
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"render " + Quoted(kExample) + " --size 16384x4096 --threads 1 -o " + Quoted(out),
         "kaleidra render: out of memory rendering 16384x4096 pixels\n"},
        {"swatch " + Quoted(kExample) + " --map 'Floor tiles' --size 8192 -o " + Quoted(out),
         "kaleidra swatch: out of memory drawing a 8192x8192 swatch of map Floor tiles\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunToolInShell(folder, "ulimit -v 700000", c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
