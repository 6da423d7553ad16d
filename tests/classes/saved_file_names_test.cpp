// How a saved scene writes its bitmap file names: files in the saved file's folder relative to
// it, others absolute, judged by where each file really is (found as the renderer finds it;
// symbolic links, "..", "." and trailing separators seen through), on a folder of real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/classes/scene/SavedFileNames.h"
#include "tests/support/scene_test_files.h"

namespace {

namespace fs = std::filesystem;

// "@" in a case stands for the test's folder.
struct Case {
    const char* what;
    const char* sceneFolder;  // "": a scene made in memory
    const char* savePath;
    const char* name;
    const char* saved;
};

class SavedFileNamesTest : public ::testing::Test {
protected:
    // @/scene holds textures/oak.png, a folder linked elsewhere (shared -> @/elsewhere) and a
    // linked file (linked.png -> @/elsewhere/stone.png); @/scene-link links to @/scene; @/other
    // and @/scene2 (a name that starts like the scene's) hold files of their own.
    void SetUp() override {
        for (const char* dir : {"scene/textures", "scene/sub", "elsewhere", "other", "scene2",
                                "sibling", "away/work"}) {
            fs::create_directories(folder.path / dir);
        }
        for (const char* file : {"scene/textures/oak.png", "elsewhere/stone.png", "other/birch.png",
                                 "scene2/x.png", "away/work/birch.png"}) {
            WriteText(folder.File(file), "");
        }
        fs::create_directory_symlink(folder.path / "elsewhere", folder.path / "scene/shared");
        fs::create_symlink(folder.path / "elsewhere/stone.png", folder.path / "scene/linked.png");
        fs::create_directory_symlink(folder.path / "scene", folder.path / "scene-link");
        startedIn = fs::current_path();
    }
    void TearDown() override { fs::current_path(startedIn); }

    std::string At(const std::string& text) const {
        std::string out = text;
        for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at)) {
            out.replace(at, 1, folder.path.string());
            at += folder.path.string().size();
        }
        return out;
    }
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const SavedFileNames names(At(c.sceneFolder), At(c.savePath));
            EXPECT_EQ(names.Saved(At(c.name)), At(c.saved));
        }
    }

    TempFolder folder;
    fs::path startedIn;
};

TEST_F(SavedFileNamesTest, SavedInTheScenesFolder) {
    fs::current_path(folder.path / "away/work");
    Check({
        {"an absolute file inside", "@/scene", "@/scene/a.json", "@/scene/textures/oak.png",
         "textures/oak.png"},
        {"doubled separators and dots", "@/scene", "@/scene/a.json", "@/scene//textures/./oak.png",
         "textures/oak.png"},
        {"out and back in", "@/scene", "@/scene/a.json", "@/scene/../scene/textures/oak.png",
         "textures/oak.png"},
        {"reached through a linked scene folder", "@/scene", "@/scene/a.json",
         "@/scene-link/textures/oak.png", "textures/oak.png"},
        {"an absolute file outside", "@/scene", "@/scene/a.json", "@/other/birch.png",
         "@/other/birch.png"},
        {"a folder whose name starts like the scene's", "@/scene", "@/scene/a.json",
         "@/scene2/x.png", "@/scene2/x.png"},
        {"an absolute path climbing out stays as given", "@/scene", "@/scene/a.json",
         "@/scene/textures/../../other/birch.png", "@/scene/textures/../../other/birch.png"},
        {"a missing absolute file inside", "@/scene", "@/scene/a.json", "@/scene/new/gone.png",
         "new/gone.png"},
        {"a relative name unchanged", "@/scene", "@/scene/a.json", "textures/oak.png",
         "textures/oak.png"},
        {"a relative name without its dot", "@/scene", "@/scene/a.json", "./textures/oak.png",
         "textures/oak.png"},
        {"a relative name climbing out is kept", "@/scene", "@/scene/a.json", "../other/birch.png",
         "../other/birch.png"},
        {"a missing relative name is kept", "@/scene", "@/scene/a.json", "textures/gone.png",
         "textures/gone.png"},
        {"a folder of the scene linked elsewhere keeps its name", "@/scene", "@/scene/a.json",
         "@/scene/shared/stone.png", "shared/stone.png"},
        {"a linked file keeps its name", "@/scene", "@/scene/a.json", "@/scene/linked.png",
         "linked.png"},
        {"the target of a link inside is outside", "@/scene", "@/scene/a.json",
         "@/elsewhere/stone.png", "@/elsewhere/stone.png"},
        {"saved through the linked folder", "@/scene", "@/scene-link/a.json",
         "@/scene/textures/oak.png", "textures/oak.png"},
        {"a climbing name saved through the linked folder", "@/scene", "@/scene-link/a.json",
         "../other/birch.png", "../other/birch.png"},
        {"a scene folder with a trailing separator", "@/scene/", "@/scene/a.json",
         "@/scene/textures/oak.png", "textures/oak.png"},
    });
}

