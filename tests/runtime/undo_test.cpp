// Undo and redo: the step stack of theHold, the records a parameter block and the reference
// machinery make for every edit, suspension, cancelling, and the life of the objects an edit
// dropped while a record still needs them. The block edits run on the plug-in's map loaded from
// Kaleidra.dlt, with a material that uses the map hearing what the map passes on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "maxapi.h"
#include "notify.h"
#include "standin/UndoStack.h"
#include "tests/support/undo_test_support.h"

namespace {

// Appends its tag to a log when taken back ('<' then tag) and done again ('>' then tag);
// counts its own destruction.
class TaggedRestore : public RestoreObj {
public:
    TaggedRestore(std::string& l, char t, int* d = nullptr) : log(l), tag(t), destroyed(d) {}
    ~TaggedRestore() override {
        if (destroyed) {
            ++*destroyed;
        }
    }
    void Restore(int isUndo) override {
        int undo = 0;
        EXPECT_TRUE(theHold.Restoring(undo));
        EXPECT_EQ(undo, isUndo);
        EXPECT_FALSE(theHold.Holding()) << "nothing is recorded while a step is taken back";
        log += '<';
        log += tag;
    }
    void Redo() override {
        EXPECT_TRUE(theHold.Redoing());
        EXPECT_FALSE(theHold.Holding());
        log += '>';
        log += tag;
    }

private:
    std::string& log;
    char tag;
    int* destroyed;
};

using HoldStack = UndoFixture;

TEST_F(HoldStack, UndoTakesTheLastStepBackAndRedoDoesItAgain) {
    std::string log;
    theHold.Begin();
    theHold.Put(new TaggedRestore(log, 'a'));
    theHold.Accept(_M("First"));
    theHold.Begin();
    theHold.Put(new TaggedRestore(log, 'b'));
    theHold.Begin();  // a nested hold belongs to the same step
    theHold.Put(new TaggedRestore(log, 'c'));
    theHold.Accept(_M("inner"));
    theHold.Accept(_M("Second"));
    ASSERT_EQ(theHold.NumUndoSteps(), 2);
    EXPECT_EQ(theHold.UndoName(), MSTR(_M("Second")));

    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(log, "<c<b") << "newest record first";
    EXPECT_EQ(theHold.RedoName(), MSTR(_M("Second")));
    EXPECT_TRUE(theHold.Undo());
    EXPECT_EQ(log, "<c<b<a");
    EXPECT_FALSE(theHold.Undo()) << "no step left";

    EXPECT_TRUE(theHold.Redo());
    EXPECT_TRUE(theHold.Redo());
    EXPECT_EQ(log, "<c<b<a>a>b>c") << "oldest step first, oldest record first";
    EXPECT_FALSE(theHold.Redo());
    EXPECT_EQ(theHold.NumUndoSteps(), 2);
}

TEST_F(HoldStack, ANewStepForgetsTheRedoSideAndItsRecordsDie) {
    std::string log;
    int destroyed = 0;
    theHold.Begin();
    theHold.Put(new TaggedRestore(log, 'a', &destroyed));
    theHold.Accept(_M("A"));
    theHold.Undo();
    EXPECT_EQ(theHold.NumRedoSteps(), 1);

    theHold.Begin();
    theHold.Accept(_M("Empty"));
    EXPECT_EQ(theHold.NumRedoSteps(), 1) << "a step without records is no step";
    EXPECT_EQ(theHold.NumUndoSteps(), 0);

    theHold.Begin();
    theHold.Put(new TaggedRestore(log, 'b', &destroyed));
    EXPECT_FALSE(theHold.Undo()) << "no undo while a hold is open";
    theHold.Accept(_M("B"));
    EXPECT_EQ(theHold.NumRedoSteps(), 0);
    EXPECT_EQ(destroyed, 1) << "the forgotten redo step's record";
    theHold.ClearUndoStack();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
}

TEST_F(HoldStack, CancelTakesRecordsBackAsNoUndo) {
    std::string log;
    int destroyed = 0;
    theHold.Begin();
    theHold.Put(new TaggedRestore(log, 'a', &destroyed));
    theHold.Cancel();
    EXPECT_EQ(log, "<a");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
}

// A record that runs a function when taken back.
class CallingRestore : public RestoreObj {
public:
    explicit CallingRestore(std::function<void()> f) : onRestore(std::move(f)) {}
    void Restore(int) override { onRestore(); }
    void Redo() override { onRestore(); }

private:
    std::function<void()> onRestore;
};

// Those listening to the stack hear every change of it, once the stack is consistent again; the
// save point is reached again by undo and redo, and lost with the redo side that held it.
TEST_F(HoldStack, ListenersHearEveryChangeAndTheSavePointFollowsTheStack) {
    std::string log;
    std::string heard;
    const int key = AddUndoStackListener([&](UndoStackChange change) {
        const char* names = "PURCS";
        heard += names[static_cast<int>(change)];
        heard += static_cast<char>('0' + theHold.NumUndoSteps());
    });
    const auto step = [&](char tag) {
        theHold.Begin();
        theHold.Put(new TaggedRestore(log, tag));
        theHold.Accept(_M("Step"));
    };
    MarkUndoSavePoint();
    EXPECT_TRUE(UndoStackAtSavePoint());
    step('a');
    EXPECT_FALSE(UndoStackAtSavePoint());
    theHold.Begin();
    theHold.Accept(_M("Nothing"));  // no record: no step, nothing to hear
    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(UndoStackAtSavePoint()) << "back at the saved state";
    ASSERT_TRUE(theHold.Redo());
    MarkUndoSavePoint();
    ASSERT_TRUE(theHold.Undo());
    step('b');  // below the save point: the saved state (after a) is gone for good
    EXPECT_FALSE(UndoStackAtSavePoint());
    ASSERT_TRUE(theHold.Undo());
    EXPECT_FALSE(UndoStackAtSavePoint()) << "the same depth, another state";
    theHold.ClearUndoStack();
    EXPECT_EQ(heard, "S0P1U0R1S1U0P1S1U0C0");
    RemoveUndoStackListener(key);
    step('c');
    EXPECT_EQ(heard, "S0P1U0R1S1U0P1S1U0C0") << "removed: hears nothing more";
}

// Work put off while a step is restored runs once every record of the step is back, while the
// step is still being taken back; at any other time it runs at once.
TEST_F(HoldStack, WorkPutOffDuringAStepRunsWhenItsRecordsAreAllRestored) {
    std::string log;
    const auto putOff = [&](char tag) {
        AfterRecordsRestored([&log, tag] {
            int isUndo = 0;
            log += theHold.Restoring(isUndo) || theHold.Redoing() ? tag : '?';
        });
    };
    theHold.Begin();
    theHold.Put(new CallingRestore([&] {
        log += 'a';
        putOff('1');
    }));
    theHold.Put(new CallingRestore([&] {
        log += 'b';
        putOff('2');
    }));
    theHold.Accept(_M("Step"));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(log, "ba21") << "restores newest first, then the work in the order it was put off";
    log.clear();
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(log, "ab12");
    log.clear();
    theHold.Begin();
    theHold.Put(new CallingRestore([&] {
        log += 'c';
        putOff('3');
    }));
    theHold.Cancel();
    EXPECT_EQ(log, "c3");
    log.clear();
    putOff('4');
    EXPECT_EQ(log, "?") << "no step restored: at once";
}

// The host broadcasts each undo and redo with the step's name; a callback removed during a
// broadcast is not called by it.
TEST_F(HoldStack, UndoAndRedoAreBroadcastWithTheStepsName) {
    struct Heard {
        std::vector<std::wstring> names;
        int* other = nullptr;
    };
    static const NOTIFYPROC record = [](void* param, NotifyInfo* info) {
        auto* heard = static_cast<Heard*>(param);
        heard->names.push_back(std::to_wstring(info->intcode) + L":" +
                               static_cast<const MCHAR*>(info->callParam));
    };
    Heard heard;
    Heard removed;
    static Heard* toRemove = nullptr;
    toRemove = &removed;
    static const NOTIFYPROC remover = [](void*, NotifyInfo*) {
        UnRegisterNotification(record, toRemove);
    };
    RegisterNotification(record, &heard, NOTIFY_SCENE_UNDO);
    RegisterNotification(record, &heard, NOTIFY_SCENE_REDO);
    RegisterNotification(record, &heard, NOTIFY_SCENE_REDO);  // once is enough
    RegisterNotification(remover, nullptr, NOTIFY_SCENE_UNDO);
    RegisterNotification(record, &removed, NOTIFY_SCENE_UNDO);
    std::string log;
    theHold.Begin();
    theHold.Put(new TaggedRestore(log, 'a'));
    theHold.Accept(_M("Paint"));
    ASSERT_TRUE(theHold.Undo());
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(heard.names, (std::vector<std::wstring>{L"97:Paint", L"98:Paint"}));
    EXPECT_TRUE(removed.names.empty()) << "removed before its turn came";
    EXPECT_EQ(UnRegisterNotification(record, &heard), 1);
    EXPECT_EQ(UnRegisterNotification(remover, nullptr, NOTIFY_SCENE_UNDO), 1);
    EXPECT_EQ(UnRegisterNotification(record, &removed, NOTIFY_SCENE_UNDO), 0);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(heard.names.size(), 2u);
}

// One block edit per case, on the block of a map of the plug-in that already holds keys and two
// sub-maps with their weights.
struct EditCase {
    const char* name;
    std::function<void(IParamBlock2*, Texmap* fresh)> edit;
    ParamID id;
    // How many changes (80) a material using the map hears when the edit is undone or redone:
    // one, or three when the sub-map list changes length and the map's on/off and weight
    // lists follow it.
    std::size_t changes;
};

// Appends two probes (sub-maps whose deletion is seen) to a map's list.
void AppendProbes(IParamBlock2* pb, ProbeMap* first, ProbeMap* second) {
    Texmap* maps[] = {first, second};
    pb->Append(pb_submaps, 2, maps);
}

class BlockUndo : public LoadedMapUndoFixture, public ::testing::WithParamInterface<EditCase> {
protected:
    void SetUp() override {
        LoadedMapUndoFixture::SetUp();
        map = NewMap();
        watcher.SetSubTexmap(0, map);  // owns the map from here on
        pb = map->GetParamBlock(0);
        AnimateOn();
        pb->SetValue(pb_all_gamma, 0, 1.0f);
        pb->SetValue(pb_all_gamma, 100, 2.0f);
        AnimateOff();
        a = new ProbeMap(&aDeleted);
        b = new ProbeMap(&bDeleted);
        AppendProbes(pb, a, b);  // the map brings its on/off and weight lists along
        pb->SetValue(pb_probability, 0, 3, 0);
        pb->SetValue(pb_probability, 0, 4, 1);
        bUser.SetSubTexmap(0, b);  // b is used outside the map too
        watcher.messages.clear();
    }
    void TearDown() override {
        watcher.SetSubTexmap(0, nullptr);
        bUser.SetSubTexmap(0, nullptr);
        LoadedMapUndoFixture::TearDown();
    }
    // The codes of the messages the map passed on to the material.
    std::vector<RefMessage> CodesFromMap() const {
        std::vector<RefMessage> codes;
        for (const auto& m : watcher.messages) {
            if (m.from == map) {
                codes.push_back(m.code);
            }
        }
        return codes;
    }

