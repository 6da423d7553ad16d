// Where a save goes: the path itself, or what a symbolic link leads to; and what it refuses to
// replace. Decisions only: nothing here writes a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/files/OutputTarget.h"
#include "tests/support/scene_test_files.h"

namespace fs = std::filesystem;

namespace {

TEST(OutputTarget, IsThePathOrWhereItsLinksLead) {
    TempFolder folder;
    fs::create_directory(folder.path / "sub");
    WriteText(folder.File("sub/file.json"), "{}");
    fs::create_symlink(folder.File("sub/file.json"), folder.File("absolute"));
    fs::create_symlink("sub/file.json", folder.File("relative"));
    fs::create_symlink("../relative", folder.File("sub/chained"));  // via another link
    fs::create_symlink("nothing-yet.json", folder.File("sub/dangling"));
    const struct {
        std::string path;
        std::string target;
    } cases[] = {
        {folder.File("new.json"), folder.File("new.json")},
        {folder.File("sub/file.json"), folder.File("sub/file.json")},
        {folder.File("absolute"), folder.File("sub/file.json")},
        {folder.File("relative"), folder.File("sub/file.json")},
        {folder.File("sub/chained"), folder.File("sub/file.json")},
        {folder.File("sub/dangling"), folder.File("sub/nothing-yet.json")},
        {folder.File("no/such/folder/x.json"), folder.File("no/such/folder/x.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs::path(OutputTarget(c.path)).lexically_normal(), fs::path(c.target));
    }
}

TEST(OutputTarget, RefusesWhatIsNoRegularFile) {
    TempFolder folder;
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, folder.File("to-pipe"));
    fs::create_symlink("loop-b", folder.File("loop-a"));
    fs::create_symlink("loop-a", folder.File("loop-b"));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {fifo, fifo + ": is a FIFO, not a regular file; it is not replaced"},
        {folder.path.string(),
         folder.path.string() + ": is a folder, not a regular file; it is not replaced"},
        {folder.File("to-pipe"), folder.File("to-pipe") + " (a link to " + fifo +
                                     "): is a FIFO, not a regular file; it is not replaced"},
        {folder.File("loop-a"), folder.File("loop-a") + ": too many levels of symbolic links"},
        // The machine's own devices: asked about, never written.
        {"/dev/null", "/dev/null: is a character device, not a regular file; it is not replaced"},
        {"/dev/full", "/dev/full: is a character device, not a regular file; it is not replaced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            const std::string target = OutputTarget(c.path);
            ADD_FAILURE() << "would replace " << target;
        } catch (const OutputRefused& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
