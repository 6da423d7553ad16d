// Chains of references: as long as the longest chain a scene holds, and not one object longer,
// however and wherever they are made. The kept lengths make the check cheap; a dropped
// reference leaves them too long, which must never refuse a chain that fits.
#include <gtest/gtest.h>

#include <vector>

#include "ref.h"
#include "standin/ReferenceChains.h"

namespace {

constexpr int kLimit = static_cast<int>(kMaxReferenceChain);

// One object of a chain, with one slot for the next; lets go of it when it goes.
class Link : public ReferenceTarget {
public:
    ~Link() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return next; }
    void SetReference(int, RefTargetHandle r) override { next = r; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle next = nullptr;
};

// A maker outside any chain that keeps a chain alive.
class Keeper : public ReferenceMaker {
public:
    ~Keeper() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return slot; }
    void SetReference(int, RefTargetHandle r) override { slot = r; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
    RefTargetHandle slot = nullptr;
};

// A chain of `length` links, top first, kept alive by keeper. Built from the bottom up (each
// new link refers to the top so far) or from the top down (the bottom so far refers to each
// new link), the two orders that raise the kept lengths differently.
std::vector<Link*> NewChain(int length, bool topDown, Keeper& keeper) {
    std::vector<Link*> links;
    if (topDown) {
        links.push_back(new Link);
        keeper.ReplaceReference(0, links.back());
        for (int i = 1; i < length; ++i) {
            auto* link = new Link;
            EXPECT_EQ(links.back()->ReplaceReference(0, link), REF_SUCCEED) << "link " << i;
            links.push_back(link);
        }
        return links;
    }
    std::vector<Link*> bottomUp{new Link};
    for (int i = 1; i < length; ++i) {
        auto* link = new Link;
        EXPECT_EQ(link->ReplaceReference(0, bottomUp.back()), REF_SUCCEED) << "link " << i;
        bottomUp.push_back(link);
    }
    keeper.ReplaceReference(0, bottomUp.back());
    return {bottomUp.rbegin(), bottomUp.rend()};
}

}  // namespace

TEST(ReferenceChains, TwoChainsJoinOnlyWhenTheJoinedChainFits) {
    struct Case {
        const char* what;
        int upper;  // links above the new reference, built from the top down
        int lower;  // links below it, built from the bottom up
        bool joins;
    };
    const Case cases[] = {
        {"one link more on top of the longest chain", 1, kLimit, false},
        {"one link more below the longest chain", kLimit, 1, false},
        {"the longest chain, made by its last reference", kLimit - 1, 1, true},
        {"two halves one link too long", kLimit / 2 + 1, kLimit / 2, false},
        {"two halves", kLimit / 2, kLimit / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keeper upperKeeper;
        Keeper lowerKeeper;
        const std::vector<Link*> upper = NewChain(c.upper, true, upperKeeper);
        const std::vector<Link*> lower = NewChain(c.lower, false, lowerKeeper);
        EXPECT_EQ(ReferenceChains::Test(lower.front(), upper.back()),
                  c.joins ? REF_SUCCEED : REF_FAIL);
        EXPECT_EQ(upper.back()->ReplaceReference(0, lower.front()),
                  c.joins ? REF_SUCCEED : REF_FAIL);
        EXPECT_EQ(upper.back()->next, c.joins ? lower.front() : nullptr) << "refused: unchanged";
        EXPECT_EQ(lower.front()->GetDependents().size(), c.joins ? 2u : 1u);
        EXPECT_EQ(ReferenceChains::LongestFrom(upper.front()),
                  static_cast<std::size_t>(c.joins ? c.upper + c.lower : c.upper));
    }
}

// Cut in the middle and joined again to a chain as long as the part cut off: the lengths kept
// above the cut still count the part cut off, yet the join fits and is made; one more link
// below is refused.
TEST(ReferenceChains, AChainCutShortTakesAsMuchAgainAsItLost) {
    Keeper keeper;
    const std::vector<Link*> chain = NewChain(kLimit, false, keeper);
    Keeper cutOffKeeper;
    const int half = kLimit / 2;
    cutOffKeeper.ReplaceReference(0, chain[half]);
    ASSERT_EQ(chain[half - 1]->ReplaceReference(0, nullptr), REF_SUCCEED);

    Keeper otherKeeper;
    const std::vector<Link*> other = NewChain(kLimit - half, true, otherKeeper);
    EXPECT_EQ(chain[half - 1]->ReplaceReference(0, other.front()), REF_SUCCEED);
    EXPECT_EQ(ReferenceChains::LongestFrom(chain.front()), kMaxReferenceChain);
    auto* oneMore = new Link;
    Keeper oneMoreKeeper;
    oneMoreKeeper.ReplaceReference(0, oneMore);
    EXPECT_EQ(other.back()->ReplaceReference(0, oneMore), REF_FAIL);
}
