// MultiMap through the host's own operations, on maps made by the loaded plug-in.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "hold.h"
#include "host/classes/BitmapTexture.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/SimpleTexHandleMaker.h"
#include "host/classes/SolidColorMap.h"
#include "map/MultiMapParamIDs.h"
#include "maxapi.h"
#include "tests/support/LoadedPluginFixture.h"

namespace {

// A sub-map that counts its updates: a rebuild of the map updates every sub-map.
class CountingSubMap : public SolidColorMap {
public:
    using SolidColorMap::SolidColorMap;
    void Update(TimeValue, Interval&) override { ++updates; }
    int updates = 0;
};

void Append(IParamBlock2* block, Texmap* sub) {
    block->Append(pb_submaps, 1, &sub);
}

}  // namespace

class MultiMapTest : public LoadedPluginTest {};

// A new map has exactly one reference and one sub-animatable, and both are the parameter block. It
// has no sub-textures until the list is filled, and asking for a sub-animatable past the last
// index gives null.
TEST_F(MultiMapTest, ANewMapHasOneBlockAndItsResetValues) {
    MapHandle map(NewMap());
    ASSERT_NE(map.map, nullptr);
    IParamBlock2* block = map.Block();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(map->NumRefs(), 1);
    EXPECT_EQ(map->GetReference(0), block);
    EXPECT_EQ(map->NumSubs(), 1);
    EXPECT_EQ(map->SubAnim(0), block);
    EXPECT_EQ(map->SubAnim(1), nullptr);
    EXPECT_EQ(map->SubAnimName(0, false), MSTR(_M("Parameters")));
    EXPECT_EQ(map->SubNumToRefNum(0), 0);
    EXPECT_EQ(map->NumSubTexmaps(), 0);
    EXPECT_EQ(map->NumParamBlocks(), 1);
    EXPECT_EQ(map->SuperClassID(), TEXMAP_CLASS_ID);
    EXPECT_TRUE(map->ClassID() == Class_ID(0x55C6D763, 0xC637BB2E));
    MSTR name;
    map->GetClassName(name, true);
    EXPECT_EQ(name, MSTR(_M("Kaleidra")));
    map->GetClassName(name, false);
    EXPECT_EQ(name, MSTR(_M("Kaleidra")));
    EXPECT_TRUE(map->SupportTexDisplay());
    EXPECT_EQ(map->LocalRequirements(0), 0u);
    EXPECT_EQ(map->SetDlgThing(nullptr), FALSE);

    // Reset values, not the block's defaults, for the three random spreads.
    EXPECT_EQ(block->GetFloat(pb_rnd_gamma), 0.0f);
    EXPECT_EQ(block->GetFloat(pb_rnd_hue), 0.0f);
    EXPECT_EQ(block->GetFloat(pb_rnd_sat), 0.0f);
    // The block declares 0.2 as the default for the gamma spread, yet the live value above is 0.
    // Building the map therefore runs a reset that overwrites the declared defaults.
    EXPECT_EQ(Params()->GetParamDef(pb_rnd_gamma).def.f, 0.2f);
    EXPECT_EQ(block->GetInt(pb_seed), 12345);
    EXPECT_EQ(block->GetFloat(pb_all_gamma), 1.0f);
    EXPECT_EQ(block->GetFloat(pb_all_sat), 100.0f);
    EXPECT_EQ(block->GetFloat(pb_occ_hue), 50.0f);
    EXPECT_EQ(block->GetColor(pb_sub_color), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(block->GetInt(pb_use_color), 0);
    EXPECT_EQ(block->GetFloat(pb_rotate), 0.0f);

    // The scripting interface is the map itself.
    EXPECT_NE(map->GetInterface(Interface_ID(0x2D5D2030, 0x45C54488)), nullptr);
    // An unrelated interface ID gives null, so GetInterface does not answer every request with the
    // map.
    EXPECT_EQ(map->GetInterface(Interface_ID(1, 2)), nullptr);
}

// GetParamBlockByID finds the block only under ID 0, while GetParamBlock returns the same single
// block even for index 5.
TEST_F(MultiMapTest, BlockLookupsAndLoadingFlag) {
    MapHandle map(NewMap());
    // Create(TRUE) asks for a map built for loading. The checks below show it still gets its one
    // block and its reset values.
    MapHandle loaded(static_cast<Texmap*>(MapClass()->Create(TRUE)));
    EXPECT_EQ(map->GetParamBlockByID(0), map.Block());
    EXPECT_EQ(map->GetParamBlockByID(1), nullptr);
    EXPECT_EQ(map->GetParamBlock(5), map.Block());
    // A map created for loading is built and reset like any other.
    EXPECT_EQ(loaded.Block()->GetFloat(pb_rnd_hue), 0.0f);
    EXPECT_EQ(loaded->NumRefs(), 1);
}

// A slot's name is the sub-map's own name. An index outside 0 to count-1 gives an empty name
// rather than failing.
TEST_F(MultiMapTest, SubTextureSlots) {
    MapHandle map(NewMap());
    auto* a = new SolidColorMap();
    auto* b = new SolidColorMap();
    auto* c = new SolidColorMap();
    a->SetName(_M("Oak"));
    b->SetName(_M("Ash"));
    Append(map.Block(), a);
    Append(map.Block(), b);
    Append(map.Block(), c);
    EXPECT_EQ(map->NumSubTexmaps(), 3);
    EXPECT_EQ(map->GetSubTexmapSlotName(0, true), MSTR(_M("Oak")));
    EXPECT_EQ(map->GetSubTexmapSlotName(3, true), MSTR());
    EXPECT_EQ(map->GetSubTexmapSlotName(-1, true), MSTR());

    auto* m = new SolidColorMap();
    // SetSubTexmap replaces an entry in place. Index 3 on a three-entry list changes neither the
    // count nor any entry.
    map->SetSubTexmap(1, m);
    EXPECT_EQ(map->GetSubTexmap(0), a);
    EXPECT_EQ(map->GetSubTexmap(1), m);
    map->SetSubTexmap(3, b);  // beyond the list: nothing
    EXPECT_EQ(map->NumSubTexmaps(), 3);
    EXPECT_EQ(map->GetSubTexmap(2), c);
    map->SetSubTexmap(2, nullptr);
    EXPECT_EQ(map->GetSubTexmapSlotName(2, true), MSTR());  // an empty slot has no name
}

// One parameter change does three things traced here. It queues a UI entry for that parameter,
// drops the cached viewport handle and empties the validity. Because of the last, the next handle
// request runs a rebuild that updates the sub-maps.
TEST_F(MultiMapTest, ChangeMessageInvalidatesRedrawsAndDropsTheViewportHandle) {
    MapHandle map(NewMap());
    auto* sub = new CountingSubMap();
    Append(map.Block(), sub);
    Interval valid = FOREVER;
    map->Update(0, valid);
    const int updatesBefore = sub->updates;
    SimpleTexHandleMaker maker(4);
    map->GetActiveTexHandle(0, maker);
    ASSERT_EQ(maker.HandlesMade(), 1);

    // The list is cleared first, so the entry read from its back can only come from the SetValue
    // below.
    Params()->ClearUIInvalidations();
    map.Block()->SetValue(pb_blur, 0, 2.0f);
    const auto& redrawn = Params()->GetUIInvalidations();
    ASSERT_FALSE(redrawn.empty());
    EXPECT_EQ(redrawn.back().id, pb_blur);
    // A tab index of -1 marks the whole parameter rather than one element of a list.
    EXPECT_EQ(redrawn.back().tabIndex, -1);

    map->GetActiveTexHandle(0, maker);  // the handle was dropped: drawn again
    EXPECT_EQ(maker.HandlesMade(), 2);
    EXPECT_GT(sub->updates, updatesBefore);  // the validity was emptied: a rebuild ran
}

TEST_F(MultiMapTest, AppendsResizeTheListsAtOnceAndLeaveTheRebuildToTheNextUpdate) {
    MapHandle map(NewMap());
    std::vector<CountingSubMap*> subs;
    // Each append is checked at once. Both parallel lists already hold i+1 entries, and the new
    // entry is on with weight 1, before any Update has run.
    for (int i = 0; i < 200; ++i) {
        subs.push_back(new CountingSubMap());
        Append(map.Block(), subs.back());
        // What scripts and the window read right after the edit already follows.
        ASSERT_EQ(map.Block()->Count(pb_submap_on), i + 1);
        ASSERT_EQ(map.Block()->Count(pb_probability), i + 1);
        ASSERT_EQ(map.Block()->GetInt(pb_submap_on, 0, i), 1);
        ASSERT_EQ(map.Block()->GetInt(pb_probability, 0, i), 1);
    }
    // No append rebuilt: a rebuild updates every sub-map, so n appends would cost n rebuilds.
    int updates = 0;
    for (CountingSubMap* sub : subs) {
        updates += sub->updates;
    }
    EXPECT_EQ(updates, 0);

    // The next update rebuilds once.
    Interval valid = FOREVER;
    // One Update after all 200 appends rebuilds once, so each sub-map counts exactly one update.
    map->Update(0, valid);
    int updatedOnce = 0;
    for (CountingSubMap* sub : subs) {
        updatedOnce += sub->updates == 1 ? 1 : 0;
    }
    EXPECT_EQ(updatedOnce, 200);

    // Removing entries shortens the lists at once too; a structure change of the weights list
    // alone rebuilds nothing.
    map.Block()->Delete(pb_submaps, 0, 50);
    EXPECT_EQ(map.Block()->Count(pb_submap_on), 150);
    EXPECT_EQ(map.Block()->Count(pb_probability), 150);
    // This grows only the weights list, to 400. The last sub-map still counts one update, so no
    // rebuild ran for that structure change.
    map.Block()->SetCount(pb_probability, 400);
    EXPECT_EQ(subs.back()->updates, 1);
}

// Four updates run at times 0, 0, 160 and 4800. Nothing is animated, so each keeps FOREVER
// validity, and the counter shows that only the first one rebuilt. The bitmap's change notice,
// caused by the pushed settings, does not bring another rebuild.
TEST_F(MultiMapTest, StaticSceneWithABitmapRebuildsOnce) {
    MapHandle map(NewMap());
    auto* counter = new CountingSubMap();
    auto* bitmap = new BitmapTexture();
    Append(map.Block(), counter);
    Append(map.Block(), bitmap);
    // Settings the bitmap does not have yet: the next rebuild pushes them, and the bitmap
    // announces the change to the map's block.
    map.Block()->SetValue(pb_filtering, 0, FILTER_SAT);
    map.Block()->SetValue(pb_blur, 0, 3.0f);
    counter->updates = 0;  // every rebuild updates every sub-map once

    for (TimeValue t : {0, 0, 160, 4800}) {
        Interval valid = FOREVER;
        map->Update(t, valid);
        EXPECT_TRUE(valid == FOREVER);
    }
    EXPECT_TRUE(map->Validity(0) == FOREVER);
    EXPECT_EQ(counter->updates, 1);
    // After the single rebuild, the bitmap carries the map's filter type and blur.
    EXPECT_EQ(bitmap->GetFilterType(), FILTER_SAT);
    EXPECT_EQ(bitmap->GetUVGen()->GetBlur(0), 3.0f);

    // A real change still rebuilds, once.
    map.Block()->SetValue(pb_seed, 0, 7);
    for (TimeValue t : {0, 0}) {
        Interval valid = FOREVER;
        map->Update(t, valid);
    }
    EXPECT_EQ(counter->updates, 2);
}

// The loop makes 20000 edits that alternate between two parameters. The pending list still holds
// at most two entries, one per parameter edited, with the last one edited, all_gamma, at its back.
TEST_F(MultiMapTest, ChangeMessagesKeepTheUIInvalidationListBounded) {
    MapHandle map(NewMap());
    Params()->ClearUIInvalidations();
    for (int i = 0; i < 10000; ++i) {
        map.Block()->SetValue(pb_seed, 0, i + 1);
        map.Block()->SetValue(pb_all_gamma, 0, 1.0f + static_cast<float>(i) / 10000.0f);
    }
    const auto& pending = Params()->GetUIInvalidations();
    EXPECT_LE(pending.size(), 2u);
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.back().id, pb_all_gamma);
    Params()->ClearUIInvalidations();
}

