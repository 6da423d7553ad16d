// The host's walks down a scene's maps, on the longest chain references allow and on a 1 MB
// stack: the maps a render begins and ends, and the missing bitmap files the commands and the
// editor list, reached through every level of MultiMaps, UV Jitters, or both in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/session/MissingFiles.h"
#include "host/app/session/SceneMaps.h"
#include "host/classes/BitmapTexture.h"
#include "standin/ReferenceChains.h"
#include "tests/support/plugin_map_chain.h"
#include "tests/support/small_stack.h"

namespace {

TEST(ChainWalks, TheLongestChainIsWalkedToItsBottomOnAOneMegabyteStack) {
    for (const ChainKind& kind : ChainKinds()) {
        SCOPED_TRACE(kind.what);
        auto* bitmap = new BitmapTexture();
        bitmap->SetMapName(_M("/no/such/folder/deepest.png"));
        bitmap->SetName(_M("Deepest"));
        // The bitmap and its coordinates' generator are two objects of the chain.
        const int maps = static_cast<int>(kMaxReferenceChain) - 2;
        Texmap* top = NewPluginMapChain(kind, maps, bitmap);
        ASSERT_EQ(ReferenceChains::LongestFrom(top), kMaxReferenceChain);
        Texmap* aboveBitmap = ChainFrom(top).rbegin()[1];
        aboveBitmap->SetName(_M("Lowest"));

        std::vector<Texmap*> reached;
        std::vector<MissingFile> missing;
        RunOnStackOf(kWindowsMainStack, [&] {
            reached = ReachableMaps({top});
            missing = UsedMissingFiles({top}, 0);
        });
        EXPECT_EQ(reached, ChainFrom(top)) << "each map once, from the top down";
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].path, "/no/such/folder/deepest.png");
        EXPECT_EQ(missing[0].users, std::vector<std::string>{"Deepest"});
        if (IsMultiMap(aboveBitmap)) {
            ASSERT_EQ(missing[0].rows.size(), 1u);
            EXPECT_EQ(missing[0].rows[0].map, "Lowest");
            EXPECT_EQ(missing[0].rows[0].row, 1);
        } else {
            EXPECT_TRUE(missing[0].rows.empty()) << "a UV Jitter has no texture window";
        }
        top->DeleteThis();
    }
}

}  // namespace
