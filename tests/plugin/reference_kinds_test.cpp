// What a reference slot accepts, on the host's classes and on maps the loaded plug-in made: a
// target of the wrong kind is refused (the slot keeps what it held, the target gains no
// dependent and stays its caller's), and objects that lost a reference they normally hold
// answer empty instead of crashing.
#include <gtest/gtest.h>

#include <array>

#include "hold.h"
#include "host/classes/BitmapTexture.h"
#include "host/classes/SimpleMaterial.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/SimpleTexHandleMaker.h"
#include "host/classes/SolidColorMap.h"
#include "host/classes/StandardUVGen.h"
#include "map/MultiMapParamIDs.h"
#include "tests/support/LoadedPluginFixture.h"

namespace {

// A target for a slot, and the object to delete afterwards (the target itself, or the object
// that owns it).
struct Offered {
    ReferenceTarget* target;
    ReferenceTarget* owner;
};

class ReferenceKindsTest : public LoadedPluginTest {
protected:
    void SetUp() override { theHold.ClearUndoStack(); }
    void TearDown() override { theHold.ClearUndoStack(); }

    static Offered Own(ReferenceTarget* t) { return {t, t}; }
    // The block of a new map of the plug-in: a block, but not of a host class's description.
    static Offered MapBlock() {
        Texmap* map = NewMap();
        return {map->GetParamBlock(0), map};
    }
    // The block of a new bitmap texture: a block, but not of the plug-in's description.
    static Offered BitmapBlock() {
        auto* bitmap = new BitmapTexture();
        return {bitmap->GetParamBlock(0), bitmap};
    }
};

}  // namespace

TEST_F(ReferenceKindsTest, SlotsRefuseTargetsOfTheWrongKind) {
    struct Case {
        const char* what;
        ReferenceTarget* (*maker)();
        int slot;
        Offered (*offer)();
    };
    auto material = []() -> ReferenceTarget* { return new SimpleMaterial(); };
    auto bitmap = []() -> ReferenceTarget* { return new BitmapTexture(); };
    auto multiMap = []() -> ReferenceTarget* { return NewMap(); };
    auto solid = []() -> ReferenceTarget* { return new SolidColorMap(); };
    auto generator = []() -> ReferenceTarget* { return new StandardUVGen(); };
    auto solidOffer = []() { return Own(new SolidColorMap()); };
    auto generatorOffer = []() { return Own(new StandardUVGen()); };
    auto materialOffer = []() { return Own(new SimpleMaterial()); };
    auto bitmapOffer = []() { return Own(new BitmapTexture()); };
    auto mapOffer = []() { return Own(NewMap()); };
    const Case cases[] = {
        {"material <- generator", material, 0, generatorOffer},
        {"material <- material", material, 0, materialOffer},
        {"material <- block", material, 0, &MapBlock},
        {"bitmap block <- solid colour", bitmap, 0, solidOffer},
        {"bitmap block <- another description's block", bitmap, 0, &MapBlock},
        {"bitmap generator <- solid colour", bitmap, 1, solidOffer},
        {"bitmap generator <- plug-in map", bitmap, 1, mapOffer},
        {"bitmap generator <- block", bitmap, 1, &MapBlock},
        {"plug-in map block <- solid colour", multiMap, 0, solidOffer},
        {"plug-in map block <- bitmap", multiMap, 0, bitmapOffer},
        {"plug-in map block <- generator", multiMap, 0, generatorOffer},
        {"plug-in map block <- a bitmap's block", multiMap, 0, &BitmapBlock},
        {"solid colour (no slots) <- generator", solid, 0, generatorOffer},
        {"generator (no slots) <- solid colour", generator, 0, solidOffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferenceTarget* maker = c.maker();
        const Offered offered = c.offer();
        RefTargetHandle before = maker->GetReference(c.slot);
        const std::size_t dependentsBefore = offered.target->GetDependents().size();

        theHold.Begin();
        EXPECT_EQ(maker->ReplaceReference(c.slot, offered.target), REF_FAIL);
        theHold.Accept(_M("Refused"));
        EXPECT_EQ(maker->GetReference(c.slot), before);
        EXPECT_EQ(offered.target->GetDependents().size(), dependentsBefore);
        // Nothing was recorded that could put the refused target in on redo or undo.
        if (theHold.Undo()) {
            EXPECT_EQ(maker->GetReference(c.slot), before);
            theHold.Redo();
        }
        EXPECT_EQ(maker->GetReference(c.slot), before);
        theHold.ClearUndoStack();

        // The maker still works with what it kept.
        Interval valid = FOREVER;
        static_cast<MtlBase*>(maker)->Update(0, valid);
        maker->DeleteThis();
        offered.owner->DeleteThis();  // neither refers to the other: no dangling dependent
    }
}

TEST_F(ReferenceKindsTest, BitmapWithoutBlockOrGeneratorSamplesWithDefaults) {
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        auto* bitmap = new BitmapTexture();
        ASSERT_EQ(bitmap->ReplaceReference(slot, nullptr), REF_SUCCEED);
        ASSERT_EQ(bitmap->GetReference(slot), nullptr);
        Interval valid = FOREVER;
        bitmap->Update(0, valid);
        bitmap->Reset();
        bitmap->SetFilterType(FILTER_SAT);
        EXPECT_EQ(bitmap->GetFilterType(), slot == 0 ? FILTER_PYR : FILTER_SAT);
        SimpleShadeContext sc;
        EXPECT_EQ(bitmap->EvalColor(sc).a, 1.0f);  // no file: opaque black
        bitmap->DeleteThis();
    }
}

