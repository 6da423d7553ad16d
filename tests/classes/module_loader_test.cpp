// The host's modules: found in the folder of the host's libraries, opened on first use, and a
// module that cannot be used refused with a message that names it, what it is for and why.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "host/classes/images/ImageFileModule.h"
#include "host/classes/modules/LoadableModule.h"
#include "tests/support/address_space.h"
#include "tests/support/scene_test_files.h"

namespace {

std::string LoadError(const std::string& fileName, const std::string& entry,
                      const std::vector<std::string>& folders) {
    try {
        OpenModuleEntry(fileName, "test", entry, folders);
    } catch (const ModuleLoadError& e) {
        return e.what();
    }
    return "loaded";
}

// The folder that holds the built image-file module, as the host finds it.
std::string ImageModuleFolder() {
    for (const std::string& folder : ModuleFolders()) {
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kImageIOModule)) {
            return folder;
        }
    }
    return {};
}

TEST(LoadableModule, TheHostsLibraryFolderHoldsTheImageModule) {
    ASSERT_FALSE(ImageModuleFolder().empty());
    void* entry = OpenModuleEntry(kImageIOModule, "image files", kImageIOEntry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ModuleFunction<const ImageIO* (*)()>(entry)(), &ImageFiles());
}

TEST(LoadableModule, AModuleThatCannotBeUsedIsNamedWithTheReason) {
    TempFolder a;
    TempFolder b;
    WriteText(a.File("text.so"), "not a shared object");
    const std::string modules = ImageModuleFolder();
    ASSERT_FALSE(modules.empty());
    struct Case {
        std::string file;
        std::string entry;
        std::vector<std::string> folders;
        std::string error;  // the whole message, or its start when it ends in "..."
    };
    const Case cases[] = {
        {"kaleidra_none.so",
         "entry",
         {a.path.string(), b.path.string()},
         "cannot load the test module kaleidra_none.so: not found in " + a.path.string() + " or " +
             b.path.string()},
        {"kaleidra_none.so",
         "entry",
         {},
         "cannot load the test module kaleidra_none.so: no folder to look in"},
        // The first folder that holds it is the one used, and the loader says what is wrong.
        {"text.so",
         "entry",
         {b.path.string(), a.path.string()},
         "cannot load the test module text.so (" + a.File("text.so") + "): ..."},
        {kImageIOModule,
         "no_such_entry",
         {a.path.string(), modules},
         "cannot load the test module " + std::string(kImageIOModule) + " (" + modules + "/" +
             kImageIOModule + "): it does not export no_such_entry"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.file, c.entry, c.folders);
        const bool prefix = c.error.size() > 3 && c.error.substr(c.error.size() - 3) == "...";
        if (prefix) {
            const std::string start = c.error.substr(0, c.error.size() - 3);
            EXPECT_EQ(error.substr(0, start.size()), start);
            EXPECT_GT(error.size(), start.size()) << "no reason given";
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

// The module's own work: a picture encoded in memory and read back from its file is the same,
// 8-bit channels exactly, rows bottom-up on reading.
TEST(LoadableModule, TheImageModuleWritesAndReadsPictures) {
    TempFolder folder;
    const std::vector<float> rgba = {
        0, 0, 0, 1, 1, 1, 1, 1, 51 / 255.0f, 1, 0, 1,
        0, 0, 1, 1, 1, 0, 0, 1, 0,           1, 0, 1};  // 3 x 2, top row first
    const std::string png = ImageFiles().Encode(ImageFileType::Png, 3, 2, rgba);
    WriteText(folder.File("p.png"), png);
    RgbaPixels read;
    std::string error;
    ASSERT_TRUE(ImageFiles().Read(folder.File("p.png"), 1000, read, error)) << error;
    ASSERT_EQ(read.width, 3);
    ASSERT_EQ(read.height, 2);
    const std::vector<float> bottomUp(rgba.begin() + 12, rgba.end());
    EXPECT_EQ(std::vector<float>(read.rgba.begin(), read.rgba.begin() + 12), bottomUp);
    EXPECT_FALSE(ImageFiles().Read(folder.File("p.png"), 5, read, error));
    EXPECT_NE(error.find("3 x 2 pixels is more than an image may have (5)"), std::string::npos)
        << error;
}

// OpenImageIO starts its threads on the first conversion it spreads over them. In a process whose
// address space is used up but for a little heap they cannot start: a read fails saying it ran out
// of memory, and a write throws std::bad_alloc, as when an allocation fails.
[[noreturn]] void ReadAndWriteOnceAddressSpaceIsUsedUp(const std::string& picture) {
    const ImageIO& files = ImageFiles();  // loaded while there is room
    if (!LimitAddressSpaceTo(std::size_t{64} << 20)) {
        _exit(2);
    }
    // Room for the heap to grow a little, not for a thread's stack.
    UseUpAddressSpaceBut(std::size_t{2} << 20);
    RgbaPixels read;
    std::string error;
    const bool readFailedForMemory = !files.Read(picture, 1000, read, error) &&
                                     error == picture + ": out of memory reading the image";
    std::string writeError = "none";
    try {
        files.Encode(ImageFileType::Png, 3, 2, std::vector<float>(24, 0.5f));
    } catch (const std::bad_alloc&) {
        writeError.clear();
    } catch (const std::exception& e) {
        writeError = e.what();
    }
    std::fprintf(stderr, "read: %s\nwrite: %s\n", error.c_str(), writeError.c_str());
    _exit(readFailedForMemory && writeError.empty() ? 0 : 1);
}

TEST(LoadableModuleDeathTest, TheImageModuleRunsOutOfMemoryWhenItsThreadsCannotStart) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "an address-space limit leaves the sanitizers no room";
#endif
    // Written without the module: the test's own process must not have started its threads.
    const std::string png(
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x03\0\0\0\x02\x08\x02\0\0\0\x12\x16\xf1"
        "\x4d\0\0\0\x10IDAT\x78\x9c\x63\x68\x70\x50\x80\x20\x06\x38\x0b\0\x36\xd4\x05"
        "\x41\x61\x50\x19\x34\0\0\0\0IEND\xae\x42\x60\x82",
        73);  // 3 x 2 pixels of one colour
    TempFolder folder;
    WriteText(folder.File("p.png"), png);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadAndWriteOnceAddressSpaceIsUsedUp(folder.File("p.png")),
                ::testing::ExitedWithCode(0), "");
}

// A library that throws while the loader runs its initialiser ends the process whatever
// catches what; when it could not start its threads (the address space is used up), the
// command ends with an out-of-memory message naming the module, and exit code 1, not an abort.
TEST(LoadableModuleDeathTest, ALibraryWithoutRoomForItsThreadsEndsWithOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' runtimes wrap the loader in frames an exception passes through: there the
    // library's exception reaches the caller instead of ending the process.
    GTEST_SKIP() << "under the sanitizers an initialiser's exception passes the loader";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenModuleEntry("kaleidra_thread_failing_module.so", "test", "kaleidra_test_entry",
                                {THREAD_FAILING_MODULE_FOLDER}),
                ::testing::ExitedWithCode(1),
                "out of memory loading the test module kaleidra_thread_failing_module.so");
}

}  // namespace
