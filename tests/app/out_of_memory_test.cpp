// The host's use cases when memory runs out: each says what it was doing and on which input,
// instead of std::bad_alloc alone, and writes nothing. Large requests are made to fail here as
// they would on a machine with little memory left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/app/commands/Render.h"
#include "host/app/render/ImageWriter.h"
#include "host/app/session/HostSession.h"
#include "host/app/session/OutOfMemory.h"
#include "tests/support/AllocationWatch.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/scene_test_files.h"

namespace {

const std::string kScene = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";

// Requests above bytes fail while it lives.
class MemoryRunsOutAbove {
public:
    explicit MemoryRunsOutAbove(std::size_t bytes) { FailAllocationsAbove(bytes); }
    ~MemoryRunsOutAbove() { FailAllocationsAbove(0); }
    MemoryRunsOutAbove(const MemoryRunsOutAbove&) = delete;
    MemoryRunsOutAbove& operator=(const MemoryRunsOutAbove&) = delete;
};

// The message of the OutOfMemoryError that step throws; empty when it throws none.
template <typename Step>
std::string OutOfMemoryMessage(std::size_t failAbove, Step&& step) {
    try {
        const MemoryRunsOutAbove limit(failAbove);
        step();
    } catch (const OutOfMemoryError& e) {
        return e.what();
    }
    return std::string();
}

TEST(OutOfMemory, EachStepNamesWhatItDidAndItsInput) {
    TempFolder folder;
    HostSession session(PluginPath(2025));

    // Four megabytes of spaces after the scene: its text is read in one piece.
    const std::string padded = folder.File("padded.json");
    WriteText(padded, ReadText(kScene) + std::string(std::size_t{4} << 20, ' '));
    EXPECT_EQ(OutOfMemoryMessage(std::size_t{1} << 20, [&] { session.OpenScene(padded); }),
              "out of memory reading scene " + padded);

    // The picture is made first; encoding it needs as much again.
    const std::string image = folder.File("image.png");
    const FloatImage picture(2048, 2048);
    EXPECT_EQ(OutOfMemoryMessage(std::size_t{32} << 20, [&] { WriteImageFile(image, picture); }),
              "out of memory writing image " + image);

    // 64 megapixels of four floats: a gigabyte.
    RenderRequest render;
    render.scenePath = kScene;
    render.output = folder.File("render.png");
    render.size = "16384x4096";
    EXPECT_EQ(
        OutOfMemoryMessage(std::size_t{256} << 20, [&] { RunRender(PluginPath(2025), render); }),
        "out of memory rendering 16384x4096 pixels");

    EXPECT_FALSE(std::filesystem::exists(image));
    EXPECT_FALSE(std::filesystem::exists(render.output));
    // The same steps with the memory they need.
    EXPECT_NO_THROW(session.OpenScene(padded));
    EXPECT_NO_THROW(WriteImageFile(image, picture));
}

}  // namespace
