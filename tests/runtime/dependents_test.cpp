// What the users of a map hear when makers drop it (REFMSG_REF_DELETED), on maps of the plug-in
// loaded from Kaleidra.dlt, and the walk over everything that depends on a target.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/undo_test_support.h"

namespace {

using Dependents = LoadedMapUndoFixture;

// A new map of the plug-in with one probe sub-map: the probe goes when the map goes.
Texmap* NewProbedMap(Texmap* map, bool* deleted) {
    Texmap* probe[] = {new ProbeMap(deleted)};
    map->GetParamBlock(0)->Append(pb_submaps, 1, probe);
    return map;
}

// The codes of the messages a material heard from `from`.
std::vector<RefMessage> CodesFrom(const RecordingMaterial& mtl, RefTargetHandle from) {
    std::vector<RefMessage> codes;
    for (const auto& m : mtl.messages) {
        if (m.from == from) {
            codes.push_back(m.code);
        }
    }
    return codes;
}

// Each way a maker can drop its reference to a map: the map stays for the material that still
// uses it, which hears REFMSG_REF_DELETED from the map once.
struct DropCase {
    const char* name;
    std::function<void(SimpleMaterial&, Texmap* other)> drop;
};

class DroppingAMap : public Dependents, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppingAMap, TheRemainingUserHearsRefDeletedOnce) {
    bool mapDeleted = false;
    Texmap* map = NewProbedMap(NewMap(), &mapDeleted);
    bool otherDeleted = false;
    auto* other = new ProbeMap(&otherDeleted);
    RecordingMaterial keeper;  // still uses the map afterwards
    keeper.SetSubTexmap(0, map);
    {
        SimpleMaterial dropper;
        dropper.SetSubTexmap(0, map);
        keeper.messages.clear();
        GetParam().drop(dropper, other);
        EXPECT_EQ(map->GetDependents(), std::vector<ReferenceMaker*>{&keeper});
        EXPECT_EQ(CodesFrom(keeper, map), std::vector<RefMessage>{REFMSG_REF_DELETED});
        EXPECT_FALSE(mapDeleted);
        EXPECT_EQ(map->NumSubTexmaps(), 1);
    }
    keeper.SetSubTexmap(0, nullptr);  // the last user: the map is deleted after hearing it
    EXPECT_TRUE(mapDeleted);
    if (!otherDeleted) {
        other->DeleteThis();  // the cases that never used it
    }
}