    RecordingMaterial watcher;
    SimpleMaterial bUser;
    Texmap* map = nullptr;
    IParamBlock2* pb = nullptr;
    ProbeMap* a = nullptr;
    ProbeMap* b = nullptr;
    bool aDeleted = false;
    bool bDeleted = false;
};

TEST_P(BlockUndo, UndoRestoresExactlyAndRedoRepeatsWithTheEditsMessages) {
    const EditCase& c = GetParam();
    bool freshDeleted = false;
    auto* fresh = new ProbeMap(&freshDeleted);
    const std::string before = DumpMapBlock(pb);

    theHold.Begin();
    c.edit(pb, fresh);
    theHold.Accept(_M("Edit"));
    const bool freshUsed = fresh->HasDependents();
    const std::string after = DumpMapBlock(pb);
    ASSERT_NE(after, before) << "the edit changes something";

    watcher.messages.clear();
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(DumpMapBlock(pb), before);
    const std::vector<RefMessage> expected(c.changes, REFMSG_CHANGE);
    EXPECT_EQ(CodesFromMap(), expected);
    int tab = 0;
    EXPECT_EQ(pb->LastNotifyParamID(tab), c.id);

    watcher.messages.clear();
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(DumpMapBlock(pb), after);
    EXPECT_EQ(CodesFromMap(), expected);

    EXPECT_FALSE(aDeleted) << "a record still needs every map the edit dropped";
    EXPECT_FALSE(bDeleted);
    ASSERT_TRUE(theHold.Undo());
    theHold.ClearUndoStack();
    if (freshUsed) {
        EXPECT_TRUE(freshDeleted) << "dropped by undo and no record left";
    } else {
        EXPECT_FALSE(freshDeleted);
        fresh->DeleteThis();
    }
    EXPECT_FALSE(aDeleted);
    EXPECT_FALSE(bDeleted);
    EXPECT_EQ(DumpMapBlock(pb), before);
}

const EditCase kEdits[] = {
    {"FloatValueShiftsKeys",
     [](IParamBlock2* pb, Texmap*) { pb->SetValue(pb_all_gamma, 50, 9.0f); }, pb_all_gamma, 1},
    {"FloatKey", [](IParamBlock2* pb, Texmap*) { pb->SetKey(pb_all_gamma, 200, 4.0f); },
     pb_all_gamma, 1},
    {"DeleteKeys", [](IParamBlock2* pb, Texmap*) { pb->DeleteKeys(pb_all_gamma, 50); },
     pb_all_gamma, 1},
    {"Int", [](IParamBlock2* pb, Texmap*) { pb->SetValue(pb_rnd_by, 0, 2); }, pb_rnd_by, 1},
    {"OnOffEntry", [](IParamBlock2* pb, Texmap*) { pb->SetValue(pb_submap_on, 0, FALSE, 1); },
     pb_submap_on, 1},
    {"TableEntry", [](IParamBlock2* pb, Texmap*) { pb->SetValue(pb_probability, 0, 9, 1); },
     pb_probability, 1},
    {"SetCountGrows", [](IParamBlock2* pb, Texmap*) { pb->SetCount(pb_probability, 5); },
     pb_probability, 1},
    {"SetCountCuts", [](IParamBlock2* pb, Texmap*) { pb->SetCount(pb_probability, 1); },
     pb_probability, 1},
    {"ZeroCount", [](IParamBlock2* pb, Texmap*) { pb->ZeroCount(pb_probability); }, pb_probability,
     1},
    {"Delete", [](IParamBlock2* pb, Texmap*) { pb->Delete(pb_probability, 1, 1); }, pb_probability,
     1},
    {"Insert",
     [](IParamBlock2* pb, Texmap*) {
         int v[] = {7, 8};
         pb->Insert(pb_probability, 1, 2, v);
     },
     pb_probability, 1},
    {"Append",
     [](IParamBlock2* pb, Texmap*) {
         int v[] = {6};
         pb->Append(pb_probability, 1, v);
     },
     pb_probability, 1},
    {"MapEntryReplaced", [](IParamBlock2* pb, Texmap* m) { pb->SetValue(pb_submaps, 0, m, 0); },
     pb_submaps, 1},
    {"MapEntryCleared",
     [](IParamBlock2* pb, Texmap*) {
         pb->SetValue(pb_submaps, 0, static_cast<Texmap*>(nullptr), 0);
     },
     pb_submaps, 1},
    {"MapDeletedShiftsTheRest", [](IParamBlock2* pb, Texmap*) { pb->Delete(pb_submaps, 1, 1); },
     pb_submaps, 3},
    {"MapsZeroed", [](IParamBlock2* pb, Texmap*) { pb->ZeroCount(pb_submaps); }, pb_submaps, 3},
    {"MapAppended",
     [](IParamBlock2* pb, Texmap* m) {
         Texmap* maps[] = {m};
         pb->Append(pb_submaps, 1, maps);
     },
     pb_submaps, 3},
};

INSTANTIATE_TEST_SUITE_P(Edits, BlockUndo, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& param) {
                             return std::string(param.param.name);
                         });