// Reset empties the sub-map list and puts the seed and the random spreads back to their reset
// values. It leaves the sub colour, the use-colour flag and the rotation as they were set.
TEST_F(MultiMapTest, ResetEmptiesTheListAndKeepsColourAndRotation) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    for (int i = 0; i < 5; ++i) {
        Append(block, new SolidColorMap());
    }
    block->SetValue(pb_sub_color, 0, Color(0.1f, 0.2f, 0.3f));
    block->SetValue(pb_use_color, 0, 1);
    // Rotation is set in entered units and read back with GetFloatShown, so 45 is compared in
    // those same units, within 1e-4.
    block->SetValueEntered(pb_rotate, 0, 45.0f);
    block->SetValue(pb_seed, 0, 3);
    block->SetValue(pb_rnd_hue, 0, 30.0f);
    map->Reset();
    EXPECT_EQ(map->NumSubTexmaps(), 0);
    EXPECT_EQ(block->GetInt(pb_seed), 12345);
    EXPECT_EQ(block->GetFloat(pb_rnd_hue), 0.0f);
    EXPECT_EQ(block->GetColor(pb_sub_color), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(block->GetInt(pb_use_color), 1);
    EXPECT_NEAR(block->GetFloatShown(pb_rotate), 45.0f, 1e-4f);
    Interval valid = FOREVER;
    // The parallel lists are checked after an Update, and both have 0 entries to match the emptied
    // sub-map list.
    map->Update(0, valid);
    EXPECT_EQ(block->Count(pb_submap_on), 0);
    EXPECT_EQ(block->Count(pb_probability), 0);
}

