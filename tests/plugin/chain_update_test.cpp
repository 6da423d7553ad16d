// Updating the longest chain of maps references allow, on the stacks the host runs updates on:
// a map rebuilds its stale sub-maps from the deepest up, so the stack holds a rebuild or two
// whatever the length. Chains of the MultiMap, of the UV Jitter, and of both in turn (the two
// plug-in files tell each other whether a map is current).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SubMapUpdate.h"
#include "host/classes/PluginLoader.h"
#include "host/classes/SolidColorMap.h"
#include "iparamb2.h"
#include "map/MultiMapParamIDs.h"
#include "standin/ReferenceChains.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/small_stack.h"
#include "uvjitter/UVJitterParamIDs.h"

namespace {

// Both plug-in files, loaded once for the program.
struct BothPlugins {
    BothPlugins()
        : multiMap(PluginLoader(2025).Load(PluginPath(2025, "Kaleidra.dlt")).release()),
          uvJitter(PluginLoader(2025).Load(PluginPath(2025, "KaleidraUVJitter.dlt")).release()) {}
    LoadedPlugin* multiMap;
    LoadedPlugin* uvJitter;
};

BothPlugins& Plugins() {
    static BothPlugins* const plugins = new BothPlugins;
    return *plugins;
}

// Makes `map` refer to `sub` through its one sub-map slot of the block.
void Attach(Texmap* map, Texmap* sub, bool isMultiMap) {
    IParamBlock2* block = map->GetParamBlock(0);
    if (isMultiMap) {
        ASSERT_EQ(block->Append(pb_submaps, 1, &sub), 0);
    } else {
        ASSERT_TRUE(block->SetValue(jp_texture, 0, sub));
    }
}

bool Current(Texmap* map, TimeValue t) {
    auto* validity = static_cast<FrameValidity*>(map->GetInterface(FRAME_VALIDITY_INTERFACE_ID));
    return validity && validity->CurrentAt(t);
}

}  // namespace

TEST(ChainUpdate, TheLongestChainUpdatesOnAOneMegabyteStack) {
    struct Case {
        const char* what;
        std::function<bool(int)> isMultiMap;  // by level from the bottom
    };
    const Case cases[] = {
        {"MultiMaps", [](int) { return true; }},
        {"UV Jitters", [](int) { return false; }},
        {"both in turn", [](int level) { return level % 2 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The solid colour at the bottom counts too: a chain as long as references allow.
        Texmap* top = new SolidColorMap();
        const int maps = static_cast<int>(kMaxReferenceChain) - 1;
        for (int level = 0; level < maps; ++level) {
            const bool multi = c.isMultiMap(level);
            LoadedPlugin* plugin = multi ? Plugins().multiMap : Plugins().uvJitter;
            auto* map = static_cast<Texmap*>(plugin->Classes().at(0)->Create(FALSE));
            Attach(map, top, multi);
            top = map;
        }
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
