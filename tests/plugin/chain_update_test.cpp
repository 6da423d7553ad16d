// Updating the longest chain of maps references allow, on the stacks the host runs updates on:
// a map rebuilds its stale sub-maps from the deepest up, so the stack holds a rebuild or two
// whatever the length. Chains of the MultiMap, of the UV Jitter, and of both in turn (the two
// plug-in files tell each other whether a map is current).
#include <gtest/gtest.h>

#include <vector>

#include "core/SubMapUpdate.h"
#include "host/classes/SolidColorMap.h"
#include "standin/ReferenceChains.h"
#include "tests/support/plugin_map_chain.h"
#include "tests/support/small_stack.h"

namespace {

bool Current(Texmap* map, TimeValue t) {
    auto* validity = static_cast<FrameValidity*>(map->GetInterface(FRAME_VALIDITY_INTERFACE_ID));
    return validity && validity->CurrentAt(t);
}

}  // namespace

TEST(ChainUpdate, TheLongestChainUpdatesOnAOneMegabyteStack) {
    for (const ChainKind& c : ChainKinds()) {
        SCOPED_TRACE(c.what);
        // The solid colour at the bottom counts too: a chain as long as references allow.
        const int maps = static_cast<int>(kMaxReferenceChain) - 1;
        Texmap* top = NewPluginMapChain(c, maps, new SolidColorMap());
        ASSERT_EQ(ReferenceChains::LongestFrom(top), kMaxReferenceChain);

        std::vector<Texmap*> chain;  // the maps, top first
        for (Texmap* map = top; map->NumSubTexmaps() > 0; map = map->GetSubTexmap(0)) {
            chain.push_back(map);
        }
        ASSERT_EQ(static_cast<int>(chain.size()), maps);

        // Updated from scratch, then again after an edit at the bottom made every map stale.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "new" : "edited at the bottom");
            RunOnStackOf(kWindowsMainStack, [&] {
                Interval valid = FOREVER;
                top->Update(0, valid);
            });
            int current = 0;
            for (Texmap* map : chain) {
                current += Current(map, 0) ? 1 : 0;
            }
            EXPECT_EQ(current, maps);
            // The edit's message goes up the whole chain, on the same small stack.
            const ParamID seed = c.isMultiMap(0) ? ParamID(pb_seed) : ParamID(jp_seed);
            RunOnStackOf(kWindowsMainStack,
                         [&] { chain.back()->GetParamBlock(0)->SetValue(seed, 0, 7 + round); });
            EXPECT_FALSE(Current(top, 0));
        }
        top->DeleteThis();
    }
}