TEST_F(MultiMapTest, EvaluatesThroughThePickTableAfterAnUpdate) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    Append(block, new SolidColorMap(AColor(1.0f, 0.0f, 0.0f, 1.0f), Point3(1.0f, 0.0f, 0.0f)));
    Append(block, new SolidColorMap(AColor(0.0f, 1.0f, 0.0f, 1.0f), Point3(0.0f, 1.0f, 0.0f)));
    Append(block, new SolidColorMap(AColor(0.0f, 0.0f, 1.0f, 1.0f), Point3(0.0f, 0.0f, 1.0f)));
    // Entry B is switched off, so the table holds A twice and C three times.
    const int on[] = {1, 0, 1};
    const int weight[] = {2, 5, 3};
    for (int i = 0; i < 3; ++i) {
        block->SetValue(pb_submap_on, 0, on[i], i);
        block->SetValue(pb_probability, 0, weight[i], i);
    }
    Interval valid = FOREVER;
    map->Update(0, valid);
    // Sub-maps that are fixed and nothing animated keep the validity infinite after the rebuild.
    EXPECT_TRUE(valid.IsInfinite());
    // Key 1 picks entry 3 of (A, A, C, C, C): C.
    SimpleShadeContext sc;
    sc.mtlNum = 1;
    EXPECT_EQ(map->EvalNormalPerturb(sc), Point3(0.0f, 0.0f, 1.0f));
    sc.NewSample();
    const AColor c = map->EvalColor(sc);
    EXPECT_EQ(c, AColor(0.0f, 0.0f, 1.0f, 1.0f));  // a reset map varies nothing
    // EvalMono is compared with the mean of r, g and b summed in exactly this order, so the float
    // result has to match bit for bit.
    EXPECT_EQ(map->EvalMono(sc), ((c.g + c.r) + c.b) / 3.0f);

    // "Randomize by" applies only inside a render begun with flags 0.
    block->SetValue(pb_rnd_by, 0, 2);
    map->Update(0, valid);
    sc.SetUVW(99, Point3(0.0f, 0.0f, 2.0f));  // key 2: pick draw 197, index 2: C
    sc.mtlNum = 0;                            // key 0: pick draw 38, index 3: C
    // RenderBegin with flags 0 lets the randomize-by mode set above take effect, and both
    // RenderBegin and RenderEnd return 1 here.
    EXPECT_EQ(map->RenderBegin(0, 0), 1);
    sc.NewSample();
    EXPECT_EQ(map->EvalNormalPerturb(sc), Point3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(map->RenderEnd(0), 1);
}