// An edit that leaves the block as it was (a value set to what it is, an animated value set
// to its own value at that time, a map put back in its slot) records nothing: a hold of only
// such edits pushes no step and leaves the redo history alone.
TEST_F(BlockUndo, EditsThatChangeNothingRecordNothing) {
    theHold.Begin();
    pb->SetValue(pb_rnd_by, 0, 2);
    theHold.Accept(_M("Real"));
    ASSERT_TRUE(theHold.Undo());
    const std::string before = DumpMapBlock(pb);
    theHold.Begin();
    pb->SetValue(pb_rnd_by, 0, pb->GetInt(pb_rnd_by));
    pb->SetValue(pb_all_gamma, 50, pb->GetFloat(pb_all_gamma, 50));
    pb->SetValue(pb_submap_on, 0, pb->GetInt(pb_submap_on, 0, 1), 1);
    pb->SetValue(pb_probability, 0, 4, 1);
    pb->SetValue(pb_submaps, 0, pb->GetTexmap(pb_submaps, 0, 0), 0);
    pb->SetCount(pb_probability, pb->Count(pb_probability));
    theHold.Accept(_M("Nothing"));
    EXPECT_EQ(DumpMapBlock(pb), before);
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
    EXPECT_EQ(theHold.NumRedoSteps(), 1);
    EXPECT_EQ(theHold.RedoName(), MSTR(_M("Real")));
    // Among real edits they are still one step with them.
    theHold.Begin();
    pb->SetValue(pb_probability, 0, 4, 1);
    pb->SetValue(pb_probability, 0, 5, 0);
    theHold.Accept(_M("Weight"));
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
    EXPECT_EQ(theHold.NumRedoSteps(), 0);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(DumpMapBlock(pb), before);
}

