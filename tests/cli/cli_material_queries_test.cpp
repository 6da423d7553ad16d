// kaleidra script on the example scene: what kind of object a material or map is, the objects
// of a class under one of them, and the progress bar and map folders of tools run headless.
#include <gtest/gtest.h>

#include "tests/cli/example_scene_scripts.h"

namespace {

// An object's class is its script class, its super class `material` or `textureMap`; a class's
// own class is its super class.
// https://help.autodesk.com/cloudhelp/2016/ENU/MAXScript-Help/files/GUID-57F5EBBA-5F54-4CD4-8993-0B07A3571293.htm
TEST(CliMaterialQueries, ClassesAndSuperClassesOfMaterialsAndMaps) {
    TempFolder folder;
    const ToolRun run = RunScript(
        folder,
        "m = StandardMaterial(); mm = MultiMaterial(); floor = sceneMaterials[1]\n"
        "oak = getSubTexmap (getSubTexmap floor 1) 1\n"
        "format \"% % % %\\n\" (classOf m) (classOf mm) (classOf floor) (classOf oak)\n"
        "format \"% % %\\n\" (superClassOf m) (superClassOf oak) (superClassOf 1)\n"
        "format \"% % %\\n\" (classOf StandardMaterial) (classOf Kaleidra) (classOf material)\n"
        "format \"% % % % %\\n\" (isKindOf m material) (isKindOf oak textureMap) "
        "(isKindOf oak material) (isKindOf m StandardMaterial) (isKindOf mm StandardMaterial)\n"
        "format \"% %\\n\" (classOf m == StandardMaterial) (superClassOf m == material)\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "StandardMaterial MultiMaterial SimpleMaterial BitmapTexture\n"
              "material textureMap Number\n"
              "material textureMap MAXSuperClass\n"
              "true true false true false\n"
              "true true\n");
}

// `target:` limits the search to what one object refers to, itself included.
TEST(CliMaterialQueries, ClassInstancesUnderATarget) {
    TempFolder folder;
    const ToolRun run = RunScript(folder,
                                  "floor = sceneMaterials[1]\n"
                                  "format \"% % % %\\n\" (getClassInstances BitmapTexture) "
                                  "(getClassInstances BitmapTexture target:floor) "
                                  "(getClassInstances BitmapTexture target:sceneMaterials[2]) "
                                  "(getClassInstances SolidColorMap target:sceneMaterials[2])\n"
                                  "try (getClassInstances BitmapTexture target:1) catch "
                                  "(format \"%\\n\" (getCurrentException()))\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "#(Oak:Bitmap) #(Oak:Bitmap) #() #(Brick red:Solid Color)\n"
              "-- Runtime error: getClassInstances target: needs a scene object, got: 1\n");
}

// Headless, the progress bar prints nothing and answers as one nobody cancels, until a script
// sets the cancel flag; the map folders are a list of the run's own.
// https://help.autodesk.com/cloudhelp/2017/ENU/MAXScript-Help/files/GUID-5C069EAA-E2EB-4F7B-B6AC-DECD51121348.htm
TEST(CliMaterialQueries, ProgressBarAndMapPathsHeadless) {
    TempFolder folder;
    const ToolRun run =
        RunScript(folder,
                  "format \"% % % %\\n\" (progressStart \"Working\") (progressUpdate 50) "
                  "(getProgressCancel()) (progressEnd())\n"
                  "progressStart \"Again\"; setProgressCancel true\n"
                  "format \"% %\\n\" (progressUpdate 60) (getProgressCancel())\n"
                  "progressStart \"Third\"; print (progressUpdate 1)\n"
                  "format \"% % % %\\n\" (mapPaths.count()) (mapPaths.add \"C:\\\\maps\") "
                  "(mapPaths.add \"C:\\\\maps\") (mapPaths.get 1)\n"
                  "mapPaths.add \"D:\\\\wood\"; mapPaths.delete 1\n"
                  "format \"% %\\n\" (mapPaths.count()) (mapPaths.get 1)\n"
                  "fn tryIt f = try (f()) catch (format \"%\\n\" (getCurrentException()))\n"
                  "tryIt (fn f = mapPaths.get 2)\n"
                  "tryIt (fn f = progressUpdate \"half\")\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "true true false OK\n"
              "false true\n"
              "true\n"
              "0 true false C:\\maps\n"
              "1 D:\\wood\n"
              "-- Runtime error: mapPaths.get: index out of range 1..1, got: 2\n"
              "-- Runtime error: Unable to convert: \"half\" to type: Float\n");
}

}  // namespace
