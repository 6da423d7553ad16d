// Scene files: a scene saved, loaded and saved again gives the same bytes, and the loaded objects
// hold the same values, keys, sharing and empty slots as the originals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "host/classes/BitmapTexture.h"
#include "host/classes/ClassDirectory.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "tests/support/scene_test_support.h"

namespace {

constexpr float kQuarterTurn = 0.785398185f;  // pi/4 as a float

// Every test gets a new fixture, so each test starts with a freshly filled directory and its own
// temporary folder.
class SceneFileTest : public ::testing::Test {
protected:
    // Saving and loading both look each object's class up in this directory. A class left out
    // makes the save throw, as the failed-save test shows with an empty directory.
    SceneFileTest() {
        RegisterHostClasses(directory);
        directory.Register(GetSceneTestMapDesc());
    }

    // Saves scene, loads it back and saves the loaded scene: both files must be equal.
    std::unique_ptr<Scene> RoundTrip(Scene& scene) {
        const std::string first = folder.File("first.json");
        const std::string second = folder.File("second.json");
        // The second save writes the loaded scene with the same directory. Equal text then shows
        // that the load dropped or changed nothing the saver writes.
        SaveScene(first, scene, directory);
        std::unique_ptr<Scene> loaded = LoadScene(first, directory);
        SaveScene(second, *loaded, directory);
        // EXPECT rather than ASSERT, so a byte difference is reported and the caller still goes on
        // to check the loaded objects.
        EXPECT_EQ(ReadText(first), ReadText(second));
        return loaded;
    }