TEST_F(BlockUndo, AMapDroppedByAnEditLivesUntilNoRecordNeedsIt) {
    // a sits only in the map's list; b is also used by a material.
    theHold.Begin();
    pb->ZeroCount(pb_submaps);
    theHold.Accept(_M("Clear maps"));
    EXPECT_FALSE(aDeleted) << "kept for undo";
    EXPECT_EQ(a->GetDependents().size(), 0u);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(pb->GetTexmap(pb_submaps, 0, 0), a);
    EXPECT_EQ(a->GetDependents(), std::vector<ReferenceMaker*>{pb});
    ASSERT_TRUE(theHold.Redo());
    EXPECT_FALSE(aDeleted);
    theHold.ClearUndoStack();
    EXPECT_TRUE(aDeleted) << "the step is gone and nothing refers to it";
    EXPECT_FALSE(bDeleted) << "the material still holds it";
}

TEST_F(BlockUndo, EditsWhileSuspendedAreNotRecorded) {
    theHold.Begin();
    pb->SetValue(pb_rnd_by, 0, 2);
    theHold.Suspend();
    pb->SetValue(pb_probability, 0, 99, 0);
    theHold.Resume();
    {
        SuspendAll suspend(TRUE);
        pb->Delete(pb_submaps, 0, 1);
    }
    theHold.Accept(_M("Mixed"));
    EXPECT_TRUE(aDeleted) << "dropped while recording was suspended: deleted at once";

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(pb->GetInt(pb_rnd_by), 0) << "recorded: taken back";
    EXPECT_EQ(pb->GetInt(pb_probability, 0, 0), 99) << "suspended: stays";
    EXPECT_EQ(pb->Count(pb_submaps), 1) << "suspended: stays";
}

