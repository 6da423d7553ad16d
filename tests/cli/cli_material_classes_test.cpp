// kaleidra script on the example scene: the standard and multi/sub-object materials as material
// tools build and edit them.
#include <gtest/gtest.h>

#include "tests/cli/example_scene_scripts.h"

namespace {

// Maps by slot name in the host's slot order (diffuse 2, glossiness 4, bump 9), colours with
// and without "Color", amounts; the values survive a library file.
// https://help.autodesk.com/cloudhelp/2016/ENU/MAXScript-Help/files/GUID-57F5EBBA-5F54-4CD4-8993-0B07A3571293.htm
// https://help.autodesk.com/cloudhelp/2016/ENU/Max-SDK/cpp_ref/_texture_map_index_constants_8h.html
TEST(CliMaterialClasses, StandardMaterialMapsColoursAndAmounts) {
    TempFolder folder;
    const std::string lib = folder.File("std.mat");
    const ToolRun run = RunScript(
        folder,
        "m = StandardMaterial name:\"Oak\" diffuseMap:sceneMaterials[2] opacity:40\n"
        "m.bumpMap = sceneMaterials[2]\n"
        "m.glossinessMap = sceneMaterials[2]\n"
        "m.specularColor = color 10 20 30\n"
        "m.glossiness = 25\n"
        "slots = for i = 1 to getNumSubTexmaps m where getSubTexmap m i != undefined collect i\n"
        "format \"% % % % % %\\n\" m slots m.diffuse m.specular m.opacity m.glossiness\n"
        "m.diffuseMap = undefined\n"
        "print (getSubTexmap m 2)\n"
        "fn tryIt f = try (f()) catch (format \"%\\n\" (getCurrentException()))\n"
        "tryIt (fn f = m.diffuseColor = 5)\n"
        "tryIt (fn f = m.opacity = \"half\")\n"
        "tryIt (fn f = m.bumpMap = m)\n"
        "append currentMaterialLibrary m\n"
        "print (saveMaterialLibrary \"" +
            lib + "\")\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "Oak:Standard #(2, 4, 9) (color 150 150 150) (color 10 20 30) 40.0 25.0\n"
              "undefined\n"
              "-- Runtime error: diffuseColor needs a color, got: 5\n"
              "-- Runtime error: opacity needs a number, got: \"half\"\n"
              "-- Runtime error: A texture map or undefined is needed, got: Oak:Standard\n"
              "true\n");

    const ToolRun load = RunTool(
        folder, "script '" + lib +
                    "' -e 'm = sceneMaterials[1]\n"
                    "format \"% % % % % %\" m m.bumpMap m.diffuseMap m.specularColor m.opacity "
                    "m.glossiness'");
    EXPECT_EQ(load.exitCode, 0) << load.err;
    EXPECT_EQ(load.out, "Oak:Standard Brick red:Solid Color undefined (color 10 20 30) 40.0 25.0");
}

// Ten standard sub-materials unless numsubs says otherwise; the lists are live arrays, growing
// takes the next IDs, and what a list refuses leaves the material as it was. The scene format
// cannot hold a multi-material, so a library holding one is not saved.
// https://help.autodesk.com/cloudhelp/2016/ENU/MAXScript-Help/files/GUID-7ECB1E85-6199-4143-BEDA-3B26DD35E0C3.htm
TEST(CliMaterialClasses, MultiMaterialListsAreLive) {
    TempFolder folder;
    const ToolRun run =
        RunScript(folder,
                  "format \"%\\n\" (MultiMaterial()).numsubs\n"
                  "mm = MultiMaterial numsubs:3\n"
                  "oak = StandardMaterial name:\"Oak\"\n"
                  "mm.materialList[2] = oak\n"
                  "mm.names[2] = \"wood\"\n"
                  "mm.materialIDList[3] = 7\n"
                  "mm.numsubs = 4\n"
                  "format \"% % %\\n\" mm.materialList mm.materialIDList mm.names\n"
                  "mm.materialList = #(oak, oak)\n"
                  "format \"% % %\\n\" mm.numsubs mm.materialList.count mm.materialIDList\n"
                  "fn tryIt f = try (f()) catch (format \"%\\n\" (getCurrentException()))\n"
                  "tryIt (fn f = mm.materialList[1] = sceneMaterials[2])\n"
                  "tryIt (fn f = mm.materialList[3] = oak)\n"
                  "tryIt (fn f = mm.materialList = #(oak, 1))\n"
                  "tryIt (fn f = mm.names = #(\"a\"))\n"
                  "tryIt (fn f = mm.materialIDList[1] = 0)\n"
                  "tryIt (fn f = mm.numsubs = 0)\n"
                  "format \"% %\\n\" mm.materialList mm.materialIDList\n"
                  "append currentMaterialLibrary mm\n"
                  "print (saveMaterialLibrary \"" +
                      folder.File("multi.mat") + "\")\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "10\n"
              "#(Material #1:Standard, Oak:Standard, Material #3:Standard, Material #8:Standard) "
              "#(1, 2, 7, 8) #(\"\", \"wood\", \"\", \"\")\n"
              "2 2 #(1, 2)\n"
              "-- Runtime error: materialList needs a material or undefined, got: Brick red:Solid "
              "Color\n"
              "-- Runtime error: materialList: index out of range 1..2, got: 3\n"
              "-- Runtime error: materialList needs a material or undefined, got: 1\n"
              "-- Runtime error: names needs 2 elements, got: #(\"a\")\n"
              "-- Runtime error: Material IDs start at 1, got: 0\n"
              "-- Runtime error: numsubs must be 1 to 1000, got: 0\n"
              "#(Oak:Standard, Oak:Standard) #(1, 2)\n"
              "false\n");
}

}  // namespace
