// UV Jitter maps made by the loaded KaleidraUVJitter.dlt, driven through the host's operations:
// the texture slot in the block, the reference that accepts only the map's own block, Reset,
// Clone, undo and redo, a scene saved and loaded again, and the block by name from scripts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hold.h"
#include "host/classes/ClassDirectory.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "host/scripting/SceneScripting.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/scene_test_files.h"
#include "tests/support/script_test_support.h"
#include "uvjitter/UVJitterParamIDs.h"

namespace {

constexpr TimeValue kLastFrame = 1600;

class UVJitterMapTest : public LoadedUVJitterTest {
protected:
    void SetUp() override { theHold.ClearUndoStack(); }
    void TearDown() override { theHold.ClearUndoStack(); }
};

// Every parameter away from its default, offset_u animated with keys at 0 and kLastFrame.
void SetEveryParameter(IParamBlock2* b, Texmap* texture) {
    b->SetValue(jp_texture, 0, texture);
    b->SetValue(jp_key_by, 0, 2);
    b->SetValue(jp_seed, 0, 4242);
    b->SetValue(jp_channel, 0, 7);
    b->SetKey(jp_offset_u, 0, 0.2f);
    b->SetKey(jp_offset_u, kLastFrame, 0.8f);
    b->SetValue(jp_offset_v, 0, 0.5f);
    b->SetValue(jp_rotate, 0, 45.0f);
    b->SetValue(jp_rotate_steps, 0, 1);
    b->SetValue(jp_scale_min, 0, 2.0f);  // above scale_max: allowed, evaluation orders them
    b->SetValue(jp_scale_max, 0, 0.5f);
    b->SetValue(jp_flip_u, 0, 0.3f);
    b->SetValue(jp_flip_v, 0, 0.6f);
    b->SetValue(jp_blend, 0, 1);
    b->SetValue(jp_blend_width, 0, 0.4f);
}

// The values SetEveryParameter gave, except the texture.
void ExpectEveryParameter(IParamBlock2* b) {
    EXPECT_EQ(b->GetInt(jp_key_by), 2);
    EXPECT_EQ(b->GetInt(jp_seed), 4242);
    EXPECT_EQ(b->GetInt(jp_channel), 7);
    EXPECT_EQ(b->NumKeys(jp_offset_u), 2);
    EXPECT_EQ(b->GetKeyTime(jp_offset_u, 1), kLastFrame);
    EXPECT_EQ(b->GetFloat(jp_offset_u, 0), 0.2f);
    EXPECT_EQ(b->GetFloat(jp_offset_u, kLastFrame), 0.8f);
    EXPECT_EQ(b->GetFloat(jp_offset_v), 0.5f);
    EXPECT_EQ(b->GetFloat(jp_rotate), 45.0f);
    EXPECT_EQ(b->GetInt(jp_rotate_steps), 1);
    EXPECT_EQ(b->GetFloat(jp_scale_min), 2.0f);
    EXPECT_EQ(b->GetFloat(jp_scale_max), 0.5f);
    EXPECT_EQ(b->GetFloat(jp_flip_u), 0.3f);
    EXPECT_EQ(b->GetFloat(jp_flip_v), 0.6f);
    EXPECT_EQ(b->GetInt(jp_blend), 1);
    EXPECT_EQ(b->GetFloat(jp_blend_width), 0.4f);
}

// The defaults of a new or reset map.
void ExpectDefaults(IParamBlock2* b) {
    EXPECT_EQ(b->GetTexmap(jp_texture), nullptr);
    EXPECT_EQ(b->GetInt(jp_key_by), 3);
    EXPECT_EQ(b->GetInt(jp_seed), 12345);
    EXPECT_EQ(b->GetInt(jp_channel), 1);
    EXPECT_EQ(b->NumKeys(jp_offset_u), 0);
    EXPECT_EQ(b->GetFloat(jp_offset_u), 1.0f);
    EXPECT_EQ(b->GetFloat(jp_offset_v), 1.0f);
    EXPECT_EQ(b->GetFloat(jp_rotate), 0.0f);
    EXPECT_EQ(b->GetInt(jp_rotate_steps), 0);
    EXPECT_EQ(b->GetFloat(jp_scale_min), 1.0f);
    EXPECT_EQ(b->GetFloat(jp_scale_max), 1.0f);
    EXPECT_EQ(b->GetFloat(jp_flip_u), 0.0f);
    EXPECT_EQ(b->GetFloat(jp_flip_v), 0.0f);
    EXPECT_EQ(b->GetInt(jp_blend), 0);
    EXPECT_EQ(b->GetFloat(jp_blend_width), 0.25f);
}

AColor ColorOf(Texmap* map) {
    auto* solid = dynamic_cast<SolidColorMap*>(map);
    return solid ? solid->GetColor() : AColor(-1.0f, -1.0f, -1.0f, -1.0f);
}

}  // namespace