// How a map loses its block: the hold step that made it (with a sub-map) is undone, or the
// block is deleted. Either way the map itself stays, owned by the test.
TEST_F(ReferenceKindsTest, MapThatLostItsBlockAnswersEmpty) {
    struct Case {
        const char* what;
        Texmap* (*lose)();
    };
    auto makeWithSubMap = []() {
        Texmap* map = NewMap();
        map->GetParamBlock(0)->Append(
            pb_submaps, 1,
            std::array<Texmap*, 1>{new SolidColorMap(AColor(1.0f, 0.0f, 0.0f, 1.0f), Point3())}
                .data());
        Interval valid = FOREVER;
        map->Update(0, valid);  // the pick table now names the sub-map
        return map;
    };
    static Texmap* (*make)() = makeWithSubMap;
    const Case cases[] = {
        {"undo of the step that made it",
         []() {
             theHold.Begin();
             Texmap* map = make();
             theHold.Accept(_M("New map"));
             EXPECT_TRUE(theHold.Undo());
             theHold.ClearUndoStack();  // the block and its sub-map go for good
             return map;
         }},
        {"its block deleted",
         []() {
             Texmap* map = make();
             map->GetParamBlock(0)->DeleteMe();
             return map;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texmap* map = c.lose();
        ASSERT_EQ(map->GetReference(0), nullptr);
        EXPECT_EQ(map->GetParamBlock(0), nullptr);
        EXPECT_EQ(map->NumSubTexmaps(), 0);
        EXPECT_EQ(map->GetSubTexmap(0), nullptr);
        EXPECT_EQ(map->GetSubTexmapSlotName(0, true), MSTR());
        EXPECT_EQ(map->SubAnimName(1, true), MSTR());
        auto* sub = new SolidColorMap();
        map->SetSubTexmap(0, sub);
        EXPECT_TRUE(sub->GetDependents().empty());
        sub->DeleteThis();
        map->Reset();

        // Evaluation no longer reaches the (red) sub-map the block took with it.
        Interval valid = FOREVER;
        map->Update(0, valid);
        SimpleShadeContext sc;
        EXPECT_EQ(map->EvalColor(sc).r, 0.0f);
        SimpleTexHandleMaker maker;
        map->GetActiveTexHandle(0, maker);

        RemapDir& remap = NewRemapDir();
        auto* clone = static_cast<Texmap*>(remap.CloneRef(map));
        remap.DeleteThis();
        EXPECT_EQ(clone->NumSubTexmaps(), 0);
        clone->DeleteThis();
        map->DeleteThis();
    }
}
