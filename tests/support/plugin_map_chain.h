// Chains of the family's maps as long as references allow, made by both plug-in files as the
// host loads them: MultiMaps, UV Jitters, or both in turn, each map's sub-map the map below.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/classes/PluginLoader.h"
#include "imtl.h"
#include "iparamb2.h"
#include "map/MultiMapParamIDs.h"
#include "tests/support/LoadedPluginFixture.h"
#include "uvjitter/UVJitterParamIDs.h"

// Both plug-in files, loaded once for the program.
struct BothPlugins {
    BothPlugins()
        : multiMap(PluginLoader(2025).Load(PluginPath(2025, "Kaleidra.dlt")).release()),
          uvJitter(PluginLoader(2025).Load(PluginPath(2025, "KaleidraUVJitter.dlt")).release()) {}
    LoadedPlugin* multiMap;
    LoadedPlugin* uvJitter;
};

inline BothPlugins& Plugins() {
    static BothPlugins* const plugins = new BothPlugins;
    return *plugins;
}

inline bool IsMultiMap(Texmap* map) {
    return map->ClassID() == Plugins().multiMap->Classes().at(0)->ClassID();
}

// Makes `map` refer to `sub` through its sub-map list (a MultiMap) or its texture (a UV
// Jitter).
inline void Attach(Texmap* map, Texmap* sub) {
    IParamBlock2* block = map->GetParamBlock(0);
    if (IsMultiMap(map)) {
        block->Append(pb_submaps, 1, &sub);
        const int count = block->Count(pb_submaps);
        ASSERT_TRUE(count > 0 && block->GetTexmap(pb_submaps, 0, count - 1) == sub);
    } else {
        ASSERT_TRUE(block->SetValue(jp_texture, 0, sub));
    }
}

// Which map the chain has at each level, counted from the bottom.
struct ChainKind {
    const char* what;
    std::function<bool(int level)> isMultiMap;
};

inline const std::vector<ChainKind>& ChainKinds() {
    static const std::vector<ChainKind> kinds = {
        {"MultiMaps", [](int) { return true; }},
        {"UV Jitters", [](int) { return false; }},
        {"both in turn", [](int level) { return level % 2 == 0; }},
    };
    return kinds;
}

// `maps` new maps of the kind over `bottom`, built from the bottom up; returns the top, which
// nothing refers to yet.
inline Texmap* NewPluginMapChain(const ChainKind& kind, int maps, Texmap* bottom) {
    Texmap* top = bottom;
    for (int level = 0; level < maps; ++level) {
        LoadedPlugin* plugin = kind.isMultiMap(level) ? Plugins().multiMap : Plugins().uvJitter;
        auto* map = static_cast<Texmap*>(plugin->Classes().at(0)->Create(FALSE));
        Attach(map, top);
        top = map;
    }
    return top;
}

// The maps of a chain from top down to the first map without sub-maps, that one included.
inline std::vector<Texmap*> ChainFrom(Texmap* top) {
    std::vector<Texmap*> chain{top};
    while (chain.back()->NumSubTexmaps() > 0 && chain.back()->GetSubTexmap(0)) {
        chain.push_back(chain.back()->GetSubTexmap(0));
    }
    return chain;
}
