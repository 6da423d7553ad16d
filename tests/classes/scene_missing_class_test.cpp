// Scenes naming a class that no loaded plug-in offers: the scene loads without that object (its
// places empty, everything else kept), the load warns naming the class and what refers to it,
// and the file it came from is never overwritten by a save that would lose it.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/classes/ClassDirectory.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "tests/support/scene_test_support.h"

namespace {

// Object 2 uses this class, and the tests expect it to load as a SceneTestMap, so it has to match
// the descriptor that the fixture registers.
const std::string kMapClass =
    R"({"superClassID": "0x00000C10", "classID": ["0x5C0F0001", "0x5C0F0002"]})";
const std::string kSolidClass =
    R"({"superClassID": "0x00000C10", "classID": ["0x005C0100", "0x00000000"]})";
// Object 1 uses this class and loads as a SimpleMaterial; the solid colour class above loads as a
// SolidColorMap.
const std::string kMaterialClass =
    R"({"superClassID": "0x00000C00", "classID": ["0x005C0200", "0x00000000"]})";
// No registered class offers this one. Its "name" is what the messages quote as class "Mystery",
// and its short ids come out padded to eight digits, as kMysteryText shows.
const std::string kMysteryClass =
    R"({"name": "Mystery", "superClassID": "0x00000C10", "classID": ["0x1", "0x2"]})";
// Objects are counted by their index in the file's "objects" array, starting at zero, not by "id":
// the object with id 3 is the third entry, so it is objects[2].
const std::string kMysteryText =
    "objects[2] (class \"Mystery\" (super class 0x00000C10, class 0x00000001 0x00000002))";

// A material "Floor" whose map (a test map) has the missing object and a solid colour as
// sub-maps; root "Lost" is the missing object itself, which refers to a solid colour of its own.
// An unrelated missing object follows that nothing refers to.
std::string SceneWithMissingObjects() {
    // The last object has neither a class name nor an object name, so its messages leave both out.
    // Nothing refers to it, and it is not a root.
    return R"({"format": "kaleidra-scene", "version": 1,
      "roots": [{"name": "Floor", "object": 1}, {"name": "Lost", "object": 3}],
      "objects": [
        {"id": 1, "class": )" +
           kMaterialClass + R"(, "name": "Floor", "refs": [2]},
        {"id": 2, "class": )" +
           kMapClass + R"(, "name": "Tiles", "refs": ["params"],
         "blocks": {"params": {"submaps": [3, 4], "seed": 77}}},
        {"id": 3, "class": )" +
           kMysteryClass + R"(, "name": "Detail", "refs": [5],
         "blocks": {"whatever": {"x": 1}}, "data": {"kept": "nowhere"}},
        {"id": 4, "class": )" +
           kSolidClass + R"(, "name": "Grey", "data": {"color": [0.5, 0.5, 0.5, 1]}},
        {"id": 5, "class": )" +
           kSolidClass + R"(, "name": "Inner"},
        {"id": 6, "class": {"superClassID": "0x00000C10", "classID": ["0x3", "0x4"]}}
      ]})";
}

class MissingClassTest : public ::testing::Test {
protected:
    MissingClassTest() {
        // The classes are registered before any load, so every class except the two missing ones
        // resolves.
        RegisterHostClasses(directory);
        directory.Register(GetSceneTestMapDesc());
        // The file is written afresh for each test, so every test starts from the unchanged text.
        // The save tests compare against this text.
        WriteText(source, SceneWithMissingObjects());
    }

    ClassDirectory directory;
    // The folder is declared before source because members are built in declaration order, and
    // source's initialiser calls folder.File.
    TempFolder folder;
    const std::string source = folder.File("scene.json");
};

