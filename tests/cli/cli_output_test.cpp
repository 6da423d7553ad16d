// What the kaleidra command writes is whole or not there: image files under a full disk or an
// interrupt, standard output that fails, and the same bytes for the same picture.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"
#include "tests/support/special_files.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string FloorScene() {
    return Quoted(std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json");
}

// The files of folder whose names start with a dot: the writers' temporary files.
std::vector<std::string> HiddenFiles(const fs::path& folder) {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().front() == '.') {
            hidden.push_back(entry.path().filename().string());
        }
    }
    return hidden;
}

// A file-size limit of about 2 KB for the command. The limit's signal is left as it is: the
// host ignores it itself, so that a write past the limit fails as a write to a full disk does
// instead of ending the process half-way through a save.
const char* const kSmallDisk = "ulimit -f 4";

TEST(ToolOutput, AFullDiskOrAFileSizeLimitLeavesTheOldFileAndFails) {
    TempFolder folder;
    const std::string out = folder.File("out.png");
    const std::string tif = folder.File("out.tif");
    const std::string scene = folder.File("out.json");
    const std::string manager = std::string(KALEIDRA_EXAMPLES_DIR) + "/manager/parquet.json";
    const struct {
        std::string arguments;
        std::string file;
    } cases[] = {
        {"render " + FloorScene() + " --size 128x128 -o " + Quoted(out), out},
        {"render " + FloorScene() + " --size 128x128 -o " + Quoted(tif), tif},
        {"swatch " + FloorScene() + " --map 'Floor tiles' --size 128 -o " + Quoted(out), out},
        {"rollout " + FloorScene() + " --map 'Floor tiles' -o " + Quoted(out), out},
        {"stats " + FloorScene() + " --map 'Floor tiles' --keys 0..99 --plot " + Quoted(out), out},
        {"manager " + Quoted(manager) + " --map 'Wood planks' -o " + Quoted(out), out},
        {"edit " + FloorScene() + " --size 64x64 --screenshot " + Quoted(out), out},
        {"script " + FloorScene() + " -e 1 -o " + Quoted(scene), scene},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        WriteText(c.file, "the old file");
        const ToolRun run = RunToolInShell(
            folder, std::string(kSmallDisk) + "; export QT_QPA_PLATFORM=offscreen", c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.file + ": cannot write: File too large"), std::string::npos)
            << run.err;
        EXPECT_TRUE(ReadText(c.file) == "the old file") << "the file was replaced";
        EXPECT_EQ(HiddenFiles(folder.path), std::vector<std::string>{});
        // The table of stats comes after its plot: a failed plot prints none of it.
        EXPECT_EQ(run.out, "");
    }
}

// What a save must not replace: a device, a FIFO, or a symbolic link, which is followed instead
// (its target replaced, the link kept). For an image output and a scene save alike.
TEST(ToolOutput, OutputsThatAreNoRegularFilesAreRefusedAndLinksFollowed) {
    const struct {
        const char* what;
        std::string extension;
        std::string command;  // the output's path follows
    } writers[] = {
        {"image", ".png", "render " + FloorScene() + " --size 16x16 -o "},
        {"scene", ".json", "script " + FloorScene() + " -e 1 -o "},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.what);
        TempFolder folder;
        auto run = [&](const std::string& setup, const std::string& output) {
            return RunToolInShell(folder, setup, writer.command + Quoted(output));
        };

        // The shell holds the FIFO open both ways, so that a command that wrongly wrote into it
        // could not block.
        const std::string fifo = folder.File("fifo" + writer.extension);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const ToolRun intoFifo = run("exec 3<>" + Quoted(fifo), fifo);
        EXPECT_EQ(intoFifo.exitCode, 1);
        EXPECT_NE(intoFifo.err.find(fifo + ": is a FIFO, not a regular file"), std::string::npos)
            << intoFifo.err;
        EXPECT_TRUE(IsFifo(fifo));

        for (const MemoryDevice device : {MemoryDevice::Null, MemoryDevice::Full}) {
            const std::string node = DeviceToWriteAt(
                folder, "device" + std::to_string(static_cast<int>(device)) + writer.extension,
                device);
            if (node.empty()) {
                ADD_FAILURE() << "no device this test may safely write at";
                continue;
            }
            const ToolRun intoDevice = run("", node);
            EXPECT_EQ(intoDevice.exitCode, 1);
            EXPECT_NE(intoDevice.err.find(node + ": is a character device, not a regular file"),
                      std::string::npos)
                << intoDevice.err;
            EXPECT_TRUE(IsDeviceNode(node, device));
            EXPECT_EQ(HiddenFiles(folder.path), std::vector<std::string>{});
        }

        // Links lead into another folder, where the file is replaced or made.
        fs::create_directory(folder.path / "real");
        const std::string link = folder.File("link" + writer.extension);
        const std::string target = folder.File("real/target" + writer.extension);
        const std::string dangling = folder.File("dangling" + writer.extension);
        const std::string made = folder.File("real/made" + writer.extension);
        WriteText(target, "the old file");
        fs::create_symlink("real/target" + writer.extension, link);
        fs::create_symlink(made, dangling);
        for (const auto& [through, to] : {std::pair{link, target}, std::pair{dangling, made}}) {
            SCOPED_TRACE(through);
            const ToolRun intoLink = run("", through);
            EXPECT_EQ(intoLink.exitCode, 0) << intoLink.err;
            EXPECT_TRUE(fs::is_symlink(through));
            ASSERT_TRUE(fs::is_regular_file(to));
            EXPECT_NE(ReadText(to), "the old file");
        }
        EXPECT_EQ(fs::read_symlink(link), "real/target" + writer.extension);
        if (writer.extension == ".png") {
            EXPECT_EQ(DecodeImage<unsigned char>(target).width, 16);
        } else {
            const ToolRun loads = RunTool(folder, "script " + Quoted(target) + " -e 1");
            EXPECT_EQ(loads.exitCode, 0) << loads.err;
        }
        // A link to what may not be replaced is refused, naming both.
        const std::string toFifo = folder.File("to-fifo" + writer.extension);
        fs::create_symlink(fifo, toFifo);
        const ToolRun throughLink = run("exec 3<>" + Quoted(fifo), toFifo);
        EXPECT_EQ(throughLink.exitCode, 1);
        EXPECT_NE(throughLink.err.find(toFifo + " (a link to " + fifo + "): is a FIFO"),
                  std::string::npos)
            << throughLink.err;
        EXPECT_TRUE(IsFifo(fifo));
        EXPECT_TRUE(fs::is_symlink(toFifo));
        EXPECT_EQ(HiddenFiles(folder.path), std::vector<std::string>{});
        EXPECT_EQ(HiddenFiles(folder.path / "real"), std::vector<std::string>{});
    }
}

