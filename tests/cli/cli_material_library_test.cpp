// kaleidra script on the example scene: the material editor's sample slots and the current
// material library, saved to and loaded from a file as material tools do.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/example_scene_scripts.h"

namespace {

// meditMaterials: 24 slots of default materials; a material or a map can be put in a slot
// (by index, by the name it holds, or with setMeditMaterial), nothing else and nowhere else.
// https://help.autodesk.com/cloudhelp/2018/ENU/MAXScript-Help/files/GUID-D10CEFAB-E451-4A63-968E-01AEDEFCE928.htm
// https://help.autodesk.com/cloudhelp/2016/ENU/MAXScript-Help/files/GUID-E1FA38D3-D03C-4A33-9C5A-C2DA3B21EFAF.htm
TEST(CliMaterialLibrary, MeditSlotsHoldDefaultsUntilAssigned) {
    TempFolder folder;
    const ToolRun run = RunScript(
        folder,
        "format \"% % % %\\n\" meditMaterials.count meditMaterials[1] "
        "meditMaterials[24].name (classOf meditMaterials)\n"
        "meditMaterials[3] = sceneMaterials[\"Floor\"]\n"
        "setMeditMaterial 4 sceneMaterials[2]\n"
        "meditMaterials[\"05 - Default\"] = sceneMaterials[2]\n"
        "format \"% % % %\\n\" (meditMaterials[3] == sceneMaterials[1]) (getMeditMaterial 4) "
        "meditMaterials[5].name (meditMaterials as array).count\n"
        "n = 0; for m in meditMaterials where m.name == \"Brick red\" do n += 1; print n\n"
        "fn tryIt f = try (f()) catch (format \"%\\n\" (getCurrentException()))\n"
        "tryIt (fn f = meditMaterials[0] = sceneMaterials[1])\n"
        "tryIt (fn f = meditMaterials[25] = sceneMaterials[1])\n"
        "tryIt (fn f = meditMaterials[1] = 5)\n"
        "tryIt (fn f = getMeditMaterial 25)\n"
        "try (append meditMaterials sceneMaterials[1]) catch "
        "(print (findString (getCurrentException()) \"append needs an array\"))\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "24 01 - Default:Standard 24 - Default MaterialEditorLibrary\n"
              "true Brick red:Solid Color Brick red 24\n"
              "2\n"
              "-- Runtime error: meditMaterials: slot out of range 1..24, got: 0\n"
              "-- Runtime error: meditMaterials: slot out of range 1..24, got: 25\n"
              "-- Runtime error: meditMaterials needs a material or a map, got: 5\n"
              "-- Runtime error: getMeditMaterial: slot out of range 1..24, got: 25\n"
              "19\n");
}

// The current library starts empty, takes materials and maps, and is written as a scene file
// whose roots are its entries: loading it (or opening it as a scene) gives them back, with
// what they refer to. Entries of the same name are both kept. A relative name is found in the
// mapPaths folders.
// https://help.autodesk.com/cloudhelp/2016/ENU/MAXScript-Help/files/GUID-E1FA38D3-D03C-4A33-9C5A-C2DA3B21EFAF.htm
TEST(CliMaterialLibrary, SavedLibraryLoadsBackWithWhatItRefersTo) {
    TempFolder folder;
    const std::string lib = folder.File("woods.mat");
    const ToolRun save = RunScript(
        folder,
        "print currentMaterialLibrary.count\n"
        "append currentMaterialLibrary sceneMaterials[\"Floor\"]\n"
        "currentMaterialLibrary[\"Brick red\"] = sceneMaterials[2]\n"
        "append currentMaterialLibrary (BitmapTexture filename:\"a.png\" name:\"Floor\")\n"
        "append currentMaterialLibrary meditMaterials[1]\n"
        "deleteItem currentMaterialLibrary 4\n"
        "format \"% % %\\n\" currentMaterialLibrary (classOf currentMaterialLibrary) "
        "(saveMaterialLibrary \"" +
            lib +
            "\")\n"
            "print (getMatLibFileName() == \"" +
            lib + "\")\n");
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_EQ(save.out,
              "0\n"
              "#materialLibrary(Floor:Simple Material, Brick red:Solid Color, Floor:Bitmap) "
              "MaterialLibrary true\n"
              "true\n");

    const ToolRun load =
        RunScript(folder,
                  "format \"% \" (loadMaterialLibrary \"woods.mat\")\n"
                  "mapPaths.add \"" +
                      std::filesystem::path(lib).parent_path().string() +
                      "\"\n"
                      "format \"%\\n\" (loadMaterialLibrary \"woods.mat\")\n"
                      "for m in currentMaterialLibrary do format \"%;\" m\n"
                      "format \"\\n% %\\n\" (getSubTexmap currentMaterialLibrary[\"Floor\"] 1) "
                      "currentMaterialLibrary[3].filename\n"
                      "print (currentMaterialLibrary[1] == sceneMaterials[1])\n");
    EXPECT_EQ(load.exitCode, 0) << load.err;
    EXPECT_EQ(load.out,
              "false true\n"
              "Floor:Simple Material;Brick red:Solid Color;Floor:Bitmap;\n"
              "Floor tiles:Kaleidra a.png\n"
              "false\n");

    // The library is a scene: its roots are named after the entries.
    const ToolRun asScene =
        RunTool(folder, "script '" + lib +
                            "' -e 'for m in sceneMaterials do format \"%;\" m.name\n"
                            "format \"%\" sceneMaterials[\"Floor (2)\"]'");
    EXPECT_EQ(asScene.exitCode, 0) << asScene.err;
    EXPECT_EQ(asScene.out, "Floor;Brick red;Floor;Floor:Bitmap");
}

// What cannot be read or written: a missing file and an unwritable place answer false, as the
// host's functions do; a file that is there but no library stops the script naming it.
TEST(CliMaterialLibrary, BadFilesAreFalseOrErrorsNamingThem) {
    TempFolder folder;
    WriteText(folder.File("bad.mat"), "{\"format\": \"kaleidra-scene\", \"version\": 7}");
    const ToolRun run = RunScript(folder,
                                  "append currentMaterialLibrary sceneMaterials[1]\n"
                                  "format \"% %\\n\" (loadMaterialLibrary \"" +
                                      folder.File("missing.mat") + "\") (saveMaterialLibrary \"" +
                                      folder.File("no/such/folder/x.mat") +
                                      "\")\n"
                                      "print currentMaterialLibrary.count\n"
                                      "loadMaterialLibrary \"" +
                                      folder.File("bad.mat") + "\"\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "false false\n1\n");
    EXPECT_NE(run.err.find(
                  "loadMaterialLibrary: not a material library: " + folder.File("bad.mat") + ":"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.File("no")));
}

}  // namespace