TEST_F(MissingClassTest, TheSceneLoadsWithTheObjectsPlacesEmptyAndEverythingElseKept) {
    const std::unique_ptr<Scene> scene = LoadScene(source, directory);
    ASSERT_EQ(scene->NumRoots(), 2);
    EXPECT_EQ(scene->GetRoot(1), nullptr) << "root \"Lost\" is the missing object";
    auto* material = dynamic_cast<SimpleMaterial*>(scene->GetRoot(0));
    ASSERT_NE(material, nullptr);
    auto* map = dynamic_cast<SceneTestMap*>(material->GetSubTexmap(0));
    ASSERT_NE(map, nullptr);
    // The missing sub-map keeps its slot in the list, so the count stays 2 and the grey map stays
    // at index 1.
    ASSERT_EQ(map->pblock->Count(pb_submaps), 2);
    EXPECT_EQ(map->pblock->GetTexmap(pb_submaps, 0, 0), nullptr);
    auto* grey = dynamic_cast<SolidColorMap*>(map->pblock->GetTexmap(pb_submaps, 0, 1));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetColor(), AColor(0.5f, 0.5f, 0.5f, 1.0f));
    // The block's other values load even though one of its references could not be made.
    EXPECT_EQ(map->pblock->GetInt(pb_seed), 77);

    // These are listed in file order, index 2 before index 5.
    EXPECT_EQ(scene->MissingObjects(),
              (std::vector<std::string>{
                  kMysteryText,
                  "objects[5] (class (super class 0x00000C10, class 0x00000003 0x00000004))"}));
    // The references are given as paths into the file. Object index 1 ("Tiles") holds id 3 at
    // submaps[0], and root index 1 ("Lost") names it. Object id 5, which "Detail" itself refers
    // to, is not listed, because only references to the missing object count.
    EXPECT_EQ(
        scene->LoadWarnings(),
        (std::vector<std::string>{
            source + ": " + kMysteryText +
                ": no loaded plug-in offers this class; the object \"Detail\" is missing "
                "and its place is left empty (referenced from "
                "objects[1].blocks.params.submaps[0], roots[1].object)",
            source + ": objects[5] (class (super class 0x00000C10, class 0x00000003 "
                     "0x00000004)): no loaded plug-in offers this class; the object is missing "
                     "and nothing refers to it"}));
}

TEST_F(MissingClassTest, ASaveOverTheFileItCameFromIsRefusedAndTheFileKept) {
    const std::unique_ptr<Scene> scene = LoadScene(source, directory);
    const std::string link = folder.File("link.json");
    std::filesystem::create_symlink(source, link);
    // This is the same file reached from the working folder, so the refusal has to hold for an
    // absolute path, a symlink and a relative spelling.
    const std::string relative =
        std::filesystem::relative(source, std::filesystem::current_path()).string();
    for (const std::string& path : {source, link, relative}) {
        SCOPED_TRACE(path);
        try {
            SaveScene(path, *scene, directory);
            ADD_FAILURE() << "saved over the scene's own file";
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()),
                      path +
                          ": not saved over the file the scene was read from: it holds 2 objects "
                          "whose plug-in is missing (" +
                          kMysteryText +
                          "; objects[5] (class (super class 0x00000C10, class 0x00000003 "
                          "0x00000004))), which saving would lose; save the scene to another "
                          "file");
        }
        // Each refused attempt must leave the source's bytes exactly as written.
        EXPECT_EQ(ReadText(source), SceneWithMissingObjects());
    }
}

TEST_F(MissingClassTest, ASaveElsewhereWarnsAndWritesTheRestOfTheScene) {
    const std::unique_ptr<Scene> scene = LoadScene(source, directory);
    const std::string copy = folder.File("copy.json");
    // A save to another file does not throw; it returns its warnings instead.
    const std::vector<std::string> warnings = SaveScene(copy, *scene, directory);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 returning 0 is a starts-with test on the warning.
    EXPECT_EQ(
        warnings[0].rfind(
            copy + ": saved without the 2 objects whose plug-in is missing (" + kMysteryText, 0),
        0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find(source + " still holds them"), std::string::npos) << warnings[0];

    const std::unique_ptr<Scene> reloaded = LoadScene(copy, directory);
    // The copy no longer holds the missing objects, so loading it reports nothing missing.
    EXPECT_TRUE(reloaded->MissingObjects().empty());
    EXPECT_TRUE(reloaded->LoadWarnings().empty());
    ASSERT_EQ(reloaded->NumRoots(), 2);
    // The emptied places are saved as empty, so the root and the first sub-map stay null after the
    // reload.
    EXPECT_EQ(reloaded->GetRoot(1), nullptr);
    auto* map = dynamic_cast<SceneTestMap*>(reloaded->GetRoot(0)->GetSubTexmap(0));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->pblock->GetTexmap(pb_submaps, 0, 0), nullptr);
    EXPECT_NE(map->pblock->GetTexmap(pb_submaps, 0, 1), nullptr);
    // The reloaded scene lost nothing more, so its own file may be overwritten again.
    EXPECT_TRUE(SaveScene(copy, *reloaded, directory).empty());
}

}  // namespace
