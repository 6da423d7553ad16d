// Deleting long chains of objects: whoever lets go of a chain, deletion never nests, so a chain
// of any length goes without exhausting the stack. A target left without dependents while
// another deletion is under way goes after it, unless something refers to it again meanwhile.
#include <gtest/gtest.h>

#include <functional>

#include "hold.h"
#include "ref.h"
#include "standin/ReferenceChains.h"
#include "tests/support/small_stack.h"

namespace {

// One link of a chain: refers to the next link and drops that reference when it goes, as
// objects holding references do. Counts the links alive.
class Link : public ReferenceTarget {
public:
    Link() { ++alive; }
    ~Link() override {
        DeleteAllRefsFromMe();
        if (afterRelease) {
            afterRelease();
        }
        --alive;
    }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return next; }
    void SetReference(int, RefTargetHandle r) override { next = r; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

    RefTargetHandle next = nullptr;
    // Runs in the destructor once the link has dropped its reference.
    std::function<void()> afterRelease;
    static inline int alive = 0;
};

// A maker outside the chain with one slot.
class User : public ReferenceMaker {
public:
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return slot; }
    void SetReference(int, RefTargetHandle r) override { slot = r; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle slot = nullptr;
};

// A chain of `length` links, built from the bottom; the top is referred to by nothing.
Link* NewChain(int length) {
    Link* top = nullptr;
    for (int i = 0; i < length; ++i) {
        auto* link = new Link;
        if (top) {
            link->ReplaceReference(0, top);
        }
        top = link;
    }
    return top;
}

// The longest chain references make, deleted on a thread whose stack could not hold one nested
// deletion per link.
constexpr int kLongChain = static_cast<int>(kMaxReferenceChain);
constexpr std::size_t kSmallStack = 256u << 10;

TEST(ChainDeletion, EveryWayOfLettingGoDeletesALongChainWithoutNesting) {
    struct Case {
        const char* way;
        std::function<void(Link* top)> letGo;
    };
    const Case cases[] = {
        {"a maker drops its reference",
         [](Link* top) {
             User user;
             user.ReplaceReference(0, top);
             user.DeleteReference(0);
         }},
        {"the top is deleted directly", [](Link* top) { top->DeleteThis(); }},
        {"the user's delete",
         [](Link* top) {
             User user;
             user.ReplaceReference(0, top);
             top->DeleteMe();
         }},
        {"the last hold on the top goes",
         [](Link* top) {
             User user;
             user.ReplaceReference(0, top);
             HeldRef held(top);
             user.DeleteReference(0);
             EXPECT_EQ(Link::alive, kLongChain) << "held: deleted when the hold goes";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_EQ(Link::alive, 0);
        Link* top = NewChain(kLongChain);
        RunOnStackOf(kSmallStack, [&] { c.letGo(top); });
        EXPECT_EQ(Link::alive, 0);
    }
}

// The link below the first waits for the first's deletion to end; a maker that refers to it
// meanwhile keeps it.
TEST(ChainDeletion, ATargetReferredToAgainBeforeItsTurnStays) {
    Link* top = NewChain(2);
    auto* below = static_cast<Link*>(top->next);
    User keeper;
    top->afterRelease = [&] { keeper.ReplaceReference(0, below); };
    User user;
    user.ReplaceReference(0, top);
    user.DeleteReference(0);
    EXPECT_EQ(Link::alive, 1);
    EXPECT_EQ(keeper.slot, below);
    EXPECT_EQ(below->GetDependents(), std::vector<ReferenceMaker*>{&keeper});
    keeper.DeleteReference(0);
    EXPECT_EQ(Link::alive, 0);
}

// A waiting target deleted another way meanwhile is not deleted a second time.
TEST(ChainDeletion, ATargetDeletedWhileWaitingIsLeftAlone) {
    Link* top = NewChain(3);
    auto* below = static_cast<Link*>(top->next);
    top->afterRelease = [&] { below->DeleteThis(); };
    User user;
    user.ReplaceReference(0, top);
    user.DeleteReference(0);
    EXPECT_EQ(Link::alive, 0) << "the link below it went with it too";
}

}  // namespace
