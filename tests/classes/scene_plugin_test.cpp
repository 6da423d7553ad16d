// Scene files holding MultiMaps made by the loaded plug-in: the map needs nothing but its
// material-base data and its reference 0, the block "params".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/classes/BitmapTexture.h"
#include "host/classes/ClassDirectory.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/images/FileLookup.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "host/text/Utf8.h"
#include "map/MultiMapParamIDs.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/chain_scene.h"
#include "tests/support/map_chain.h"
#include "tests/support/saved_bitmap_names.h"
#include "tests/support/scene_test_files.h"
#include "tests/support/small_stack.h"

namespace {

constexpr float kQuarterTurn = 0.785398185f;  // pi/4 as a float

class ScenePluginTest : public LoadedPluginTest {
protected:
    ScenePluginTest() {
        RegisterHostClasses(directory);
        for (ClassDesc* cd : plugin->Classes()) {
            directory.Register(cd);
        }
    }

    // Saves scene, loads the file and saves the loaded scene again; returns the loaded scene,
    // or null (with a failure recorded) when the second file differs from the first.
    std::unique_ptr<Scene> SaveLoadSave(Scene& scene, const std::string& name) {
        const std::string first = folder.File(name + ".json");
        const std::string second = folder.File(name + "-again.json");
        SaveScene(first, scene, directory);
        std::unique_ptr<Scene> loaded = LoadScene(first, directory);
        SaveScene(second, *loaded, directory);
        if (ReadText(first) != ReadText(second)) {
            ADD_FAILURE() << first << " and " << second << " differ";
            return nullptr;
        }
        return loaded;
    }

    ClassDirectory directory;
    TempFolder folder;
};

// The example scene loads into a MultiMap and, saved in its folder, gives the same bytes.
TEST_F(ScenePluginTest, TheExampleSceneLoadsAndSavesUnchanged) {
    const std::string example = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/floor.json";
    std::filesystem::copy(std::string(KALEIDRA_EXAMPLES_DIR) + "/scene", folder.path / "scene",
                          std::filesystem::copy_options::recursive);
    std::unique_ptr<Scene> scene = LoadScene(folder.File("scene/floor.json"), directory);

    auto* material = dynamic_cast<SimpleMaterial*>(scene->FindRoot(L"Floor"));
    ASSERT_NE(material, nullptr);
    Texmap* map = material->GetSubTexmap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->ClassID() == MapClass()->ClassID());
    EXPECT_EQ(map->GetName(), MSTR(L"Floor tiles"));
    IParamBlock2* pb = map->GetParamBlock(0);
    ASSERT_NE(pb, nullptr);
    ASSERT_EQ(pb->Count(pb_submaps), 3);
    EXPECT_NE(dynamic_cast<BitmapTexture*>(pb->GetTexmap(pb_submaps, 0, 0)), nullptr);
    EXPECT_EQ(pb->GetTexmap(pb_submaps, 0, 1), scene->FindRoot(L"Accent"));
    EXPECT_EQ(pb->GetTexmap(pb_submaps, 0, 2), nullptr);
    EXPECT_EQ(pb->GetInt(pb_submap_on, 0, 2), 0);
    EXPECT_EQ(pb->GetInt(pb_probability, 0, 0), 3);
    ASSERT_EQ(pb->NumKeys(pb_all_hue), 2);
    EXPECT_EQ(pb->GetFloat(pb_all_hue, 4800), 30.0f);
    EXPECT_EQ(pb->GetFloat(pb_rotate), kQuarterTurn);

    const std::string saved = folder.File("scene/floor-saved.json");
    SaveScene(saved, *scene, directory);
    EXPECT_EQ(ReadText(saved), ReadText(example));
}

