// The reference-manager layer through the host's reference protocol.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/classes/SolidColorMap.h"
#include "imtl.h"
#include "map/ReferenceManager.h"

namespace {

// What a callback saw.
struct Heard {
    RefMessage message;
    int callback;  // which callback
};

// One log is shared by every listener in a test, so the order of heard is the order in which
// callbacks fired across all of a layer's entries.
struct CallbackLog {
    std::vector<Heard> heard;
};

// A callback's owner: the log and the callback's own number.
struct Listener {
    CallbackLog* log;
    int number;
};

// The owner pointer is the Listener given when the RefCallback was made, and the uint64 argument
// is ignored. The callback always answers REF_SUCCEED, so it never refuses a message.
RefResult Record(void* owner, RefMessage message, std::uint64_t&) {
    auto* listener = static_cast<Listener*>(owner);
    listener->log->heard.push_back({message, listener->number});
    return REF_SUCCEED;
}

// A map base that counts the host's part of cloning.
class CountingBase : public Texmap {
public:
    // This counts calls before forwarding, so a test can tell whether the manager layer went on to
    // the host's part of cloning or returned first.
    void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) override {
        ++baseClones;
        Texmap::BaseClone(from, to, remap);
    }
    int baseClones = 0;
};

// These overrides only complete the abstract map interface with fixed answers. Everything under
// test comes from the ReferenceManager base.
class Layer : public ReferenceManager<CountingBase, 0> {
public:
    ~Layer() override = default;
    AColor EvalColor(ShadeContext&) override { return AColor(0.0f, 0.0f, 0.0f, 1.0f); }
    Point3 EvalNormalPerturb(ShadeContext&) override { return Point3(0.0f, 0.0f, 0.0f); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
};

// Keeps targets alive the way a scene does: a target that loses its last dependent is deleted.
class Keeper : public ReferenceMaker {
public:
    // slots is sized in the initializer before the body runs, because ReplaceReference stores each
    // new target through SetReference into it.
    explicit Keeper(int n) : slots(static_cast<std::size_t>(n), nullptr) {
        for (int i = 0; i < n; ++i) {
            ReplaceReference(i, new SolidColorMap());
        }
    }
    // Releasing the keeper's references here, after the layers are gone, is what ends each
    // target's life.
    ~Keeper() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return static_cast<int>(slots.size()); }
    RefTargetHandle GetReference(int i) override { return slots[static_cast<std::size_t>(i)]; }
    void SetReference(int i, RefTargetHandle t) override { slots[static_cast<std::size_t>(i)] = t; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
    // This casts back to the type the constructor stored in every slot from 0 to n-1.
    SolidColorMap* Target(int i) { return static_cast<SolidColorMap*>(GetReference(i)); }

private:
    std::vector<RefTargetHandle> slots;
};

class ReferenceManagerTest : public ::testing::Test {
protected:
    // Each call heap-allocates a Listener, which TearDown frees, and a RefCallback, which is
    // handed on to AddEntry.
    RefCallback* Callback(int number) {
        listeners.push_back(new Listener{&log, number});
        return new RefCallback{listeners.back(), &Record};
    }
    // This runs after the test body has destroyed its local layers, so no entry can still call
    // into a Listener being freed.
    void TearDown() override {
        for (Listener* l : listeners) {
            delete l;
        }
    }
    // Targets outlive the layers: the keeper is declared first, so it goes last.
    Keeper keeper{6};
    // Members initialise in declaration order, so the keeper has made its targets before x and y
    // bind to the first two.
    SolidColorMap& x = *keeper.Target(0);
    SolidColorMap& y = *keeper.Target(1);
    CallbackLog log;
    std::vector<Listener*> listeners;
};

}  // namespace

// An empty table answers every query, including a negative index, with null or false.
TEST_F(ReferenceManagerTest, ANewLayerHasNoReferences) {
    Layer layer;
    EXPECT_EQ(layer.NumRefs(), 0);
    EXPECT_EQ(layer.GetReference(0), nullptr);
    EXPECT_FALSE(layer.HasEntry(0));
    EXPECT_EQ(layer.GetTarget(0), nullptr);
    EXPECT_EQ(layer.GetReference(-1), nullptr);
}