TEST_F(MultiMapTest, CloneEvaluatesIdenticallySharesNothingAndLeavesTheSourceAlone) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    auto* shared = new SolidColorMap(AColor(0.9f, 0.5f, 0.1f, 1.0f));
    Append(block, shared);
    Append(block, new SolidColorMap(AColor(0.1f, 0.4f, 0.8f, 1.0f)));
    Append(block, shared);
    // A null entry is kept as an empty slot. The clone reproduces it as null at index 3 below.
    Append(block, nullptr);
    block->SetValue(pb_rnd_hue, 0, 25.0f);
    block->SetValue(pb_rnd_gamma, 0, 0.4f);
    block->SetValue(pb_seed, 0, 4242);
    map->SetName(_M("Planks"));
    // The G-buffer ID is copied into the clone along with the name.
    map->gbufID = 3;

    RemapDir& remap = NewRemapDir();
    MapHandle clone(static_cast<Texmap*>(map->Clone(remap)));
    remap.DeleteThis();
    ASSERT_NE(clone.map, nullptr);
    EXPECT_EQ(clone->GetName(), MSTR(_M("Planks")));
    EXPECT_EQ(clone->gbufID, 3u);
    EXPECT_NE(clone.Block(), block);
    ASSERT_EQ(clone->NumSubTexmaps(), 4);
    // The shared sub-map is cloned once and stays shared in the clone.
    EXPECT_NE(clone->GetSubTexmap(0), shared);
    EXPECT_EQ(clone->GetSubTexmap(0), clone->GetSubTexmap(2));
    EXPECT_EQ(clone->GetSubTexmap(3), nullptr);
    // The source keeps its own.
    EXPECT_EQ(map->GetSubTexmap(0), shared);
    EXPECT_EQ(map->GetSubTexmap(2), shared);

    Interval v1 = FOREVER, v2 = FOREVER;
    map->Update(0, v1);
    clone->Update(0, v2);
    SimpleShadeContext a, b;
    // Keys from -500 to 499, negatives included, must give identical colours from source and
    // clone. They are compared with memcmp, so even a one-bit float difference fails. This shows
    // the seed, the spreads and the pick table all came across.
    for (int key = -500; key < 500; ++key) {
        a.NewSample();
        b.NewSample();
        a.mtlNum = b.mtlNum = key;
        const AColor ca = map->EvalColor(a);
        const AColor cb = clone->EvalColor(b);
        ASSERT_EQ(std::memcmp(&ca, &cb, sizeof ca), 0) << key;
    }
}