// The parquet scene's bitmaps, in the order its map lists them: "../scene/textures/oak.png"
// (beside the scene's folder), then textures/walnut, maple and birch (inside it).
std::vector<BitmapTexture*> ParquetBitmaps(Scene& scene) {
    std::vector<BitmapTexture*> bitmaps;
    auto* material = dynamic_cast<SimpleMaterial*>(scene.FindRoot(L"Parquet"));
    Texmap* map = material ? material->GetSubTexmap(0) : nullptr;
    IParamBlock2* pb = map ? map->GetParamBlock(0) : nullptr;
    for (int i = 0; pb && i < pb->Count(pb_submaps); ++i) {
        bitmaps.push_back(dynamic_cast<BitmapTexture*>(pb->GetTexmap(pb_submaps, 0, i)));
    }
    return bitmaps;
}

// Every bitmap of the scene at path, loaded from there, finds a regular file as the renderer
// looks for it: from the working folder, then in the scene's folder (and in no other place).
void ExpectEveryBitmapFound(const std::string& path, const ClassDirectory& directory) {
    std::unique_ptr<Scene> loaded = LoadScene(path, directory);
    const std::vector<BitmapTexture*> bitmaps = ParquetBitmaps(*loaded);
    EXPECT_EQ(bitmaps.size(), 4u);
    for (BitmapTexture* bitmap : bitmaps) {
        ASSERT_NE(bitmap, nullptr);
        const std::string name = ToUtf8(bitmap->GetMapName());
        const std::string file = LocateFile(name, {loaded->Folder()});
        EXPECT_TRUE(!file.empty() && std::filesystem::is_regular_file(file))
            << path << " does not find " << name;
    }
}

