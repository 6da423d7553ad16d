// kaleidra script on the example scene: bitmaps opened from files and the bitmaps of bitmap
// textures, found as the renderer finds their files.
#include <gtest/gtest.h>

#include "tests/support/cli_test_support.h"

namespace {

const std::string kSceneFolder = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene";
const std::string kScene = kSceneFolder + "/floor.json";

// A relative name is found from the working folder, then the scene's folder, then mapPaths; a
// name found nowhere is undefined, a file that is no image an error naming it.
// https://help.autodesk.com/cloudhelp/2016/ENU/MAXScript-Help/files/GUID-9F6ABEE1-0728-4B39-8903-D909634C1304.htm
TEST(CliScriptBitmaps, OpenedBitmapsAndTextureBitmaps) {
    TempFolder folder;
    WriteText(folder.File("notimage.png"), "x");
    WriteText(folder.File("run.ms"),
              "oak = getSubTexmap (getSubTexmap sceneMaterials[1] 1) 1\n"
              "b = oak.bitmap\n"
              "format \"% % % % %\\n\" b.width b.height (classOf b) (close b) "
              "(b.filename == \"" +
                  kSceneFolder +
                  "/textures/oak.png\")\n"
                  "format \"% %\\n\" (openBitmap \"oak.png\") (BitmapTexture()).bitmap\n"
                  "mapPaths.add \"" +
                  kSceneFolder +
                  "/textures\"\n"
                  "t = BitmapTexture bitmap:(openBitmap \"oak.png\")\n"
                  "print (t.filename == \"" +
                  kSceneFolder +
                  "/textures/oak.png\")\n"
                  "fn tryIt f = try (f()) catch (format \"%\\n\" (getCurrentException()))\n"
                  "tryIt (fn f = openBitmap \"" +
                  folder.File("notimage.png") +
                  "\")\n"
                  "tryIt (fn f = t.bitmap = 1)\n"
                  "tryIt (fn f = openBitmap 1)\n");
    const ToolRun run = RunTool(folder, "script '" + kScene + "' '" + folder.File("run.ms") + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 6u) << run.out;
    EXPECT_EQ(lines[0], "512 128 Bitmap OK true");
    EXPECT_EQ(lines[1], "undefined undefined");
    EXPECT_EQ(lines[2], "true");
    EXPECT_EQ(lines[3].rfind("-- Runtime error: openBitmap: cannot read the image " +
                                 folder.File("notimage.png") + ": ",
                             0),
              0u)
        << lines[3];
    EXPECT_EQ(lines[4], "-- Runtime error: bitmap needs a bitmap, got: 1");
    EXPECT_EQ(lines[5], "-- Runtime error: openBitmap needs a file name, got: 1");
}

}  // namespace