    // Filled by the constructor with the host classes and the test map's descriptor, and passed to
    // every save and load in the tests.
    ClassDirectory directory;
    // File(name) returns a path inside the folder, and path is the folder itself. The failed-save
    // test counts the entries there.
    TempFolder folder;
};

// Returns null for any map that is not a SceneTestMap, including a null map. Callers then fail
// through ASSERT_NE instead of dereferencing.
IParamBlock2* BlockOf(Texmap* map) {
    auto* m = dynamic_cast<SceneTestMap*>(map);
    return m ? m->pblock : nullptr;
}

// Every parameter of the block away from its default: constants, keys on floats, angles,
// integers, booleans and colours, tables with entries.
void SetEveryParameter(IParamBlock2* pb, int entries) {
    // Two keys, at 0 and 4800, so the loaded curve can be checked at both ends rather than as one
    // constant.
    pb->SetKey(pb_all_gamma, 0, 1.5f);
    pb->SetKey(pb_all_gamma, 4800, 0.1f);
    pb->SetValue(pb_all_hue, 0, -12.5f);
    pb->SetValue(pb_all_sat, 0, 250.0f);
    pb->SetValue(pb_rnd_gamma, 0, 0.3f);
    pb->SetValue(pb_rnd_hue, 0, 20.0f);
    pb->SetValue(pb_rnd_sat, 0, 33.3f);
    pb->SetValue(pb_occ_gamma, 0, 10.0f);
    pb->SetValue(pb_occ_hue, 0, 90.0f);
    pb->SetValue(pb_occ_sat, 0, 0.1f);
    pb->SetValue(pb_rnd_by, 0, 2);
    // Keys on an integer parameter; their times 0 and 960 are read back through GetKeyTime.
    pb->SetKey(pb_seed, 0, 7);
    pb->SetKey(pb_seed, 960, 99999);
    pb->SetValue(pb_blur, 0, 0.01f);
    pb->SetValue(pb_filtering, 0, 1);
    pb->SetKey(pb_sub_color, 0, Color(0.25f, 0.5f, 0.75f));
    pb->SetKey(pb_sub_color, 2400, Color(1.0f, 0.0f, 0.125f));
    // A boolean with keys, going from on at time 0 to off at 100.
    pb->SetKey(pb_use_color, 0, 1);
    pb->SetKey(pb_use_color, 100, 0);
    // The second key uses kQuarterTurn, which is written in degrees and must come back as the same
    // float.
    pb->SetKey(pb_rotate, 0, 0.1f);
    pb->SetKey(pb_rotate, 4800, kQuarterTurn);
    // Both tables are sized before the loop, so every index i written below already exists.
    pb->SetCount(pb_submap_on, entries);
    pb->SetCount(pb_probability, entries);
    for (int i = 0; i < entries; ++i) {
        // With entries = 4 this gives submap_on {1, 0, 1, 1} and probability {2, 39, 76, 113}.
        pb->SetValue(pb_submap_on, 0, i % 3 == 1 ? 0 : 1, i);
        pb->SetValue(pb_probability, 0, i * 37 + 2, i);
    }
}

// True when the parameter differs from its block default (keys count as different).
bool AwayFromDefault(IParamBlock2* pb, const ParamDef& def) {
    // A table counts as changed as soon as it has entries; its values are not compared.
    if (def.IsTab()) {
        return pb->Count(def.ID) > 0;
    }
    // Any key counts as a change, whatever value it holds.
    if (pb->NumKeys(def.ID) > 0) {
        return true;
    }
    switch (def.BaseType()) {
        case TYPE_INT:
        case TYPE_BOOL:
            return pb->GetInt(def.ID) != def.def.i;
        case TYPE_RGBA:
            return !(pb->GetColor(def.ID) == def.def.c);
        default:
            // Floats and every other remaining base type are compared with the default after
            // ToStored, so the comparison uses the same form that GetFloat returns.
            return pb->GetFloat(def.ID) != def.ToStored(def.def.f);
    }
}

// main points into the scene's graph so tests can reach its block; the struct itself never deletes
// it.
struct RichScene {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    SceneTestMap* main = new SceneTestMap();
};

// A material on a map with a bitmap, a shared solid map, an empty slot and a nested map; a map
// with 200 sub-maps; the shared map again as a root of its own; an empty root.
RichScene BuildRichScene() {
    RichScene s;
    // The z component 1e-7 checks that a tiny float is written without being rounded to zero.
    auto* shared = new SolidColorMap(AColor(0.1f, 0.2f, 0.3f, 0.4f), Point3(0.5f, -0.25f, 1e-7f));
    // The non-ASCII name checks that wide characters survive the file.
    shared->SetName(L"Shared \u00df");
    shared->SetGBufID(3);

    auto* bitmap = new BitmapTexture();
    bitmap->SetName(L"Stone");
    // The en dash and the spaces in the path check text that is not plain ASCII.
    bitmap->SetMapName(L"textures/Stein \u2013 grau.png");
    bitmap->SetFilterType(FILTER_SAT);
    StdUVGen* uv = bitmap->GetUVGen();
    uv->SetBlur(2.5f, 0);
    uv->SetWAng(0.7f, 0);
    uv->SetUScl(2.0f, 0);
    uv->SetVScl(3.0f, 0);
    uv->SetUOffs(0.125f, 0);
    uv->SetVOffs(-0.5f, 0);
    uv->SetMapChannel(3);

    auto* inner = new SceneTestMap();
    inner->SetName(L"Inner");
    // shared is reached from three places: main's slot 1, inner's slot 0 and the "Shared" root.
    // The loader must rebuild it as one object.
    inner->AddSubmaps({shared, new SolidColorMap(AColor(1.0f, 0.0f, 0.0f, 1.0f))});

    s.main->SetName(L"Main");
    s.main->SetGBufID(7);
    // Slot 2 is deliberately empty. The test later reads the slots by index 0 to 3 in this order.
    s.main->AddSubmaps({bitmap, shared, nullptr, inner});
    SetEveryParameter(s.main->pblock, 4);

    auto* big = new SceneTestMap();
    for (int i = 0; i < 200; ++i) {
        // i / 199 runs from 0 at i = 0 to 1 at i = 199, so the 200 colours are all different.
        const float v = static_cast<float>(i) / 199.0f;
        big->AddSubmaps({new SolidColorMap(AColor(v, 1.0f - v, v * v, 1.0f))});
    }
    // 200 table entries, one per sub-map, so the tables on big are as long as its sub-map list.
    SetEveryParameter(big->pblock, 200);

    auto* material = new SimpleMaterial();
    material->SetName(L"Floor");
    material->SetSubTexmap(0, s.main);

    s.scene->AddRoot(L"Floor", material);
    s.scene->AddRoot(L"Big", big);
    s.scene->AddRoot(L"Shared", shared);
    // A root with no object; the test expects it to load back by name with a null object.
    s.scene->AddRoot(L"Empty", nullptr);
    return s;
}

TEST_F(SceneFileTest, RichSceneSavesLoadsAndSavesToTheSameBytes) {
    RichScene original = BuildRichScene();
    ParamBlockDesc2* desc = original.main->pblock->GetDesc();
    // A parameter left at its default would reload equal even if the saver skipped it. This guard
    // makes sure the round trip really covers every parameter of main's block.
    for (int p = 0; p < desc->Count(); ++p) {
        ASSERT_TRUE(AwayFromDefault(original.main->pblock, desc->GetParamDefByIndex(p)))
            << "fixture leaves a parameter at its default: index " << p;
    }

    std::unique_ptr<Scene> loaded = RoundTrip(*original.scene);

    // Roots keep their insertion order, so index 3 is the "Empty" root added last.
    ASSERT_EQ(loaded->NumRoots(), 4);
    EXPECT_EQ(loaded->RootName(3), MSTR(L"Empty"));
    EXPECT_EQ(loaded->GetRoot(3), nullptr);
    auto* material = dynamic_cast<SimpleMaterial*>(loaded->FindRoot(L"Floor"));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetName(), MSTR(L"Floor"));
    auto* main = dynamic_cast<SceneTestMap*>(material->GetSubTexmap(0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetName(), MSTR(L"Main"));
    EXPECT_EQ(main->GetGBufID(), 7u);

    IParamBlock2* pb = main->pblock;
    ASSERT_EQ(pb->Count(pb_submaps), 4);
    auto* bitmap = dynamic_cast<BitmapTexture*>(pb->GetTexmap(pb_submaps, 0, 0));
    auto* shared = dynamic_cast<SolidColorMap*>(pb->GetTexmap(pb_submaps, 0, 1));
    auto* inner = dynamic_cast<SceneTestMap*>(pb->GetTexmap(pb_submaps, 0, 3));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(inner, nullptr);
    // The empty slot loads as null and keeps its place, which is why inner is still at index 3.
    EXPECT_EQ(pb->GetTexmap(pb_submaps, 0, 2), nullptr);
    // The shared map is one object, reached from three places.
    EXPECT_EQ(inner->pblock->GetTexmap(pb_submaps, 0, 0), shared);
    // Pointer equality, not value equality: the loader resolved all three references to a single
    // object.
    EXPECT_EQ(loaded->FindRoot(L"Shared"), shared);
    EXPECT_EQ(shared->GetName(), MSTR(L"Shared \u00df"));
    EXPECT_EQ(shared->GetGBufID(), 3u);
    EXPECT_EQ(shared->GetColor(), AColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(shared->GetPerturb(), Point3(0.5f, -0.25f, 1e-7f));

    EXPECT_STREQ(bitmap->GetMapName(), L"textures/Stein \u2013 grau.png");
    EXPECT_EQ(bitmap->GetFilterType(), FILTER_SAT);
    // Exact float comparisons are intended; the file is meant to reproduce floats bit for bit.
    EXPECT_EQ(bitmap->GetUVGen()->GetBlur(0), 2.5f);
    EXPECT_EQ(bitmap->GetUVGen()->GetWAng(0), 0.7f);
    EXPECT_EQ(bitmap->GetUVGen()->GetVOffs(0), -0.5f);
    EXPECT_EQ(bitmap->GetUVGen()->GetMapChannel(), 3);

    ASSERT_EQ(pb->NumKeys(pb_all_gamma), 2);
    EXPECT_EQ(pb->GetKeyTime(pb_all_gamma, 1), 4800);
    EXPECT_EQ(pb->GetFloat(pb_all_gamma, 0), 1.5f);
    EXPECT_EQ(pb->GetFloat(pb_all_gamma, 4800), 0.1f);
    ASSERT_EQ(pb->NumKeys(pb_rotate), 2);
    EXPECT_EQ(pb->GetFloat(pb_rotate, 4800), kQuarterTurn);
    ASSERT_EQ(pb->NumKeys(pb_seed), 2);
    EXPECT_EQ(pb->GetKeyTime(pb_seed, 1), 960);
    EXPECT_EQ(pb->GetInt(pb_seed, 960), 99999);
    EXPECT_EQ(pb->GetColor(pb_sub_color, 2400), Color(1.0f, 0.0f, 0.125f));
    EXPECT_EQ(pb->GetInt(pb_use_color, 0), 1);
    EXPECT_EQ(pb->GetInt(pb_use_color, 100), 0);
    // rnd_sat was set as a plain value, so the load must not have turned it into a key.
    EXPECT_EQ(pb->NumKeys(pb_rnd_sat), 0);
    EXPECT_EQ(pb->GetFloat(pb_rnd_sat), 33.3f);
    EXPECT_EQ(pb->GetInt(pb_rnd_by), 2);
    EXPECT_EQ(pb->GetFloat(pb_blur), 0.01f);

    auto* big = dynamic_cast<SceneTestMap*>(loaded->FindRoot(L"Big"));
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->pblock->Count(pb_submaps), 200);
    ASSERT_EQ(big->pblock->Count(pb_submap_on), 200);
    ASSERT_EQ(big->pblock->Count(pb_probability), 200);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(big->pblock->GetInt(pb_submap_on, 0, i), i % 3 == 1 ? 0 : 1) << i;
        EXPECT_EQ(big->pblock->GetInt(pb_probability, 0, i), i * 37 + 2) << i;
        auto* sub = dynamic_cast<SolidColorMap*>(big->pblock->GetTexmap(pb_submaps, 0, i));
        ASSERT_NE(sub, nullptr);
        // The expected value is computed with the same division used when building the scene, so
        // an exact match is required.
        EXPECT_EQ(sub->GetColor().r, static_cast<float>(i) / 199.0f);
    }
}