TEST_F(BlockUndo, CancelTakesTheEditsBackAndDeletesWhatOnlyTheyHeld) {
    bool freshDeleted = false;
    auto* fresh = new ProbeMap(&freshDeleted);
    const std::string before = DumpMapBlock(pb);
    theHold.Begin();
    Texmap* maps[] = {fresh};
    pb->Append(pb_submaps, 1, maps);
    pb->SetValue(pb_all_gamma, 0, 5.0f);
    pb->Delete(pb_submaps, 2, 1);
    theHold.Cancel();
    EXPECT_EQ(DumpMapBlock(pb), before);
    EXPECT_TRUE(freshDeleted);
    EXPECT_FALSE(aDeleted);
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
}

TEST_F(BlockUndo, TheMapsAnswerToAStructureChangeIsTakenBackWithTheEdit) {
    // The map keeps its on/off and weight lists as long as its sub-map list (its answer to
    // 258); undo and redo of a list edit bring both back together.
    theHold.Begin();
    Texmap* maps[] = {new SolidColorMap(), new SolidColorMap()};
    pb->Append(pb_submaps, 2, maps);
    theHold.Accept(_M("Add"));
    EXPECT_EQ(pb->Count(pb_probability), 4);
    EXPECT_EQ(pb->Count(pb_submap_on), 4);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(pb->Count(pb_submaps), 2);
    EXPECT_EQ(pb->Count(pb_probability), 2);
    EXPECT_EQ(pb->Count(pb_submap_on), 2);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(pb->Count(pb_submaps), 4);
    EXPECT_EQ(pb->Count(pb_probability), 4);
    EXPECT_EQ(pb->Count(pb_submap_on), 4);
}