TEST_F(UVJitterMapTest, ANewMapHoldsOnlyItsBlockWithTheDefaults) {
    MapHandle map(NewMap());
    ASSERT_NE(map.Block(), nullptr);
    EXPECT_EQ(map->NumRefs(), 1);
    EXPECT_EQ(map->GetReference(0), map.Block());
    EXPECT_EQ(map->NumParamBlocks(), 1);
    EXPECT_EQ(map->GetParamBlockByID(0), map.Block());
    EXPECT_EQ(map->GetParamBlockByID(1), nullptr);
    EXPECT_EQ(map->NumSubs(), 1);
    EXPECT_EQ(map->SubAnim(0), map.Block());
    EXPECT_EQ(map->NumSubTexmaps(), 1);
    EXPECT_EQ(map->SuperClassID(), TEXMAP_CLASS_ID);
    EXPECT_TRUE(map->ClassID() == MapClass()->ClassID());
    ExpectDefaults(map.Block());
    // Nothing to show in the viewport: the map leaves the texture display to its texture.
    EXPECT_EQ(map->SupportTexDisplay(), FALSE);
}

// The "Texture" slot is the block's texture parameter: a map set through either is seen
// through both, and only slot 0 exists.
TEST_F(UVJitterMapTest, TheTextureSlotIsTheBlocksTextureParameter) {
    MapHandle map(NewMap());
    auto* first = new SolidColorMap(AColor(0.1f, 0.2f, 0.3f, 1.0f));
    map->SetSubTexmap(0, first);
    EXPECT_EQ(map.Block()->GetTexmap(jp_texture), first);
    auto* second = new SolidColorMap(AColor(0.4f, 0.5f, 0.6f, 1.0f));
    map.Block()->SetValue(jp_texture, 0, second);
    EXPECT_EQ(map->GetSubTexmap(0), second);
    map->SetSubTexmap(1, first);  // no such slot: nothing changes
    EXPECT_EQ(map->GetSubTexmap(0), second);
    EXPECT_EQ(map->GetSubTexmap(1), nullptr);
    EXPECT_EQ(map->GetSubTexmap(-1), nullptr);
    EXPECT_EQ(map->GetSubTexmapSlotName(0, false), MSTR(L"Texture"));
    EXPECT_EQ(map->GetSubTexmapSlotName(1, true), MSTR());
    map->SetSubTexmap(0, nullptr);
    EXPECT_EQ(map->GetSubTexmap(0), nullptr);
}

// Reference 0 takes only a block of the map's own description; another map's block or a map
// leaves it as it was.
TEST_F(UVJitterMapTest, TheBlockSlotRefusesTargetsOfAnotherKind) {
    MapHandle map(NewMap());
    MapHandle other(NewMap());
    IParamBlock2* own = map.Block();
    auto* solid = new SolidColorMap();
    map->ReplaceReference(0, solid);
    EXPECT_EQ(map->GetReference(0), own);
    EXPECT_FALSE(solid->HasDependents());
    solid->DeleteThis();

    // Another UV Jitter's block is of the same description: accepted, the old block dropped.
    IParamBlock2* theirs = other.Block();
    map->ReplaceReference(0, theirs);
    EXPECT_EQ(map.Block(), theirs);
    map->ReplaceReference(0, nullptr);
    EXPECT_EQ(map.Block(), nullptr);
    // Without a block the map answers empty.
    EXPECT_EQ(map->GetSubTexmap(0), nullptr);
    map->SetSubTexmap(0, nullptr);
    Interval valid = FOREVER;
    map->Update(0, valid);
    map->Reset();
}

