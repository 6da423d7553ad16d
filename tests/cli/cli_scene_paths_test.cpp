// kaleidra script -o saves a scene's bitmaps for the folder it is saved in: relative inside it,
// absolute outside, so that the saved scene renders every bitmap from its new place, also after
// its folder is moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_test_support.h"
#include "tests/support/decoded_image.h"
#include "tests/support/saved_bitmap_names.h"

namespace {

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// Renders the scene with --strict (a bitmap file that is not found fails the render) and
// expects a picture with colour in it.
void ExpectRendersEveryBitmap(const TempFolder& folder, const std::string& scene) {
    const std::string out = folder.File("render.png");
    const ToolRun run =
        RunTool(folder, "render " + Quoted(scene) + " --strict --size 32x32 -o " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DecodedImage<unsigned char> image = DecodeImage<unsigned char>(out, 3);
    ASSERT_EQ(image.width, 32);
    unsigned char brightest = 0;
    for (unsigned char v : image.pixels) {
        brightest = std::max(brightest, v);
    }
    EXPECT_GT(brightest, 32) << "the render is black";
}

// The parquet scene (its map: four woods, the first "../scene/textures/oak.png", the others in
// its own textures folder) with two bitmaps added by a script with full paths: birch again,
// inside the scene's folder, and oak again, outside it. Saved in its folder, into a sub-folder,
// a sibling folder and the parent folder.
TEST(CliScenePaths, AScriptsBitmapsAreSavedForTheFolderTheSceneIsSavedIn) {
    TempFolder folder;
    const std::string root = MakeExampleProject(folder, KALEIDRA_EXAMPLES_DIR);
    const std::string script =
        "m = (getClassInstances Kaleidra)[1]\n"
        "append m.submaps (BitmapTex filename:\"" +
        root +
        "/manager/textures/birch.png\")\n"
        "append m.submaps (BitmapTex filename:\"" +
        root + "/scene/textures/oak.png\")";
    WriteText(folder.File("add.ms"), script);

    struct Case {
        const char* saveAs;
        std::vector<std::string> names;  // "@" stands for the project folder
    };
    const std::vector<std::string> allAbsolute = {
        "@/scene/textures/oak.png",     "@/manager/textures/walnut.png",
        "@/manager/textures/maple.png", "@/manager/textures/birch.png",
        "@/manager/textures/birch.png", "@/scene/textures/oak.png"};
    const Case cases[] = {
        {"manager/parquet.json",
         {"../scene/textures/oak.png", "textures/walnut.png", "textures/maple.png",
          "textures/birch.png", "textures/birch.png", "@/scene/textures/oak.png"}},
        {"manager/sub/parquet.json", allAbsolute},
        {"sibling/parquet.json", allAbsolute},
        {"parquet.json",
         {"scene/textures/oak.png", "manager/textures/walnut.png", "manager/textures/maple.png",
          "manager/textures/birch.png", "manager/textures/birch.png", "scene/textures/oak.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveAs);
        // Each from the example as it was: the in-place case rewrote it first.
        std::filesystem::copy_file(std::string(KALEIDRA_EXAMPLES_DIR) + "/manager/parquet.json",
                                   root + "/manager/parquet.json",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string saved = root + "/" + c.saveAs;
        const ToolRun run =
            RunTool(folder, "script " + Quoted(root + "/manager/parquet.json") + " " +
                                Quoted(folder.File("add.ms")) + " -o " + Quoted(saved));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(SavedBitmapNames(saved), UnderRoot(c.names, root));
        ExpectRendersEveryBitmap(folder, saved);
    }

    // The scene saved in the parent folder names every file relatively: the whole project
    // moved elsewhere still renders.
    std::filesystem::rename(root, folder.File("moved"));
    ExpectRendersEveryBitmap(folder, folder.File("moved/parquet.json"));
}

// A bitmap added with a full path inside the scene's folder keeps being found when the folder
// is moved or copied after the scene is saved in place.
TEST(CliScenePaths, AFolderMovedAfterSavingStillRenders) {
    TempFolder folder;
    std::filesystem::copy(std::string(KALEIDRA_EXAMPLES_DIR) + "/scene", folder.path / "scene",
                          std::filesystem::copy_options::recursive);
    const std::string scene = folder.File("scene/floor.json");
    const ToolRun run =
        RunTool(folder, "script " + Quoted(scene) +
                            " -e 'm = (getClassInstances Kaleidra)[1]\n"
                            "m.submaps[1] = BitmapTex filename:\"" +
                            folder.File("scene/textures/oak.png") + "\"' -o " + Quoted(scene));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SavedBitmapNames(scene), std::vector<std::string>{"textures/oak.png"});

    std::filesystem::rename(folder.path / "scene", folder.path / "moved");
    ExpectRendersEveryBitmap(folder, folder.File("moved/floor.json"));
}

}  // namespace