// A dependent of the map that notes the map's block at every message it hears: the states a
// window refreshing on those messages would show.
class SnapshotMaterial : public SimpleMaterial {
public:
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override {
        if (block != nullptr) {
            seen.push_back(DumpMapBlock(block));
        }
        return SimpleMaterial::NotifyRefChanged(changeInt, hTarget, partID, message, propagate);
    }
    IParamBlock2* block = nullptr;
    std::vector<std::string> seen;
};

// Undoing (redoing) a step that changed the three lists restores them as one change: whoever
// refreshes on a message of it sees every list restored, never one back and another not yet.
TEST_F(BlockUndo, AStepOverSeveralListsIsAnnouncedWhenAllAreRestored) {
    SnapshotMaterial user;
    user.SetSubTexmap(0, map);
    pb->SetValue(pb_submap_on, 0, FALSE, 0);
    const std::string before = DumpMapBlock(pb);
    // As the texture window removes an entry: switch, weight, then the sub-map.
    theHold.Begin();
    pb->Delete(pb_submap_on, 0, 1);
    pb->Delete(pb_probability, 0, 1);
    pb->Delete(pb_submaps, 0, 1);
    theHold.Accept(_M("Remove"));
    const std::string after = DumpMapBlock(pb);
    user.block = pb;
    ASSERT_TRUE(theHold.Undo());
    ASSERT_FALSE(user.seen.empty());
    for (const std::string& seen : user.seen) {
        EXPECT_EQ(seen, before);
    }
    user.seen.clear();
    ASSERT_TRUE(theHold.Redo());
    ASSERT_FALSE(user.seen.empty());
    for (const std::string& seen : user.seen) {
        EXPECT_EQ(seen, after);
    }
    user.block = nullptr;
    user.SetSubTexmap(0, nullptr);
}

// Edits of one parameter within a hold share its record; what undo and redo give is still
// exact when holds nest: a cancelled inner hold takes back only its own edits, and redo ends
// at the state the whole step ended at.
TEST_F(BlockUndo, EditsOfOneParameterInOneHoldAreTakenBackTogether) {
    const std::string start = DumpMapBlock(pb);
    theHold.Begin();
    for (int i = 0; i < 50; ++i) {
        Texmap* added[] = {new SolidColorMap()};
        pb->Append(pb_submaps, 1, added);
        pb->SetValue(pb_probability, 0, i, pb->Count(pb_probability) - 1);
    }
    const std::string fifty = DumpMapBlock(pb);
    theHold.Begin();
    pb->Delete(pb_submaps, 0, 3);
    pb->SetValue(pb_probability, 0, 77, 0);
    theHold.Cancel();
    EXPECT_EQ(DumpMapBlock(pb), fifty) << "the inner hold's edits only";
    theHold.Begin();
    pb->SetValue(pb_probability, 0, 88, 0);
    theHold.Accept(_M("inner"));
    pb->SetValue(pb_probability, 0, 99, 0);  // after the inner hold, into the same step
    pb->Delete(pb_submaps, 1, 2);
    theHold.Accept(_M("Fifty"));
    const std::string end = DumpMapBlock(pb);
    ASSERT_EQ(theHold.NumUndoSteps(), 1);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(DumpMapBlock(pb), start);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(DumpMapBlock(pb), end);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(DumpMapBlock(pb), start);
}