TEST_F(UVJitterMapTest, ResetRestoresEveryDefaultAndUndoesAsOneStep) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    theHold.Begin();
    SetEveryParameter(block, new SolidColorMap(AColor(0.9f, 0.1f, 0.1f, 1.0f)));
    theHold.Accept(_M("Edit"));
    theHold.Begin();
    map->Reset();
    theHold.Accept(_M("Reset"));
    ExpectDefaults(block);

    ASSERT_TRUE(theHold.Undo());
    ExpectEveryParameter(block);
    EXPECT_EQ(ColorOf(block->GetTexmap(jp_texture)), AColor(0.9f, 0.1f, 0.1f, 1.0f));
    ASSERT_TRUE(theHold.Undo());
    ExpectDefaults(block);
    ASSERT_TRUE(theHold.Redo());
    ExpectEveryParameter(block);
    EXPECT_EQ(ColorOf(block->GetTexmap(jp_texture)), AColor(0.9f, 0.1f, 0.1f, 1.0f));
}

// The clone has its own block with every value, animation keys included, and its own copy of
// the texture; the source keeps its own.
TEST_F(UVJitterMapTest, CloneCopiesEveryParameterAndTheTextureAndSharesNothing) {
    MapHandle map(NewMap());
    auto* texture = new SolidColorMap(AColor(0.2f, 0.7f, 0.4f, 1.0f));
    SetEveryParameter(map.Block(), texture);
    map->SetName(_M("Tiles"));
    map->gbufID = 5;

    RemapDir& remap = NewRemapDir();
    MapHandle clone(static_cast<Texmap*>(map->Clone(remap)));
    remap.DeleteThis();
    ASSERT_NE(clone.map, nullptr);
    EXPECT_TRUE(clone->ClassID() == map->ClassID());
    EXPECT_EQ(clone->GetName(), MSTR(_M("Tiles")));
    EXPECT_EQ(clone->gbufID, 5u);
    ASSERT_NE(clone.Block(), nullptr);
    EXPECT_NE(clone.Block(), map.Block());
    ExpectEveryParameter(clone.Block());
    Texmap* cloned = clone->GetSubTexmap(0);
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, texture);
    EXPECT_EQ(ColorOf(cloned), AColor(0.2f, 0.7f, 0.4f, 1.0f));

    // Edits of the clone stay in the clone.
    clone.Block()->SetValue(jp_seed, 0, 7);
    clone->SetSubTexmap(0, nullptr);
    EXPECT_EQ(map.Block()->GetInt(jp_seed), 4242);
    EXPECT_EQ(map->GetSubTexmap(0), texture);
}