TEST(ToolOutput, AFailingStandardOutputFailsTheCommand) {
    TempFolder folder;
    const std::string lines = "{\"mtlNum\":1}\n{\"mtlNum\":2}\n";
    const struct {
        std::string arguments;
        std::string input;
    } cases[] = {
        {"info", ""},
        {"eval " + FloorScene() + " --map 'Floor tiles'", lines},
        {"stats " + FloorScene() + " --map 'Floor tiles' --keys 0..99", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunToolInShell(folder, "", c.arguments, c.input, "/dev/full");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("cannot write to standard output"), std::string::npos) << run.err;
    }
}

TEST(ToolOutput, TheSameRenderGivesTheSameBytes) {
    TempFolder folder;
    // The files would differ by a written date: renders more than a second apart.
    for (const std::string type : {".tif", ".exr"}) {
        SCOPED_TRACE(type);
        const std::string a = folder.File("a" + type);
        const std::string b = folder.File("b" + type);
        const std::string render = "render " + FloorScene() + " --size 32x32 -o ";
        ASSERT_EQ(RunTool(folder, render + Quoted(a)).exitCode, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        ASSERT_EQ(RunTool(folder, render + Quoted(b)).exitCode, 0);
        const std::string first = ReadText(a);
        EXPECT_GT(first.size(), 32u * 32u);
        EXPECT_TRUE(first == ReadText(b));
    }
}

// The render is stopped by SIGINT or SIGTERM the moment a file of its folder is written to,
// that is while the picture is being written: no temporary file may stay behind.
TEST(ToolOutput, AnInterruptedRenderLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        const int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, folder.path.c_str(), IN_MODIFY), 0);
        const std::string out = folder.File("out.png");
        const std::string scene = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl(KALEIDRA_TOOL, KALEIDRA_TOOL, "render", scene.c_str(), "--size", "800x800", "-o",
                  out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        char events[4096];
        ASSERT_GT(read(watch, events, sizeof events), 0);
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(watch);
        EXPECT_EQ(HiddenFiles(folder.path), std::vector<std::string>{});
        // Either the signal ended the command, or it came after the picture was complete.
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal);
        } else {
            EXPECT_TRUE(fs::exists(out));
        }
    }
}

// The plot names what it shows: besides the bars (coloured) and the grid (light grey), it
// holds dark text: a title above the plot, the entries' names below it and the value axis.
TEST(ToolOutput, TheStatsPlotCarriesText) {
    TempFolder folder;
    const std::string plot = folder.File("plot.png");
    const ToolRun run =
        RunTool(folder, "stats " + FloorScene() + " --map 'Floor tiles' --keys 0..99 --plot " +
                            Quoted(plot));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DecodedImage<unsigned char> image = DecodeImage<unsigned char>(plot);
    ASSERT_NE(image.width, 0);
    const int width = image.width;
    const int height = image.height;
    const int channels = image.channels;
    const auto at = [&](int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
    };
    const std::vector<unsigned char>& pixels = image.pixels;
    // Dark pixels in the top fifth (the title), the bottom fifth (the names) and the left
    // tenth (the axis labels).
    auto darkIn = [&](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels.data() + at(x, y);
                dark += p[0] < 80 && p[1] < 80 && p[2] < 80;
            }
        }
        return dark;
    };
    EXPECT_GT(darkIn(0, 0, width, height / 5), 50);
    EXPECT_GT(darkIn(0, height * 4 / 5, width, height), 50);
    EXPECT_GT(darkIn(0, 0, width / 10, height), 50);
}

}  // namespace
