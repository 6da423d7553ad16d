// The kaleidra command opens its modules only when a command needs them: a scene script or the
// help starts without OpenImageIO and Qt, a render loads the image-file module (and writes its
// picture through it) but not Qt, a rollout picture loads the Qt module. The loader's own record
// of the files it opens (LD_DEBUG=files) is the witness, so nothing in the program itself has to
// report on it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/cli_test_support.h"

namespace {

// The names of the files the dynamic loader opened, from its LD_DEBUG=files record
// ("file=NAME [0];  needed by ..." or "...  dynamically loaded by ..."), folders dropped.
std::set<std::string> LoadedFiles(const std::string& loaderRecord) {
    std::set<std::string> files;
    for (const std::string& line : Lines(loaderRecord)) {
        const std::size_t at = line.find("file=");
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t end = line.find_first_of(" \t[;", at);
        const std::string path = line.substr(at + 5, end == std::string::npos ? end : end - at - 5);
        files.insert(std::filesystem::path(path).filename().string());
    }
    return files;
}

bool LoadsAnyStartingWith(const std::set<std::string>& files, const std::string& prefix) {
    for (const std::string& file : files) {
        if (file.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(CliModules, EachCommandLoadsOnlyTheModulesItUses) {
    struct Case {
        const char* name;
        std::string arguments;  // after "kaleidra"; OUT and EMPTY: files in the test's folder
        bool images;            // the image-file module and OpenImageIO
        bool qt;                // the Qt module and Qt
    };
    const std::string floor = "'" KALEIDRA_EXAMPLES_DIR "/scene/floor.json'";
    const Case cases[] = {
        {"help", "--help", false, false},
        {"empty script", "script " + floor + " EMPTY.ms", false, false},
        {"script saving the scene", "script " + floor + " -e 'x = 1' -o OUT.json", false, false},
        {"render", "render " + floor + " --size 16x16 -o OUT.png", true, false},
        {"rollout", "rollout " + floor + " --map 'Floor tiles' -o OUT.png", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteText(folder.File("EMPTY.ms"), "");
        std::string arguments = c.arguments;
        for (const char* name : {"OUT", "EMPTY"}) {
            const std::size_t at = arguments.find(name);
            if (at != std::string::npos) {
                arguments.replace(at, std::string(name).size(), "'" + folder.File(name) + "'");
            }
        }
        const ToolRun run = RunToolInShell(folder, "export LD_DEBUG=files", arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::set<std::string> files = LoadedFiles(run.err);
        // The record names the libraries the program links, so it is there to be read.
        ASSERT_TRUE(files.count("libkaleidra_app.so")) << run.err;
        EXPECT_EQ(files.count("kaleidra_imageio.so") != 0, c.images);
        EXPECT_EQ(LoadsAnyStartingWith(files, "libOpenImageIO"), c.images);
        EXPECT_EQ(files.count("kaleidra_qt.so") != 0, c.qt);
        EXPECT_EQ(LoadsAnyStartingWith(files, "libQt6"), c.qt);
        if (c.images) {
            // A PNG, which only the module's encoder writes.
            EXPECT_EQ(ReadText(folder.File("OUT.png")).substr(0, 8),
                      std::string("\x89PNG\r\n\x1a\n"));
        }
    }
}

// Runs kaleidra under an address-space limit (ulimit -v) of megabytes, killed if still running
// after ten seconds (a process stuck in a library's clean-up may not even take an interrupt).
ToolRun RunUnderAddressSpaceLimit(const TempFolder& folder, int megabytes,
                                  const std::string& arguments) {
    const std::string out = folder.File("stdout.txt");
    const std::string err = folder.File("stderr.txt");
    const std::string command = "ulimit -v " + std::to_string(megabytes * 1024) +
                                "; timeout -s KILL 10 '" KALEIDRA_TOOL "' " + arguments +
                                " </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// The image module and the hundreds of libraries behind it take some 400 MB of address space.
// Under a limit that leaves a little less, a library fails while the loader runs its
// initialiser, where nothing can catch it: one that could start only some of its threads waits
// for them for ever in its clean-up, another reads through an allocation that failed. Whatever
// the limit, a command that reads or writes pictures ends at once, with exit code 1 and an
// out-of-memory message, or succeeds. The sanitizers' runtimes reserve more address space than
// any of these limits.
TEST(CliModules, CommandsLoadingImagesEndCleanlyUnderAnyAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "an address-space limit leaves the sanitizers no room";
#endif
    TempFolder folder;
    const std::string floor = "'" KALEIDRA_EXAMPLES_DIR "/scene/floor.json'";
    const std::string picture = "'" + folder.File("out.png") + "'";
    const struct {
        std::string arguments;
        std::vector<int> megabytes;
    } cases[] = {
        {"render " + floor + " --size 8x8 -o " + picture,
         {300, 380, 396, 408, 414, 420, 426, 432, 438, 444, 450, 456, 462, 700}},
        {"swatch " + floor + " --map 'Floor tiles' --size 8 -o " + picture, {402, 424, 440}},
    };
    for (const auto& c : cases) {
        for (const int megabytes : c.megabytes) {
            SCOPED_TRACE(c.arguments + " under " + std::to_string(megabytes) + " MB");
            const ToolRun run = RunUnderAddressSpaceLimit(folder, megabytes, c.arguments);
            // 137: killed after ten seconds; above 128, ended by a signal.
            ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << "\n" << run.err;
            if (run.exitCode == 1) {
                EXPECT_NE(run.err.find("out of memory"), std::string::npos) << run.err;
            }
        }
    }
}

}  // namespace