const DropCase kDrops[] = {
    {"DeleteReference", [](SimpleMaterial& m, Texmap*) { m.DeleteReference(0); }},
    {"ReplaceReference", [](SimpleMaterial& m, Texmap* other) { m.ReplaceReference(0, other); }},
    {"DeleteAllRefsFromMe", [](SimpleMaterial& m, Texmap*) { m.DeleteAllRefsFromMe(); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, DroppingAMap, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(Dependents, MakersLeavingWithoutDeletingLeaveTheMapAlone) {
    bool mapDeleted = false;
    Texmap* map = NewProbedMap(NewMap(), &mapDeleted);
    SimpleMaterial first;
    SimpleMaterial second;
    first.ReplaceReference(0, map, FALSE);
    second.ReplaceReference(0, map, FALSE);
    first.ReplaceReference(0, nullptr, FALSE);
    EXPECT_EQ(map->GetDependents(), std::vector<ReferenceMaker*>{&second});
    second.ReplaceReference(0, nullptr, FALSE);
    EXPECT_FALSE(map->HasDependents());
    EXPECT_FALSE(mapDeleted);
    map->DeleteThis();
    EXPECT_TRUE(mapDeleted);
}

TEST_F(Dependents, ABlockDroppingASubMapDoesNotTellTheMapsUsersTheirUsersChanged) {
    Texmap* map = NewMap();
    RecordingMaterial user;
    user.SetSubTexmap(0, map);
    auto* sub = new SolidColorMap();
    map->SetSubTexmap(0, sub);  // no entry yet: nothing
    Texmap* entry[] = {sub};
    map->GetParamBlock(0)->Append(pb_submaps, 1, entry);
    user.messages.clear();
    map->SetSubTexmap(0, nullptr);
    EXPECT_EQ(CodesFrom(user, map), std::vector<RefMessage>{REFMSG_CHANGE});
    user.SetSubTexmap(0, nullptr);
}

TEST_F(Dependents, SuspendedMessagesSendNoRefDeleted) {
    Texmap* map = NewMap();
    RecordingMaterial keeper;
    SimpleMaterial dropper;
    keeper.ReplaceReference(0, map, FALSE);
    dropper.ReplaceReference(0, map, FALSE);
    keeper.messages.clear();
    {
        SuspendAll suspend(FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE);
        dropper.DeleteReference(0);
    }
    EXPECT_TRUE(keeper.messages.empty());
    EXPECT_EQ(map->GetDependents(), std::vector<ReferenceMaker*>{&keeper});
    keeper.ReplaceReference(0, nullptr);
}

TEST_F(Dependents, UndoAndRedoOfADropAreDropsToo) {
    bool mapDeleted = false;
    Texmap* map = NewProbedMap(NewMap(), &mapDeleted);
    RecordingMaterial keeper;
    SimpleMaterial mtl;
    keeper.SetSubTexmap(0, map);
    mtl.SetSubTexmap(0, map);
    theHold.Begin();
    mtl.SetSubTexmap(0, nullptr);
    theHold.Accept(_M("Clear"));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(map->GetDependents().size(), 2u);
    keeper.messages.clear();
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(CodesFrom(keeper, map), std::vector<RefMessage>{REFMSG_REF_DELETED});
    EXPECT_EQ(map->GetDependents(), std::vector<ReferenceMaker*>{&keeper});
    theHold.ClearUndoStack();
    keeper.SetSubTexmap(0, nullptr);
    EXPECT_TRUE(mapDeleted);
}

// A plain maker and target with any number of slots, for graphs of dependents.
class GraphNode : public ReferenceTarget {
public:
    explicit GraphNode(int slots) : refs(static_cast<std::size_t>(slots), nullptr) {}
    ~GraphNode() override {
        for (auto& r : refs) {
            r = nullptr;  // the graph is torn down by the test, not through references
        }
    }
    int NumRefs() override { return static_cast<int>(refs.size()); }
    RefTargetHandle GetReference(int i) override { return refs[static_cast<std::size_t>(i)]; }
    void SetReference(int i, RefTargetHandle r) override { refs[static_cast<std::size_t>(i)] = r; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
    std::vector<RefTargetHandle> refs;
};

// Records the visit order and answers per maker.
struct Visitor : DependentEnumProc {
    std::vector<ReferenceMaker*> visited;
    ReferenceMaker* haltAt = nullptr;
    ReferenceMaker* skipAt = nullptr;
    int proc(ReferenceMaker* rmaker) override {
        visited.push_back(rmaker);
        if (rmaker == haltAt) {
            return DEP_ENUM_HALT;
        }
        return rmaker == skipAt ? DEP_ENUM_SKIP : DEP_ENUM_CONTINUE;
    }
};

// top -> left, right; left, right -> bottom; above -> top; and a loop bottom -> top.
class DependentGraph : public Dependents {
protected:
    void SetUp() override {
        Dependents::SetUp();
        top.ReplaceReference(0, &left, FALSE);
        top.ReplaceReference(1, &right, FALSE);
        left.ReplaceReference(0, &bottom, FALSE);
        right.ReplaceReference(0, &bottom, FALSE);
        above.ReplaceReference(0, &top, FALSE);
    }
    GraphNode bottom{1}, left{1}, right{1}, top{2}, above{1};
};

TEST_F(DependentGraph, EveryMakerAboveIsVisitedOnceStartingWithTheTarget) {
    Visitor v;
    EXPECT_EQ(bottom.DoEnumDependents(&v), 0);
    EXPECT_EQ(v.visited, (std::vector<ReferenceMaker*>{&bottom, &left, &right, &top, &above}));
}

TEST_F(DependentGraph, HaltStopsTheWalk) {
    Visitor v;
    v.haltAt = &left;
    EXPECT_EQ(bottom.DoEnumDependents(&v), 1);
    EXPECT_EQ(v.visited, (std::vector<ReferenceMaker*>{&bottom, &left}));
}

TEST_F(DependentGraph, SkipDoesNotGoAboveThatMakerButOtherPathsStillDo) {
    Visitor v;
    v.skipAt = &top;
    bottom.DoEnumDependents(&v);
    EXPECT_EQ(v.visited, (std::vector<ReferenceMaker*>{&bottom, &left, &right, &top}));

    Visitor w;
    w.skipAt = &left;
    bottom.DoEnumDependents(&w);
    EXPECT_EQ(w.visited, (std::vector<ReferenceMaker*>{&bottom, &left, &right, &top, &above}))
        << "top is still reached through right";
}

TEST_F(DependentGraph, NoLoopCanBeMadeSoTheWalkEnds) {
    EXPECT_EQ(bottom.ReplaceReference(0, &top, FALSE), REF_FAIL) << "top depends on bottom";
    Visitor v;
    EXPECT_EQ(top.DoEnumDependents(&v), 0);
    EXPECT_EQ(v.visited, (std::vector<ReferenceMaker*>{&top, &above}));
}

}  // namespace