TEST_F(SceneFileTest, LoadedMapsAreFullMembersOfTheReferenceGraph) {
    RichScene original = BuildRichScene();
    std::unique_ptr<Scene> loaded = RoundTrip(*original.scene);
    auto* shared = loaded->FindRoot(L"Shared");
    ASSERT_NE(shared, nullptr);
    // Main's block, Inner's block and the scene refer to it.
    EXPECT_EQ(shared->GetDependents().size(), 3u);
    // Dropping the scene deletes every loaded map.
    const int before = SceneTestMap::Live();
    loaded.reset();
    EXPECT_EQ(SceneTestMap::Live(), before - 3);
}

TEST_F(SceneFileTest, FloatsAndAnglesReadBackBitForBit) {
    // Values where writing a short decimal or converting between degrees and radians could lose
    // bits: signed zero, subnormal and extreme magnitudes, neighbours of exact values, the
    // infinities and NaN.
    const float values[] = {0.1f,
                            0.2f,
                            1.0f / 3.0f,
                            -0.0f,
                            1e-45f,
                            1.17549435e-38f,
                            std::numeric_limits<float>::max(),
                            std::nextafter(1.0f, 2.0f),
                            16777217.0f,
                            3.14159274f,
                            -2.5e-8f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float v : values) {
        SCOPED_TRACE(v);
        Scene scene;
        auto* map = new SceneTestMap();
        map->pblock->SetValue(pb_all_gamma, 0, v);
        // rotate goes through the degree conversion on save and back on load, and must still
        // return the original bits.
        map->pblock->SetValue(pb_rotate, 0, v);
        map->pblock->SetValue(pb_sub_color, 0, Color(v, v, v));
        scene.AddRoot(L"m", map);
        std::unique_ptr<Scene> loaded = RoundTrip(scene);
        IParamBlock2* pb = BlockOf(dynamic_cast<Texmap*>(loaded->GetRoot(0)));
        ASSERT_NE(pb, nullptr);
        for (float got :
             {pb->GetFloat(pb_all_gamma), pb->GetFloat(pb_rotate), pb->GetColor(pb_sub_color).g}) {
            // memcmp compares bits, so -0.0 against 0.0 and NaN, which never compares equal with
            // ==, are checked as well.
            EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << got;
        }
    }
}