// A new map of the plug-in with one probe sub-map: the probe goes when the map's block goes.
class ReferenceUndo : public LoadedMapUndoFixture {
protected:
    static Texmap* NewProbedMap(bool* blockDeleted) {
        Texmap* map = NewMap();
        Texmap* probe[] = {new ProbeMap(blockDeleted)};
        map->GetParamBlock(0)->Append(pb_submaps, 1, probe);
        return map;
    }
};

TEST_F(ReferenceUndo, ReplacingAMaterialsMapIsUndoneAndTheReplacedMapKeptMeanwhile) {
    bool firstDeleted = false;
    bool secondDeleted = false;
    Texmap* first = NewProbedMap(&firstDeleted);
    Texmap* second = NewProbedMap(&secondDeleted);
    {
        SimpleMaterial mtl;
        mtl.SetSubTexmap(0, first);
        theHold.Begin();
        mtl.SetSubTexmap(0, second);
        theHold.Accept(_M("Assign"));
        EXPECT_FALSE(firstDeleted);
        EXPECT_FALSE(first->HasDependents());

        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(mtl.GetSubTexmap(0), first);
        EXPECT_EQ(first->GetDependents(), std::vector<ReferenceMaker*>{&mtl});
        EXPECT_FALSE(second->HasDependents());
        EXPECT_FALSE(secondDeleted) << "redo needs it";

        // A new step forgets the redo side: the second map is gone for good.
        theHold.Begin();
        first->GetParamBlock(0)->SetValue(pb_rnd_by, 0, 1);
        theHold.Accept(_M("Edit"));
        EXPECT_TRUE(secondDeleted);
        EXPECT_FALSE(firstDeleted);
    }
    // The edit's record names the block, not the map: the map goes with its last user, and
    // its block (with its sub-map) waits for the record.
    EXPECT_FALSE(firstDeleted);
    EXPECT_TRUE(theHold.Undo()) << "a block without owner is still restored";
    theHold.ClearUndoStack();
    EXPECT_TRUE(firstDeleted);
}

TEST_F(ReferenceUndo, ARecordAboutADestroyedMakerDoesNothing) {
    bool deleted = false;
    Texmap* map = NewProbedMap(&deleted);
    {
        SimpleMaterial mtl;
        theHold.Begin();
        mtl.SetSubTexmap(0, map);
        theHold.Accept(_M("Assign"));
    }  // destroyed outside the undo system: drops the map
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
    theHold.ClearUndoStack();
    EXPECT_TRUE(deleted);
}

TEST_F(ReferenceUndo, DeletingAMapStillInAMaterialClearsTheSlotAndUndoPutsItBack) {
    bool deleted = false;
    Texmap* map = NewProbedMap(&deleted);
    RecordingMaterial mtl;
    mtl.SetSubTexmap(0, map);

    theHold.Begin();
    map->DeleteMe();
    theHold.Accept(_M("Delete"));
    ASSERT_FALSE(mtl.messages.empty());
    EXPECT_EQ(mtl.messages[0].code, static_cast<RefMessage>(REFMSG_TARGET_DELETED));
    EXPECT_EQ(mtl.messages[0].from, map);
    EXPECT_EQ(mtl.GetSubTexmap(0), nullptr);
    EXPECT_FALSE(deleted) << "kept for undo";

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(mtl.GetSubTexmap(0), map);
    EXPECT_EQ(map->GetDependents(), std::vector<ReferenceMaker*>{&mtl});
    EXPECT_EQ(map->NumSubTexmaps(), 1) << "the map is whole again";
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(mtl.GetSubTexmap(0), nullptr);
    theHold.ClearUndoStack();
    EXPECT_TRUE(deleted);
}

TEST_F(ReferenceUndo, DeleteMeWithoutAHoldDeletesAtOnce) {
    bool deleted = false;
    Texmap* map = NewProbedMap(&deleted);
    RecordingMaterial first;
    RecordingMaterial second;
    first.SetSubTexmap(0, map);
    second.SetSubTexmap(0, map);
    map->DeleteMe();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(first.GetSubTexmap(0), nullptr);
    EXPECT_EQ(second.GetSubTexmap(0), nullptr);
    EXPECT_EQ(theHold.NumUndoSteps(), 0);
}

}  // namespace