// A bitmap added with a full path (as the texture window's file dialog gives it) is saved like
// the scene's others: relative in the saved file's folder, absolute outside it. Saved into a
// sub-folder, a sibling or the parent folder, each scene finds every bitmap from its new place,
// and the one saved into the parent still does once the whole tree is moved.
TEST_F(ScenePluginTest, BitmapsAreSavedForTheFolderTheSceneIsSavedIn) {
    const std::string root = MakeExampleProject(folder, KALEIDRA_EXAMPLES_DIR);
    std::unique_ptr<Scene> scene = LoadScene(root + "/manager/parquet.json", directory);
    const std::vector<BitmapTexture*> bitmaps = ParquetBitmaps(*scene);
    ASSERT_EQ(bitmaps.size(), 4u);
    const std::wstring walnut = FromUtf8(root + "/manager/textures/walnut.png");
    bitmaps[1]->SetMapName(walnut.c_str());

    struct Case {
        const char* saveAs;
        std::vector<std::string> names;  // "@" stands for the project folder
    };
    const Case cases[] = {
        {"manager/parquet.json",
         {"../scene/textures/oak.png", "textures/walnut.png", "textures/maple.png",
          "textures/birch.png"}},
        {"manager/sub/parquet.json",
         {"@/scene/textures/oak.png", "@/manager/textures/walnut.png",
          "@/manager/textures/maple.png", "@/manager/textures/birch.png"}},
        {"sibling/parquet.json",
         {"@/scene/textures/oak.png", "@/manager/textures/walnut.png",
          "@/manager/textures/maple.png", "@/manager/textures/birch.png"}},
        {"parquet.json",
         {"scene/textures/oak.png", "manager/textures/walnut.png", "manager/textures/maple.png",
          "manager/textures/birch.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveAs);
        const std::string saved = root + "/" + c.saveAs;
        SaveScene(saved, *scene, directory);
        EXPECT_EQ(SavedBitmapNames(saved), UnderRoot(c.names, root));
        ExpectEveryBitmapFound(saved, directory);
    }
    EXPECT_EQ(ToUtf8(bitmaps[1]->GetMapName()), ToUtf8(walnut)) << "the map keeps its name";

    std::filesystem::rename(root, folder.File("moved"));
    ExpectEveryBitmapFound(folder.File("moved/parquet.json"), directory);
}

TEST_F(ScenePluginTest, AMultiMapWithEverySettingChangedRoundTrips) {
    Scene scene;
    Texmap* map = NewMap();
    IParamBlock2* pb = map->GetParamBlock(0);
    Texmap* subs[] = {new SolidColorMap(AColor(0.3f, 0.6f, 0.9f, 1.0f)), nullptr,
                      new BitmapTexture()};
    pb->Append(pb_submaps, 3, subs);
    pb->SetCount(pb_submap_on, 3);
    pb->SetCount(pb_probability, 3);
    pb->SetValue(pb_submap_on, 0, 0, 1);
    pb->SetValue(pb_probability, 0, 40, 2);
    pb->SetKey(pb_all_gamma, 0, 0.7f);
    pb->SetKey(pb_all_gamma, 1200, 1.3f);
    pb->SetValue(pb_seed, 0, 4242);
    pb->SetValue(pb_rnd_by, 0, 1);
    pb->SetValue(pb_rotate, 0, 1.0f);
    pb->SetValue(pb_use_color, 0, 1);
    map->SetName(L"Multi");
    scene.AddRoot(L"Multi", map);

    std::unique_ptr<Scene> loaded = SaveLoadSave(scene, "first");
    ASSERT_NE(loaded, nullptr);

    Texmap* back = dynamic_cast<Texmap*>(loaded->FindRoot(L"Multi"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->NumRefs(), 1);
    IParamBlock2* lb = back->GetParamBlock(0);
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->Count(pb_submaps), 3);
    EXPECT_EQ(lb->GetInt(pb_submap_on, 0, 1), 0);
    EXPECT_EQ(lb->GetInt(pb_probability, 0, 2), 40);
    EXPECT_EQ(lb->GetFloat(pb_all_gamma, 1200), 1.3f);
    EXPECT_EQ(lb->GetInt(pb_seed), 4242);
    EXPECT_EQ(lb->GetFloat(pb_rotate), 1.0f);
    EXPECT_EQ(lb->GetInt(pb_use_color), 1);
    // Create(TRUE) reset the map; the file's values replaced the reset ones.
    EXPECT_EQ(lb->GetFloat(pb_rnd_gamma), 0.0f);
}

// Evaluates both maps for every key of one key mode inside a render begun with flags 0, and
// returns the first key whose colour or bump differs bit for bit, or -1.
int FirstDifference(Texmap* a, Texmap* b, std::initializer_list<Texmap*> nestedA,
                    std::initializer_list<Texmap*> nestedB, int keyMode) {
    for (Texmap* m : {a, b}) {
        m->GetParamBlock(0)->SetValue(pb_rnd_by, 0, keyMode);
    }
    Interval va = FOREVER, vb = FOREVER;
    a->Update(0, va);
    b->Update(0, vb);
    for (Texmap* m : nestedA) {
        m->RenderBegin(0, 0);
    }
    for (Texmap* m : nestedB) {
        m->RenderBegin(0, 0);
    }
    a->RenderBegin(0, 0);
    b->RenderBegin(0, 0);
    int differs = -1;
    SimpleShadeContext sa, sb;
    for (int key = -5000; key < 5000 && differs < 0; ++key) {
        SimpleNode node(static_cast<ULONG>(key));
        for (SimpleShadeContext* sc : {&sa, &sb}) {
            sc->NewSample();
            sc->mtlNum = key;
            sc->SetNode(&node);
            sc->SetUVW(99, Point3(0.0f, 0.0f, static_cast<float>(key) + 0.5f));
        }
        const AColor ca = a->EvalColor(sa);
        const AColor cb = b->EvalColor(sb);
        const Point3 pa = a->EvalNormalPerturb(sa);
        const Point3 pb = b->EvalNormalPerturb(sb);
        if (std::memcmp(&ca, &cb, sizeof ca) != 0 || std::memcmp(&pa, &pb, sizeof pa) != 0) {
            differs = key;
        }
    }
    for (Texmap* m : {a, b}) {
        m->RenderEnd(0);
    }
    return differs;
}

// Several maps, every parameter away from its default somewhere, animation, 200 sub-maps with
// mixed switches and weights, an empty slot, a shared sub-map and a nested map.
TEST_F(ScenePluginTest, LargeSceneRoundTripsToTheSameFileAndTheSameSamples) {
    Scene scene;
    Texmap* nested = NewMap();
    IParamBlock2* nb = nested->GetParamBlock(0);
    Texmap* nestedSubs[] = {new SolidColorMap(AColor(0.7f, 0.2f, 0.2f, 1.0f)),
                            new SolidColorMap(AColor(0.2f, 0.7f, 0.2f, 1.0f))};
    nb->Append(pb_submaps, 2, nestedSubs);
    nb->SetValue(pb_use_color, 0, 1);
    nb->SetValue(pb_sub_color, 0, Color(0.25f, 0.5f, 0.125f));
    nb->SetValueEntered(pb_rotate, 0, 30.0f);
    nb->SetValue(pb_seed, 0, 99);
    nested->SetName(L"Nested");

    Texmap* map = NewMap();
    IParamBlock2* pb = map->GetParamBlock(0);
    Texmap* shared = new SolidColorMap(AColor(0.9f, 0.8f, 0.1f, 1.0f), Point3(0.1f, 0.2f, 0.3f));
    for (int i = 0; i < 200; ++i) {
        Texmap* sub = nullptr;
        if (i == 13) {
            sub = nested;
        } else if (i % 50 == 7) {
            sub = nullptr;  // empty slots
        } else if (i % 17 == 3) {
            sub = shared;
        } else if (i % 11 == 5) {
            auto* bitmap = new BitmapTexture();
            bitmap->SetMapName(L"planks.png");
            sub = bitmap;
        } else {
            const float f = static_cast<float>(i) / 200.0f;
            sub =
                new SolidColorMap(AColor(f, 1.0f - f, 0.5f * f + 0.25f, 1.0f), Point3(f, 0.0f, -f));
        }
        pb->Append(pb_submaps, 1, &sub);
    }
    for (int i = 0; i < 200; ++i) {
        pb->SetValue(pb_submap_on, 0, i % 7 == 2 ? 0 : 1, i);
        pb->SetValue(pb_probability, 0, (i * 37) % 23 - 2, i);  // zero and negative included
    }
    pb->SetKey(pb_all_gamma, 0, 0.8f);
    pb->SetKey(pb_all_gamma, 4800, 1.4f);
    pb->SetValue(pb_all_hue, 0, 12.5f);
    pb->SetValue(pb_all_sat, 0, 85.0f);
    pb->SetValue(pb_rnd_gamma, 0, 0.35f);
    pb->SetValue(pb_rnd_hue, 0, 22.0f);
    pb->SetValue(pb_rnd_sat, 0, 17.0f);
    pb->SetValue(pb_occ_gamma, 0, 30.0f);
    pb->SetValue(pb_occ_hue, 0, 65.0f);
    pb->SetValue(pb_occ_sat, 0, 80.0f);
    pb->SetValue(pb_seed, 0, 31337);
    pb->SetValue(pb_filtering, 0, 2);
    pb->SetValue(pb_blur, 0, 3.5f);
    pb->SetValue(pb_sub_color, 0, Color(0.1f, 0.3f, 0.6f));
    pb->SetValueEntered(pb_rotate, 0, 123.0f);
    map->SetName(L"Floor");
    map->gbufID = 4;
    auto* material = new SimpleMaterial();
    material->SetSubTexmap(0, map);
    scene.AddRoot(L"Floor material", material);
    scene.AddRoot(L"Spare", NewMap());

    std::unique_ptr<Scene> loaded = SaveLoadSave(scene, "large");
    ASSERT_NE(loaded, nullptr);

    auto* loadedMaterial = dynamic_cast<SimpleMaterial*>(loaded->FindRoot(L"Floor material"));
    ASSERT_NE(loadedMaterial, nullptr);
    Texmap* back = loadedMaterial->GetSubTexmap(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->gbufID, 4u);
    Texmap* backNested = back->GetParamBlock(0)->GetTexmap(pb_submaps, 0, 13);
    ASSERT_NE(backNested, nullptr);
    EXPECT_EQ(back->GetParamBlock(0)->GetTexmap(pb_submaps, 0, 3),
              back->GetParamBlock(0)->GetTexmap(pb_submaps, 0, 20));  // still shared

    for (int keyMode : {0, 1, 2}) {
        EXPECT_EQ(FirstDifference(map, back, {nested}, {backNested}, keyMode), -1)
            << "key mode " << keyMode;
    }
}

// Runs job on a thread whose stack is as large as a render thread's (oneTBB's workers get
// 4 MB), so that the test shows what the renderer's threads can recurse through.
void OnRenderThreadStack(const std::function<void()>& job) {
    RunOnStackOf(4u << 20, job);
}

// A chain of maps as long as a scene may hold loads, and a render thread updates and evaluates
// through all of it; one map more is refused on load with the place where the chain starts.
TEST_F(ScenePluginTest, ChainsLoadUpToTheLimitThatRenderThreadsRecurseThrough) {
    const int limit = static_cast<int>(kMaxSceneReferenceChain);
    const std::string longest = folder.File("longest.json");
    WriteText(longest, ChainSceneText(*MapClass(), limit));
    std::unique_ptr<Scene> scene = LoadScene(longest, directory);
    auto* root = static_cast<Texmap*>(scene->FindRoot(L"chain"));
    ASSERT_NE(root, nullptr);
    Texmap* last = root;
    for (int depth = 1; depth < limit; ++depth) {
        ASSERT_EQ(last->NumSubTexmaps(), 1) << "at depth " << depth;
        last = last->GetSubTexmap(0);
        ASSERT_NE(last, nullptr) << "at depth " << depth;
    }
    EXPECT_EQ(last->NumSubTexmaps(), 0);
    // Each map passes its one sub-map's colour on, so the root shows the last map's colour.
    SimpleShadeContext sc;
    sc.mtlNum = 1;
    Interval lastValid = FOREVER;
    last->Update(0, lastValid);
    const AColor expected = last->EvalColor(sc);
    AColor seen(-1.0f, -1.0f, -1.0f, -1.0f);
    OnRenderThreadStack([&] {
        Interval valid = FOREVER;
        root->Update(0, valid);
        seen = root->EvalColor(sc);
    });
    EXPECT_EQ(seen, expected);

    const std::string tooLong = folder.File("too-long.json");
    WriteText(tooLong, ChainSceneText(*MapClass(), limit + 1));
    try {
        LoadScene(tooLong, directory);
        ADD_FAILURE() << "a chain longer than the limit was loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()),
                  tooLong + ": objects[0]: a chain of " + std::to_string(limit + 1) +
                      " objects, each referring to the next, starts here; scenes hold chains "
                      "of at most " +
                      std::to_string(limit) + " (rendering recurses through them)");
    }
}

// What is saved loads again: a chain as long as the loader takes is saved and loaded back; one
// more map on top is refused where the reference would be made, so no longer chain reaches a
// save.
TEST_F(ScenePluginTest, ChainsAreSavedOnlyAsLongAsTheyLoad) {
    const int limit = static_cast<int>(kMaxSceneReferenceChain);
    Scene scene;
    bool bottomDeleted = false;
    // The probe at the bottom makes the chain one object longer than its maps.
    scene.AddRoot(L"chain", NewMapChain(*MapClass(), limit - 1, &bottomDeleted));
    std::unique_ptr<Scene> loaded = SaveLoadSave(scene, "longest");
    ASSERT_NE(loaded, nullptr);
    int objects = 0;
    for (Texmap* m = static_cast<Texmap*>(loaded->FindRoot(L"chain")); m;
         m = m->NumSubTexmaps() > 0 ? m->GetSubTexmap(0) : nullptr) {
        ++objects;
    }
    EXPECT_EQ(objects, limit);

    // One more map on top cannot be made at all: references refuse it where it is made.
    Texmap* top = static_cast<Texmap*>(scene.FindRoot(L"chain"));
    Texmap* longer = NewMap();
    EXPECT_EQ(longer->GetParamBlock(0)->Append(pb_submaps, 1, &top), -1);
    EXPECT_EQ(longer->NumSubTexmaps(), 0);
    longer->DeleteThis();
}

// A scene may hold switch and weight lists of another length than its sub-map list. They
// follow the sub-map list at the map's next update, as after any edit of it: a missing switch
// is on, a missing weight is 1, and entries past the last sub-map go.
TEST_F(ScenePluginTest, LoadedSwitchAndWeightListsFollowTheSubMapListAtTheMapsUpdate) {
    ClassDesc& cd = *MapClass();
    const std::string cls = R"({"superClassID": ")" + HexId(cd.SuperClassID()) +
                            R"(", "classID": [")" + HexId(cd.ClassID().PartA()) + R"(", ")" +
                            HexId(cd.ClassID().PartB()) + R"("]})";
    const std::string path = folder.File("lists.json");
    WriteText(path, R"({"format": "kaleidra-scene", "version": 1,
        "roots": [{"name": "short", "object": 1}, {"name": "long", "object": 2}],
        "objects": [{"id": 1, "class": )" +
                        cls + R"(, "refs": ["params"], "blocks": {"params":
                        {"submaps": [null, null, null], "submap_on": [false], "probability": []}}},
                    {"id": 2, "class": )" +
                        cls + R"(, "refs": ["params"], "blocks": {"params":
                        {"submaps": [null], "submap_on": [false, true], "probability": [7, 8]}}}
        ]})");
    std::unique_ptr<Scene> scene = LoadScene(path, directory);
    auto lists = [&](const wchar_t* root) {
        IParamBlock2* pb = scene->FindRoot(root)->GetParamBlock(0);
        std::vector<int> on, weights;
        for (int i = 0; i < pb->Count(pb_submap_on); ++i) {
            on.push_back(pb->GetInt(pb_submap_on, 0, i));
        }
        for (int i = 0; i < pb->Count(pb_probability); ++i) {
            weights.push_back(pb->GetInt(pb_probability, 0, i));
        }
        return std::pair{on, weights};
    };
    // Loading sends the map nothing: the lists stay as the file has them, so that a scene
    // saved again without an update is the same scene.
    EXPECT_EQ(lists(L"short"), std::pair(std::vector<int>{0}, std::vector<int>{}));
    EXPECT_EQ(lists(L"long"), std::pair(std::vector<int>{0, 1}, std::vector<int>{7, 8}));
    for (const wchar_t* root : {L"short", L"long"}) {
        Interval valid = FOREVER;
        scene->FindRoot(root)->Update(0, valid);
    }
    EXPECT_EQ(lists(L"short"), std::pair(std::vector<int>{0, 1, 1}, std::vector<int>{1, 1, 1}));
    EXPECT_EQ(lists(L"long"), std::pair(std::vector<int>{0}, std::vector<int>{7}));
}

// A scene going takes every object only it kept with it, however long the chains.
TEST_F(ScenePluginTest, ASceneTakesALongChainWithIt) {
    bool bottomDeleted = false;
    {
        Scene scene;
        // The longest chain references make: its maps and the probe below them.
        const int maps = static_cast<int>(kMaxSceneReferenceChain) - 1;
        scene.AddRoot(L"chain", NewMapChain(*MapClass(), maps, &bottomDeleted));
    }
    EXPECT_TRUE(bottomDeleted);
}

}  // namespace