TEST_F(SceneFileTest, FilesShowShortDecimalsAndAnglesInDegrees) {
    Scene scene;
    auto* map = new SceneTestMap();
    map->pblock->SetValue(pb_rnd_gamma, 0, 0.2f);
    map->pblock->SetValue(pb_rotate, 0, kQuarterTurn);
    map->pblock->SetValue(pb_use_color, 0, 1);
    scene.AddRoot(L"m", map);
    const std::string path = folder.File("short.json");
    SaveScene(path, scene, directory);
    const std::string text = ReadText(path);
    // 0.2 must appear as the short decimal, not as the float's full expansion.
    EXPECT_NE(text.find("\"rnd_gamma\": 0.2,"), std::string::npos);
    // The newline right after 45.0 means rotate ends its line with no comma following.
    EXPECT_NE(text.find("\"rotate\": 45.0\n"), std::string::npos);
    // Integers of a boolean parameter are written as JSON true and false.
    EXPECT_NE(text.find("\"use_color\": true,"), std::string::npos);
    EXPECT_NE(text.find("\"format\": \"kaleidra-scene\""), std::string::npos);
}

// A load is no user edit: in animate mode it must not turn loaded values into keys.
TEST_F(SceneFileTest, LoadingInAnimateModeSetsNoKeys) {
    RichScene original = BuildRichScene();
    // Animate mode is on for the whole round trip, covering both the save and the load.
    AnimateOn();
    std::unique_ptr<Scene> loaded = RoundTrip(*original.scene);
    AnimateOff();
    auto* big = dynamic_cast<SceneTestMap*>(loaded->FindRoot(L"Big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->pblock->NumKeys(pb_rnd_sat), 0);
    // Exactly the two keys from the file, with none added by the load.
    EXPECT_EQ(big->pblock->NumKeys(pb_all_gamma), 2);
}

// A block parameter the file leaves out keeps the value the class's Create gave it.
TEST_F(SceneFileTest, ParametersMissingFromTheFileKeepTheirCreatedValues) {
    const std::string path = folder.File("partial.json");
    // The root refers to the object by its id 5, and the block holds only seed.
    WriteText(path, R"({"format": "kaleidra-scene", "version": 1,
        "roots": [{"name": "m", "object": 5}],
        "objects": [{"id": 5,
                     "class": {"superClassID": "0x00000C10",
                               "classID": ["0x5C0F0001", "0x5C0F0002"]},
                     "refs": ["params"], "blocks": {"params": {"seed": 4711}}}]})");
    std::unique_ptr<Scene> loaded = LoadScene(path, directory);
    IParamBlock2* pb = BlockOf(dynamic_cast<Texmap*>(loaded->FindRoot(L"m")));
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->GetInt(pb_seed), 4711);
    // Neither value is in the file, so both must be the ones the map had when it was created.
    EXPECT_EQ(pb->GetFloat(pb_rnd_gamma), 0.2f);
    EXPECT_EQ(pb->GetFloat(pb_all_sat), 100.0f);
}