TEST_F(SavedFileNamesTest, SavedInAnotherFolder) {
    fs::current_path(folder.path / "away/work");
    Check({
        {"sub-folder: the scene's file is outside it", "@/scene", "@/scene/sub/a.json",
         "textures/oak.png", "@/scene/textures/oak.png"},
        {"sub-folder: a file inside it", "@/scene", "@/scene/sub/a.json", "sub/new.png", "new.png"},
        {"sub-folder: a name climbing out", "@/scene", "@/scene/sub/a.json", "../other/birch.png",
         "@/other/birch.png"},
        {"sub-folder: a missing file keeps its place", "@/scene", "@/scene/sub/a.json",
         "textures/gone.png", "@/scene/textures/gone.png"},
        {"sub-folder: out and back in", "@/scene", "@/scene/sub/a.json",
         "textures/../textures/oak.png", "@/scene/textures/oak.png"},
        {"sibling folder", "@/scene", "@/sibling/a.json", "textures/oak.png",
         "@/scene/textures/oak.png"},
        {"parent folder", "@/scene", "@/a.json", "textures/oak.png", "scene/textures/oak.png"},
        {"parent folder: a name that climbed out is inside now", "@/scene", "@/a.json",
         "../other/birch.png", "other/birch.png"},
        {"parent folder: through a linked folder of the scene", "@/scene", "@/a.json",
         "shared/stone.png", "scene/shared/stone.png"},
        {"parent folder: a missing file", "@/scene", "@/a.json", "textures/gone.png",
         "scene/textures/gone.png"},
        {"parent folder: an absolute file", "@/scene", "@/a.json", "@/other/birch.png",
         "other/birch.png"},
        {"parent folder of a scene folder with a trailing separator", "@/scene/", "@/a.json",
         "../other/birch.png", "other/birch.png"},
    });
    // A name with a NUL in it names no file, whatever the part before the NUL names.
    const std::string withNul("textures/oak.png\0x", 18);
    EXPECT_EQ(SavedFileNames(At("@/scene"), At("@/a.json")).Saved(withNul), withNul);
}

// The renderer looks for a relative name from the working folder before the scene's folder; a
// saved scene names the file it found there.
TEST_F(SavedFileNamesTest, ARelativeNameFoundFromTheWorkingFolderIsThatFile) {
    fs::current_path(folder.path / "away/work");
    Check({
        {"found from the working folder first", "@/scene", "@/scene/a.json", "birch.png",
         "@/away/work/birch.png"},
        {"saved into the working folder", "@/scene", "@/away/work/a.json", "birch.png",
         "birch.png"},
        {"not there: the scene's own", "@/scene", "@/away/work/a.json", "textures/oak.png",
         "@/scene/textures/oak.png"},
        {"in memory: found from the working folder", "", "@/a.json", "birch.png",
         "away/work/birch.png"},
        {"in memory: saved elsewhere", "", "@/scene/a.json", "birch.png", "@/away/work/birch.png"},
        {"in memory: found nowhere, kept", "", "@/scene/a.json", "gone.png", "gone.png"},
    });
    fs::current_path(folder.path / "sibling");
    Check({
        {"from the working folder the scene's own file: a climbing name is kept", "@/scene",
         "@/scene/a.json", "../other/birch.png", "../other/birch.png"},
    });
    fs::current_path(folder.path / "scene");
    Check({
        {"the working folder is the scene's: a climbing name is kept", "@/scene", "@/scene/a.json",
         "../other/birch.png", "../other/birch.png"},
        {"in memory, saved in the working folder: a climbing name is kept", "", "@/scene/a.json",
         "../other/birch.png", "../other/birch.png"},
    });
}

}  // namespace