TEST_F(ReferenceManagerTest, FixedEntriesTakeTheirIndex) {
    Layer layer;
    // As these tests call AddEntry, the arguments are: slot, list position (0 for a fixed entry,
    // -1 to append to a list), callback, initial target, weak flag and persist flag.
    RefEntry* e0 = layer.AddEntry(0, 0, Callback(0), nullptr, false, true);
    ASSERT_NE(e0, nullptr);
    EXPECT_EQ(layer.NumRefs(), 1);
    EXPECT_EQ(layer.IndexOfEntry(e0), 0);
    EXPECT_EQ(e0->target, nullptr);
    EXPECT_FALSE(layer.HasEntry(1));
    // The host's ReplaceReference fills the entry already sitting at index 0.
    layer.ReplaceReference(0, &x);
    EXPECT_EQ(layer.GetReference(0), &x);
    EXPECT_TRUE(layer.HasEntry(0));

    // A second entry for the same slot takes the index; the first moves up.
    RefEntry* e0b = layer.AddEntry(0, 0, Callback(1), nullptr, false, true);
    // e0 moved to index 1 and carried its target x with it.
    EXPECT_EQ(layer.IndexOfEntry(e0b), 0);
    EXPECT_EQ(layer.IndexOfEntry(e0), 1);
    EXPECT_EQ(layer.GetReference(1), &x);

    // A slot beyond the table leaves empty slots before it.
    Layer other;
    // Adding at slot 3 in an empty table makes four slots, the first three without entries.
    RefEntry* e3 = other.AddEntry(3, 0, Callback(2), &y, false, true);
    EXPECT_EQ(other.NumRefs(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(other.HasEntry(static_cast<std::uint64_t>(i))) << i;
    }
    EXPECT_EQ(other.GetReference(3), &y);
    EXPECT_EQ(other.IndexOfEntry(nullptr), 0);  // a null entry finds the first empty slot
    // RemoveEntry takes the entry and the slot it was added under, and returns true when it found
    // and removed it.
    EXPECT_TRUE(other.RemoveEntry(e3, 3));
    EXPECT_TRUE(layer.RemoveEntry(e0, 0));
    EXPECT_TRUE(layer.RemoveEntry(e0b, 0));
}

TEST_F(ReferenceManagerTest, RemovingAFixedEntryLeavesItsIndexEmpty) {
    Layer layer;
    RefEntry* e0 = layer.AddEntry(0, 0, Callback(0), &x, false, true);
    EXPECT_EQ(layer.GetReference(0), &x);
    EXPECT_EQ(x.GetDependents().size(), 2u);  // the keeper and the layer
    EXPECT_TRUE(layer.RemoveEntry(e0, 0));
    // The count stays 1 because a fixed slot is emptied, not removed. Compare list entries, which
    // shrink the table.
    EXPECT_EQ(layer.NumRefs(), 1);
    EXPECT_EQ(layer.GetReference(0), nullptr);
    EXPECT_FALSE(layer.HasEntry(0));
    EXPECT_EQ(x.GetDependents().size(), 1u);
    // An entry that is not in the table is refused without change.
    RefEntry stranger{0, nullptr, nullptr};
    // stranger was never added, so only the false result and the unchanged table are checked.
    EXPECT_FALSE(layer.RemoveEntry(&stranger, 0));
}

TEST_F(ReferenceManagerTest, SetReferenceOutsideTheTableChangesNothing) {
    Layer layer;
    RefEntry* e0 = layer.AddEntry(0, 0, Callback(0), &x, false, true);
    RefEntry* e1 = layer.AddEntry(1, 0, Callback(1), nullptr, false, true);
    // An index past the two entries grows nothing, as the count checked below shows.
    layer.SetReference(5, &y);
    layer.SetReference(-1, &y);  // the host's base implementation: stores nothing here
    EXPECT_EQ(layer.NumRefs(), 2);
    EXPECT_EQ(layer.GetReference(0), &x);
    EXPECT_EQ(layer.GetReference(1), nullptr);
    layer.RemoveEntry(e1, 1);
    layer.RemoveEntry(e0, 0);
}

TEST_F(ReferenceManagerTest, MessagesReachTheCallbackOfTheFirstEntryHoldingTheTarget) {
    Layer layer;
    RefEntry* e0 = layer.AddEntry(0, 0, Callback(0), &x, false, true);
    RefEntry* e1 = layer.AddEntry(1, 0, Callback(1), &x, false, true);
    // x is held by two entries, yet only one message arrives, from callback 0.
    x.NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    ASSERT_EQ(log.heard.size(), 1u);
    EXPECT_EQ(log.heard[0].message, static_cast<RefMessage>(REFMSG_CHANGE));
    EXPECT_EQ(log.heard[0].callback, 0);

    // A target no entry holds reaches no callback.
    PartID part = PART_ALL;
    // This is called on the layer directly, because no entry holds y and y's own notification
    // would not reach this layer.
    EXPECT_EQ(layer.NotifyRefChanged(FOREVER, &y, part, REFMSG_CHANGE, TRUE), REF_SUCCEED);
    EXPECT_EQ(log.heard.size(), 1u);

    // Deletion notice: the callback hears it first, then only the first entry forgets the
    // target and stays in the table.
    EXPECT_EQ(layer.NotifyRefChanged(FOREVER, &x, part, REFMSG_TARGET_DELETED, TRUE), REF_SUCCEED);
    ASSERT_EQ(log.heard.size(), 2u);
    EXPECT_EQ(log.heard[1].message, static_cast<RefMessage>(REFMSG_TARGET_DELETED));
    // Only the first entry holding x was cleared, and index 1 still reaches x.
    EXPECT_EQ(layer.GetReference(0), nullptr);
    EXPECT_TRUE(layer.HasEntry(0));
    EXPECT_EQ(layer.GetReference(1), &x);
    layer.RemoveEntry(e1, 1);
    layer.RemoveEntry(e0, 0);
}

TEST_F(ReferenceManagerTest, DeletingATargetClearsTheEntryButKeepsIt) {
    Layer layer;
    auto* doomed = new SolidColorMap();
    RefEntry* e0 = layer.AddEntry(0, 0, Callback(0), doomed, false, true);
    // Deleting the target sends REFMSG_TARGET_DELETED, which the layer's callback hears. The entry
    // loses its target but stays in the table.
    doomed->DeleteThis();
    ASSERT_FALSE(log.heard.empty());
    EXPECT_EQ(log.heard.front().message, static_cast<RefMessage>(REFMSG_TARGET_DELETED));
    EXPECT_EQ(layer.GetReference(0), nullptr);
    EXPECT_TRUE(layer.HasEntry(0));
    layer.RemoveEntry(e0, 0);
}

TEST_F(ReferenceManagerTest, DependencyAndPersistenceQueries) {
    Layer layer;
    SolidColorMap& weakPersistent = *keeper.Target(2);
    SolidColorMap& weakTransient = *keeper.Target(3);
    SolidColorMap& strong = *keeper.Target(4);
    SolidColorMap& stranger = *keeper.Target(5);
    // These queries need no callback, so null is passed for each.
    RefEntry* a = layer.AddEntry(0, 0, nullptr, &weakPersistent, true, true);
    RefEntry* b = layer.AddEntry(1, 0, nullptr, &weakTransient, true, false);
    RefEntry* c = layer.AddEntry(2, 0, nullptr, &strong, false, true);
    EXPECT_FALSE(layer.IsRealDependency(&weakPersistent));
    EXPECT_FALSE(layer.IsRealDependency(&weakTransient));
    EXPECT_TRUE(layer.IsRealDependency(&strong));
    // A target with no entry in the layer counts as a real dependency and is persisted. Only a
    // weak entry changes either answer.
    EXPECT_TRUE(layer.IsRealDependency(&stranger));
    EXPECT_TRUE(layer.ShouldPersistWeakRef(&weakPersistent));
    EXPECT_FALSE(layer.ShouldPersistWeakRef(&weakTransient));
    EXPECT_TRUE(layer.ShouldPersistWeakRef(&stranger));
    layer.RemoveEntry(c, 2);
    layer.RemoveEntry(b, 1);
    layer.RemoveEntry(a, 0);
}

TEST_F(ReferenceManagerTest, BaseCloneClonesStrongAndSharesWeakReferences) {
    Layer from, to;
    // Unlike x, this target is made here rather than held by the keeper.
    auto* strong = new SolidColorMap(AColor(0.2f, 0.4f, 0.6f, 1.0f));
    RefEntry* f0 = from.AddEntry(0, 0, nullptr, strong, false, true);
    RefEntry* f1 = from.AddEntry(1, 0, nullptr, &x, true, true);
    RefEntry* t0 = to.AddEntry(0, 0, nullptr, nullptr, false, true);
    RefEntry* t1 = to.AddEntry(1, 0, nullptr, nullptr, true, true);
    RemapDir& remap = NewRemapDir();

    // With itself or with nothing: no effect at all, not even the host's part.
    from.BaseClone(&from, &from, remap);
    from.BaseClone(&from, nullptr, remap);
    from.BaseClone(nullptr, &to, remap);
    EXPECT_EQ(from.baseClones, 0);

    // The strong target in slot 0 is cloned through remap, while the weak slot 1 shares x itself.
    from.BaseClone(&from, &to, remap);
    EXPECT_EQ(from.baseClones, 1);
    ASSERT_NE(to.GetReference(0), nullptr);
    EXPECT_NE(to.GetReference(0), strong);
    // FindMapping shows that the copy in slot 0 is the one this remap made.
    EXPECT_EQ(to.GetReference(0), remap.FindMapping(strong));
    EXPECT_EQ(to.GetReference(1), &x);
    remap.DeleteThis();
    to.RemoveEntry(t1, 1);
    to.RemoveEntry(t0, 0);
    from.RemoveEntry(f1, 1);
    from.RemoveEntry(f0, 0);
}

TEST_F(ReferenceManagerTest, ListsGrowAndShrinkBackToBack) {
    Layer layer;
    RefEntry* e0 = layer.AddEntry(0, 0, Callback(0), &x, false, true);
    // Lists start at slot 1, right after the one fixed entry. One list now exists, with no
    // entries.
    EXPECT_TRUE(layer.MakeList(1));
    EXPECT_EQ(layer.NumRefs(), 1);
    EXPECT_EQ(layer.FirstListSlot(), 1u);
    EXPECT_EQ(layer.ListCounts(), std::vector<std::uint64_t>{0});

    SolidColorMap& a = *keeper.Target(2);
    SolidColorMap& b = *keeper.Target(3);
    // Position -1 appends to the list in slot 1. List entries take indices from FirstListSlot
    // onward, so a lands at 1 and b at 2.
    RefEntry* e1 = layer.AddEntry(1, -1, Callback(1), &a, false, true);
    EXPECT_EQ(layer.IndexOfEntry(e1), 1);
    EXPECT_EQ(layer.GetReference(1), &a);
    RefEntry* e2 = layer.AddEntry(1, -1, Callback(2), &b, false, true);
    EXPECT_EQ(layer.IndexOfEntry(e2), 2);
    EXPECT_EQ(layer.ListCounts(), std::vector<std::uint64_t>{2});

    // Removing a list entry shrinks the table: b slides down to index 1 and the count falls from 3
    // to 2.
    EXPECT_TRUE(layer.RemoveEntry(e1, 1));
    EXPECT_EQ(layer.NumRefs(), 2);
    EXPECT_EQ(layer.GetReference(1), &b);
    EXPECT_EQ(layer.ListCounts(), std::vector<std::uint64_t>{1});
    layer.RemoveEntry(e2, 1);
    layer.RemoveEntry(e0, 0);
}

TEST_F(ReferenceManagerTest, AListSlotBeyondAnyAddressableIndexIsRefused) {
    // Without MakeList, lists would start at index 2^31 - 1: refused instead of allocating
    // billions of empty slots.
    // The callback handed over is freed with the refusal (LeakSanitizer reports it otherwise).
    Layer layer;
    const std::size_t dependents = x.GetDependents().size();
    // A null return means refused, and the table, the list counts and x's dependents are left as
    // they were.
    EXPECT_EQ(layer.AddEntry(0x7FFFFFFFu, -1, Callback(1), &x, false, true), nullptr);
    EXPECT_EQ(layer.NumRefs(), 0);
    EXPECT_TRUE(layer.ListCounts().empty());
    EXPECT_EQ(x.GetDependents().size(), dependents);
}