// Values outside their parameter's range load as saved (the block never clamps on load), and
// each earns one warning naming its place and the range; values inside earn none. NaN lies
// inside no range.
TEST_F(SceneFileTest, ValuesOutsideTheirRangeLoadUnchangedWithAWarningEach) {
    const std::string path = folder.File("ranges.json");
    WriteText(path, R"({"format": "kaleidra-scene", "version": 1,
        "roots": [{"name": "m", "object": 5}],
        "objects": [{"id": 5,
                     "class": {"superClassID": "0x00000C10",
                               "classID": ["0x5C0F0001", "0x5C0F0002"]},
                     "refs": ["params"], "blocks": {"params": {
                         "all_gamma": 100, "rnd_by": 9, "seed": {"keys": [[0, 7], [160, 0]]},
                         "filtering": -1, "blur": 0.001, "rotate": 400,
                         "rnd_hue": "nan", "rnd_sat": "-inf",
                         "submaps": [null, null, null], "probability": [-3, 1, 2000000000]}}}]})");
    std::unique_ptr<Scene> loaded = LoadScene(path, directory);
    IParamBlock2* pb = BlockOf(dynamic_cast<Texmap*>(loaded->FindRoot(L"m")));
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->GetInt(pb_rnd_by), 9);
    EXPECT_EQ(pb->GetInt(pb_seed, 160), 0);
    EXPECT_EQ(pb->GetInt(pb_filtering), -1);
    EXPECT_EQ(pb->GetFloat(pb_blur), 0.001f);
    EXPECT_EQ(pb->GetInt(pb_probability, 0, 0), -3);
    // The warning path uses the object's position in the objects array (0), not its id 5, followed
    // by the block name.
    const std::string at = path + ": objects[0].blocks.params.";
    // The warnings follow the order of the keys in the file. Key values name their place as
    // keys[i][1].
    EXPECT_EQ(loaded->LoadWarnings(),
              (std::vector<std::string>{
                  at + "rnd_by: 9 is outside the range 0 to 2 (loaded unchanged)",
                  at + "seed.keys[1][1]: 0 is outside the range 1 to 99999 (loaded unchanged)",
                  at + "filtering: -1 is outside the range 0 to 2 (loaded unchanged)",
                  at + "blur: 0.001 is outside the range 0.01 to 100 (loaded unchanged)",
                  at + "rotate: 400 is outside the range 0 to 360 (loaded unchanged)",
                  at + "rnd_hue: \"nan\" is outside the range 0 to 360 (loaded unchanged)",
                  at + "rnd_sat: \"-inf\" is outside the range 0 to 10000 (loaded unchanged)"}));
    // NaN is checked with isnan because an equality test with NaN always fails.
    EXPECT_TRUE(std::isnan(pb->GetFloat(pb_rnd_hue)));
}

