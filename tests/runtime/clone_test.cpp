// Cloning: parameter blocks copy every value, key and table and clone their maps through the
// remap directory (a map reached twice is cloned once); the plug-in's map (loaded from
// Kaleidra.dlt), the host's maps and material clone their own data; the source is left as it
// was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/classes/BitmapTexture.h"
#include "host/classes/SolidColorMap.h"
#include "tests/support/undo_test_support.h"

namespace {

// Clones through one remap directory, as the host's clone operation does.
class Cloning : public LoadedMapUndoFixture {
protected:
    void SetUp() override {
        LoadedMapUndoFixture::SetUp();
        remap = &NewRemapDir();
    }
    void TearDown() override {
        if (remap) {
            remap->DeleteThis();
        }
        LoadedMapUndoFixture::TearDown();
    }
    template <class T>
    T* CloneOf(T* source) {
        return dynamic_cast<T*>(remap->CloneRef(source));
    }

    RemapDir* remap = nullptr;
};

// Owns a map of the plug-in for the length of a test.
struct OwnedMap {
    explicit OwnedMap(Texmap* m) : map(m) {}
    ~OwnedMap() {
        if (map) {
            map->DeleteThis();
        }
    }
    OwnedMap(const OwnedMap&) = delete;
    OwnedMap& operator=(const OwnedMap&) = delete;
    IParamBlock2* Block() const { return map->GetParamBlock(0); }
    Texmap* map;
};

TEST_F(Cloning, ABlockCopiesValuesKeysAndTablesAndClonesSharedMapsOnce) {
    OwnedMap source(NewMap());
    IParamBlock2* pb = source.Block();
    AnimateOn();
    pb->SetValue(pb_all_gamma, 0, 1.0f);
    pb->SetValue(pb_all_gamma, 100, 3.0f);
    AnimateOff();
    pb->SetValue(pb_rnd_by, 0, 2);
    auto* shared = new SolidColorMap(AColor(0.25f, 0.5f, 0.75f, 1.0f));
    shared->SetName(_M("Shared"));
    auto* single = new SolidColorMap(AColor(1.0f, 0.0f, 0.0f, 1.0f));
    Texmap* maps[] = {shared, single, shared};
    pb->Append(pb_submaps, 3, maps);
    pb->SetValue(pb_probability, 0, 5, 0);
    pb->SetValue(pb_probability, 0, 6, 1);
    // A second map sharing a sub-map with the first, cloned in the same operation.
    OwnedMap neighbour(NewMap());
    Texmap* neighbourMaps[] = {shared};
    neighbour.Block()->Append(pb_submaps, 1, neighbourMaps);
    const std::string sourceBefore = DumpMapBlock(pb);

    OwnedMap clone(CloneOf(source.map));
    OwnedMap neighbourClone(CloneOf(neighbour.map));
    ASSERT_TRUE(clone.map && neighbourClone.map);
    IParamBlock2* cb = clone.Block();
    ASSERT_NE(cb, pb);
    EXPECT_EQ(cb->GetOwner(), clone.map) << "the installing map owns the clone";
    EXPECT_EQ(pb->GetOwner(), source.map);

    EXPECT_FLOAT_EQ(cb->GetFloat(pb_all_gamma, 50), 2.0f);
    ASSERT_EQ(cb->NumKeys(pb_all_gamma), 2);
    EXPECT_EQ(cb->GetKeyTime(pb_all_gamma, 1), 100);
    EXPECT_EQ(cb->GetInt(pb_rnd_by), 2);
    ASSERT_EQ(cb->Count(pb_probability), 3);
    EXPECT_EQ(cb->GetInt(pb_probability, 0, 1), 6);

    ASSERT_EQ(cb->Count(pb_submaps), 3);
    auto* sharedClone = dynamic_cast<SolidColorMap*>(cb->GetTexmap(pb_submaps, 0, 0));
    ASSERT_NE(sharedClone, nullptr);
    EXPECT_NE(sharedClone, shared);
    EXPECT_EQ(cb->GetTexmap(pb_submaps, 0, 2), sharedClone) << "cloned once";
    EXPECT_EQ(neighbourClone.Block()->GetTexmap(pb_submaps, 0, 0), sharedClone)
        << "once per clone operation, across blocks";
    EXPECT_NE(cb->GetTexmap(pb_submaps, 0, 1), single);
    EXPECT_EQ(sharedClone->GetColor(), shared->GetColor());
    EXPECT_EQ(sharedClone->GetName(), MSTR(_M("Shared")));
    EXPECT_EQ(sharedClone->GetDependents().size(), 2u);

    EXPECT_EQ(DumpMapBlock(pb), sourceBefore) << "the source keeps its maps and dependents";
    cb->SetValue(pb_rnd_by, 0, 1);
    cb->ZeroCount(pb_submaps);
    EXPECT_EQ(DumpMapBlock(pb), sourceBefore) << "editing the clone leaves the source alone";
}

TEST_F(Cloning, TheBitmapTextureClonesItsBlockAndGeneratorAndKeepsItsFile) {
    BitmapTexture source;
    source.SetMapName(_M("tiles.png"));
    source.SetFilterType(FILTER_SAT);
    source.GetUVGen()->SetBlur(2.5f, 0);
    source.GetUVGen()->SetWAng(0.5f, 0);
    source.SetName(_M("Tiles"));

    std::unique_ptr<BitmapTexture> clone(CloneOf(&source));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(std::wstring(clone->GetMapName()), L"tiles.png");
    EXPECT_EQ(clone->GetFilterType(), FILTER_SAT);
    EXPECT_NE(clone->GetParamBlock(0), source.GetParamBlock(0));
    EXPECT_EQ(clone->GetParamBlock(0)->GetOwner(), clone.get());
    ASSERT_NE(clone->GetUVGen(), source.GetUVGen());
    EXPECT_FLOAT_EQ(clone->GetUVGen()->GetBlur(0), 2.5f);
    EXPECT_FLOAT_EQ(clone->GetUVGen()->GetWAng(0), 0.5f);
    EXPECT_EQ(clone->GetName(), MSTR(_M("Tiles")));

    clone->SetFilterType(FILTER_NADA);
    clone->GetUVGen()->SetBlur(1.0f, 0);
    EXPECT_EQ(source.GetFilterType(), FILTER_SAT);
    EXPECT_FLOAT_EQ(source.GetUVGen()->GetBlur(0), 2.5f);
}

TEST_F(Cloning, TheMaterialClonesItsMapThroughTheSameOperation) {
    SimpleMaterial source;
    source.SetName(_M("Floor"));
    Texmap* map = NewMap();
    map->GetParamBlock(0)->SetValue(pb_rnd_by, 0, 2);
    source.SetSubTexmap(0, map);
    // The map is also reached directly in the same operation: one clone only.
    Texmap* mapClone = CloneOf(map);
    auto* clone = CloneOf(&source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSubTexmap(0), mapClone);
    EXPECT_EQ(mapClone->GetParamBlock(0)->GetInt(pb_rnd_by), 2);
    EXPECT_EQ(clone->GetName(), MSTR(_M("Floor")));
    EXPECT_EQ(source.GetSubTexmap(0), map);
    clone->DeleteThis();  // its only reference: the map clone goes with it
}

TEST_F(Cloning, AnEmptySlotClonesToAnEmptySlot) {
    SimpleMaterial source;
    std::unique_ptr<SimpleMaterial> clone(CloneOf(&source));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSubTexmap(0), nullptr);
}

}  // namespace