// Switching the display on again keeps the cached handle. Switching it off drops the handle, so
// the next request makes a second one.
TEST_F(MultiMapTest, ActivateTexDisplayOffDropsTheHandle) {
    MapHandle map(NewMap());
    SimpleTexHandleMaker maker(2);
    const DWORD_PTR first = map->GetActiveTexHandle(0, maker);
    map->ActivateTexDisplay(TRUE);
    EXPECT_EQ(map->GetActiveTexHandle(0, maker), first);
    map->ActivateTexDisplay(FALSE);
    map->GetActiveTexHandle(0, maker);
    EXPECT_EQ(maker.HandlesMade(), 2);
}

// DeleteMe inside a hold takes the map out of the material. Undo then puts the same pointer back,
// with its one sub-map, and the map still updates and evaluates.
TEST_F(MultiMapTest, DeletingAMapAMaterialStillUsesCanBeUndoneAndRedone) {
    auto* material = new SimpleMaterial();
    Texmap* map = NewMap();
    map->GetParamBlock(0)->Append(pb_submaps, 1,
                                  std::array<Texmap*, 1>{new SolidColorMap()}.data());
    material->SetSubTexmap(0, map);

    theHold.Begin();
    map->DeleteMe();
    theHold.Accept(_M("Delete map"));
    EXPECT_EQ(material->GetSubTexmap(0), nullptr);

    ASSERT_TRUE(theHold.Undo());
    ASSERT_EQ(material->GetSubTexmap(0), map);  // the very map, kept alive by the undo step
    EXPECT_EQ(map->NumSubTexmaps(), 1);
    SimpleShadeContext sc;
    Interval valid = FOREVER;
    map->Update(0, valid);
    EXPECT_EQ(map->EvalColor(sc).a, 1.0f);

    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(material->GetSubTexmap(0), nullptr);
    theHold.ClearUndoStack();  // the map goes with the step
    material->DeleteThis();
}

// These are two holds, so they make two undo steps. The first Undo reverts the Reset, bringing
// back seed 77 and one sub-map. The second reverts both edits at once, showing that SetValue and
// Append inside one Begin/Accept form a single step.
TEST_F(MultiMapTest, ParameterEditsAndResetUndoAsOneStep) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    theHold.Begin();
    block->SetValue(pb_seed, 0, 77);
    Append(block, new SolidColorMap());
    theHold.Accept(_M("Edit"));
    theHold.Begin();
    map->Reset();
    theHold.Accept(_M("Reset"));
    EXPECT_EQ(block->GetInt(pb_seed), 12345);
    EXPECT_EQ(map->NumSubTexmaps(), 0);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(block->GetInt(pb_seed), 77);
    EXPECT_EQ(map->NumSubTexmaps(), 1);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(block->GetInt(pb_seed), 12345);
    EXPECT_EQ(map->NumSubTexmaps(), 0);
    theHold.ClearUndoStack();
}