// Objects that no root reaches are not kept.
TEST_F(SceneFileTest, ObjectsNoRootReachesAreDeletedAfterLoading) {
    const std::string path = folder.File("orphan.json");
    WriteText(path, R"({"format": "kaleidra-scene", "version": 1, "roots": [],
        "objects": [{"id": 1, "class": {"superClassID": "0x00000C10",
                                        "classID": ["0x5C0F0001", "0x5C0F0002"]}}]})");
    // Taken before loading, so an unreachable object that survived the load would show as one
    // extra.
    const int before = SceneTestMap::Live();
    std::unique_ptr<Scene> loaded = LoadScene(path, directory);
    EXPECT_EQ(loaded->NumRoots(), 0);
    EXPECT_EQ(SceneTestMap::Live(), before);
}

TEST_F(SceneFileTest, AFailedSaveLeavesTheExistingFileUntouched) {
    const std::string path = folder.File("scene.json");
    WriteText(path, "previous contents");
    Scene scene;
    scene.AddRoot(L"m", new SolidColorMap());
    ClassDirectory empty;
    try {
        // The empty directory lists no class, so the save must throw on the first object it meets.
        SaveScene(path, scene, empty);
        FAIL() << "saved a class the directory does not list";
    } catch (const SceneError& e) {
        // The message gives the path, the object's index, the class name and its ids.
        EXPECT_EQ(std::string(e.what()),
                  path +
                      ": objects[0]: class \"Solid Color\" (super class 0x00000C10, class "
                      "0x005C0100 0x00000000) is not in the class directory");
    }
    // The earlier contents must survive the failed save.
    EXPECT_EQ(ReadText(path), "previous contents");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        (void)entry;
        ++files;
    }
    // Only scene.json, so no temporary file was left in the folder.
    EXPECT_EQ(files, 1);

    const std::string missingFolder = folder.File("no/such/folder/scene.json");
    // The parent folders do not exist; the save throws and creates no file.
    EXPECT_THROW(SaveScene(missingFolder, scene, directory), SceneError);
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

TEST_F(SceneFileTest, SavingReplacesAnExistingFile) {
    const std::string path = folder.File("scene.json");
    WriteText(path, "previous contents");
    Scene scene;
    scene.AddRoot(L"m", new SolidColorMap());
    SaveScene(path, scene, directory);
    // Loading back gives one root, not the old text, so the existing file was replaced.
    EXPECT_EQ(LoadScene(path, directory)->NumRoots(), 1);
}

}  // namespace