// A scene holding a material whose map is a UV Jitter, saved, loaded and saved again: the two
// files are the same, and the loaded map has every value, its keys and its texture.
TEST_F(UVJitterMapTest, SceneRoundTripKeepsEveryParameterAndTheTexture) {
    ClassDirectory directory;
    RegisterHostClasses(directory);
    for (ClassDesc* cd : plugin->Classes()) {
        directory.Register(cd);
    }
    TempFolder folder;
    {
        Scene scene;
        auto* material = new SimpleMaterial();
        Texmap* map = NewMap();
        SetEveryParameter(map->GetParamBlock(0), new SolidColorMap(AColor(0.3f, 0.6f, 0.9f, 1.0f)));
        map->SetName(_M("Jittered tiles"));
        material->SetSubTexmap(0, map);
        ASSERT_TRUE(scene.AddRoot(_M("Floor"), material));
        SaveScene(folder.File("first.json"), scene, directory);
    }
    std::unique_ptr<Scene> loaded = LoadScene(folder.File("first.json"), directory);
    SaveScene(folder.File("second.json"), *loaded, directory);
    EXPECT_EQ(ReadText(folder.File("first.json")), ReadText(folder.File("second.json")));
    EXPECT_NE(ReadText(folder.File("first.json")).find("\"0xF1ED2B76\""), std::string::npos);

    auto* material = dynamic_cast<SimpleMaterial*>(loaded->FindRoot(L"Floor"));
    ASSERT_NE(material, nullptr);
    Texmap* map = material->GetSubTexmap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->ClassID() == MapClass()->ClassID());
    EXPECT_EQ(map->GetName(), MSTR(L"Jittered tiles"));
    ASSERT_NE(map->GetParamBlock(0), nullptr);
    ExpectEveryParameter(map->GetParamBlock(0));
    EXPECT_EQ(ColorOf(map->GetSubTexmap(0)), AColor(0.3f, 0.6f, 0.9f, 1.0f));
}

// Scripts make the map by its internal name and read and write the block by parameter name.
TEST_F(UVJitterMapTest, ScriptsSeeTheBlockByName) {
    ClassDirectory directory;
    RegisterHostClasses(directory);
    for (ClassDesc* cd : plugin->Classes()) {
        directory.Register(cd);
    }
    Scene scene;
    init_MAXScript();
    install_scene_script_globals(scene, directory);
    const ScriptRun defaults = run_script(
        L"m = KaleidraUVJitter()\n"
        L"#(m.texture, m.key_by, m.seed, m.channel, m.offset_u, m.offset_v, m.rotate, "
        L"m.rotate_steps, m.scale_min, m.scale_max, m.flip_u, m.flip_v, m.blend, "
        L"m.blend_width)");
    EXPECT_EQ(defaults.error, L"");
    EXPECT_EQ(defaults.result,
              L"#(undefined, 3, 12345, 1, 1.0, 1.0, 0.0, 0, 1.0, 1.0, 0.0, 0.0, 0, 0.25)");

    const ScriptRun edited = run_script(
        L"m = KaleidraUVJitter()\n"
        L"m.key_by = 1; m.seed = 99; m.channel = 3; m.rotate = 90.0; m.blend = 1\n"
        L"m.scale_min = 4.0; m.flip_v = 0.5\n"
        L"#(m.key_by, m.seed, m.channel, m.rotate, m.blend, m.scale_min, m.flip_v)");
    EXPECT_EQ(edited.error, L"");
    EXPECT_EQ(edited.result, L"#(1, 99, 3, 90.0, 1, 4.0, 0.5)");
}

// Evaluation goes through the texture the last update found: a uniform texture comes back
// unchanged wherever it is placed, EvalMono is its intensity, and an empty slot is opaque black.
TEST_F(UVJitterMapTest, EvaluatesTheTextureTheUpdateFound) {
    MapHandle map(NewMap());
    map.Block()->SetValue(jp_rotate, 0, 90.0f);
    map.Block()->SetValue(jp_flip_u, 0, 0.5f);
    map->SetSubTexmap(0, new SolidColorMap(AColor(0.2f, 0.4f, 0.9f, 1.0f)));
    Interval valid = FOREVER;
    map->Update(0, valid);
    SimpleShadeContext sc;
    for (float u : {0.25f, 3.5f, -7.75f}) {
        sc.NewSample();
        sc.SetUVW(1, Point3(u, 0.5f * u, 0.0f));
        const AColor c = map->EvalColor(sc);
        EXPECT_EQ(c, AColor(0.2f, 0.4f, 0.9f, 1.0f)) << u;
        sc.NewSample();
        EXPECT_EQ(map->EvalMono(sc), ((0.4f + 0.2f) + 0.9f) / 3.0f);
    }
    map->SetSubTexmap(0, nullptr);
    map->Update(0, valid);
    sc.NewSample();
    EXPECT_EQ(map->EvalColor(sc), AColor(0.0f, 0.0f, 0.0f, 1.0f));
}
