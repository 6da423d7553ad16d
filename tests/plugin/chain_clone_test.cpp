// Cloning the longest chain of maps references allow, on the stacks the host may clone on
// (Windows' 1 MB main thread, and a quarter of it): the clone is the same deep copy whatever
// the length, a map reached twice is cloned once, and a map below a link whose clone shares or
// drops its sub-map leaves no clone behind.
#include <gtest/gtest.h>

#include <vector>

#include "host/classes/SolidColorMap.h"
#include "ref.h"
#include "standin/ReferenceChains.h"
#include "tests/support/plugin_map_chain.h"
#include "tests/support/small_stack.h"

namespace {

// The clone of map through a remap directory of its own, as the editor clones a map.
Texmap* CloneThroughRemap(Texmap* map) {
    RemapDir& remap = NewRemapDir();
    auto* clone = static_cast<Texmap*>(remap.CloneRef(map));
    remap.DeleteThis();
    return clone;
}

TEST(ChainClone, TheLongestChainClonesIntoADeepCopyOnSmallStacks) {
    const AColor bottomColor(0.25f, 0.5f, 0.75f, 1.0f);
    for (const ChainKind& kind : ChainKinds()) {
        SCOPED_TRACE(kind.what);
        auto* bottom = new SolidColorMap(bottomColor);
        Texmap* top = NewPluginMapChain(kind, static_cast<int>(kMaxReferenceChain) - 1, bottom);
        // A MultiMap on top also takes the bottom directly: reached twice, cloned once.
        const bool sharesBottom = IsMultiMap(top);
        if (sharesBottom) {
            Attach(top, bottom);
        }
        const std::vector<Texmap*> original = ChainFrom(top);
        ASSERT_EQ(original.size(), kMaxReferenceChain);

        for (const std::size_t stack : {kWindowsMainStack, kWindowsMainStack / 4}) {
            SCOPED_TRACE(stack);
            Texmap* clone = nullptr;
            RunOnStackOf(stack, [&] { clone = CloneThroughRemap(top); });
            ASSERT_NE(clone, nullptr);
            const std::vector<Texmap*> copy = ChainFrom(clone);
            ASSERT_EQ(copy.size(), original.size());
            for (std::size_t i = 0; i < copy.size(); ++i) {
                if (copy[i] == original[i] || copy[i]->ClassID() != original[i]->ClassID()) {
                    ADD_FAILURE() << "level " << i << " is not a copy of its original";
                    break;
                }
            }
            auto* bottomCopy = dynamic_cast<SolidColorMap*>(copy.back());
            ASSERT_NE(bottomCopy, nullptr);
            EXPECT_EQ(bottomCopy->GetColor(), bottomColor);
            EXPECT_EQ(bottomCopy->GetDependents().size(), sharesBottom ? 2u : 1u);
            if (sharesBottom) {
                EXPECT_EQ(clone->GetSubTexmap(1), bottomCopy);
            }
            EXPECT_EQ(ReferenceChains::LongestFrom(clone), kMaxReferenceChain);
            EXPECT_EQ(ChainFrom(top), original) << "the original keeps its maps";

            RunOnStackOf(stack, [&] { clone->DeleteThis(); });
            EXPECT_EQ(bottom->GetDependents().size(), sharesBottom ? 2u : 1u);
        }
        top->DeleteThis();
    }
}

// A solid colour that counts its instances, clones included.
class CountedMap : public SolidColorMap {
public:
    explicit CountedMap(const AColor& c) : SolidColorMap(c) { ++alive; }
    ~CountedMap() override { --alive; }
    RefTargetHandle Clone(RemapDir& remap) override {
        auto* clone = new CountedMap(GetColor());
        BaseClone(this, clone, remap);
        return clone;
    }
    static inline int alive = 0;
};

// A map with one sub-map, which its clone shares instead of cloning it, or which it cannot
// clone at all.
class LinkMap : public SolidColorMap {
public:
    enum class Clones { SharingItsSubMap, Not };
    explicit LinkMap(Clones cloned) : how(cloned) {}
    ~LinkMap() override { DeleteAllRefsFromMe(); }
    Class_ID ClassID() override { return Class_ID(0x7E57C10, 1); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return sub; }
    void SetReference(int, RefTargetHandle target) override { sub = static_cast<Texmap*>(target); }
    int NumSubTexmaps() override { return 1; }
    Texmap* GetSubTexmap(int) override { return sub; }
    RefTargetHandle Clone(RemapDir&) override {
        if (how == Clones::Not) {
            return nullptr;
        }
        auto* clone = new LinkMap(how);
        clone->ReplaceReference(0, sub);
        return clone;
    }

private:
    Clones how;
    Texmap* sub = nullptr;
};

TEST(ChainClone, WhatALinkSharesOrDropsLeavesNoCloneBehind) {
    const ChainKind& multiMaps = ChainKinds().front();
    const int below = 100;  // MultiMaps between the link and the counted bottom
    const int above = static_cast<int>(kMaxReferenceChain) - below - 2;
    const struct {
        const char* what;
        LinkMap::Clones how;
    } cases[] = {
        {"a link that shares its sub-map", LinkMap::Clones::SharingItsSubMap},
        {"a link that cannot be cloned", LinkMap::Clones::Not},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AColor color(1.0f, 0.5f, 0.0f, 1.0f);
        Texmap* underLink = NewPluginMapChain(multiMaps, below, new CountedMap(color));
        auto* link = new LinkMap(c.how);
        link->ReplaceReference(0, underLink);
        Texmap* top = NewPluginMapChain(multiMaps, above, link);
        ASSERT_EQ(ReferenceChains::LongestFrom(top), kMaxReferenceChain);
        // Cloned in the same operation after the chain: it reaches what the link kept apart.
        Texmap* neighbour = NewPluginMapChain(multiMaps, 1, underLink);
        ASSERT_EQ(CountedMap::alive, 1);

        Texmap* clone = nullptr;
        Texmap* neighbourClone = nullptr;
        RunOnStackOf(kWindowsMainStack, [&] {
            RemapDir& remap = NewRemapDir();
            clone = static_cast<Texmap*>(remap.CloneRef(top));
            EXPECT_EQ(CountedMap::alive, 1) << "no clone below the link is left";
            neighbourClone = static_cast<Texmap*>(remap.CloneRef(neighbour));
            remap.DeleteThis();
        });
        ASSERT_NE(clone, nullptr);
        const std::vector<Texmap*> copy = ChainFrom(clone);
        if (c.how == LinkMap::Clones::SharingItsSubMap) {
            ASSERT_EQ(copy.size(), static_cast<std::size_t>(above + below + 2));
            EXPECT_NE(copy[above], link);
            EXPECT_EQ(copy[above + 1], underLink) << "the link's clone shares its sub-map";
        } else {
            ASSERT_EQ(copy.size(), static_cast<std::size_t>(above));
            EXPECT_EQ(copy.back()->GetSubTexmap(0), nullptr) << "the slot of the link is empty";
        }
        // The neighbour's sub-map is cloned anew, down to a live copy of the bottom.
        ASSERT_NE(neighbourClone, nullptr);
        const std::vector<Texmap*> neighbourCopy = ChainFrom(neighbourClone);
        ASSERT_EQ(neighbourCopy.size(), static_cast<std::size_t>(below + 2));
        EXPECT_NE(neighbourCopy[1], underLink);
        EXPECT_EQ(CountedMap::alive, 2);
        EXPECT_EQ(static_cast<SolidColorMap*>(neighbourCopy.back())->GetColor(), color);

        neighbourClone->DeleteThis();
        clone->DeleteThis();
        neighbour->DeleteThis();
        top->DeleteThis();
        EXPECT_EQ(CountedMap::alive, 0);
    }
}

}  // namespace
