// Loads the 2025 build of a plug-in file (Kaleidra.dlt, KaleidraUVJitter.dlt) once per test
// program, as the host does, and creates maps through its class descriptor.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/classes/PluginLoader.h"
#include "imtl.h"
#include "iparamb2.h"

inline std::string PluginPath(int year, const std::string& file = "Kaleidra.dlt") {
    return std::string(KALEIDRA_PLUGIN_DIR) + "/" + std::to_string(year) + "/" + file;
}

// Owns a map for the length of a test.
struct MapHandle {
    explicit MapHandle(Texmap* m) : map(m) {}
    ~MapHandle() { map->DeleteThis(); }
    MapHandle(const MapHandle&) = delete;
    MapHandle& operator=(const MapHandle&) = delete;
    Texmap* operator->() const { return map; }
    IParamBlock2* Block() const { return map->GetParamBlock(0); }
    Texmap* map;
};

// PluginFile::kName names the file in plugins/<year>/.
template <class PluginFile>
class LoadedPluginFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!plugin) {
            plugin = PluginLoader(2025).Load(PluginPath(2025, PluginFile::kName)).release();
        }
    }

    static ClassDesc* MapClass() { return plugin->Classes().at(0); }
    // A new map made by the plug-in; the caller deletes it with DeleteThis.
    static Texmap* NewMap() { return static_cast<Texmap*>(MapClass()->Create(FALSE)); }
    static ParamBlockDesc2* Params() {
        return static_cast<ClassDesc2*>(MapClass())->GetParamBlockDescByID(0);
    }

    // Kept for the whole program: unloading while the test framework still holds maps of a
    // failed test would be worse than leaking the library once.
    static inline LoadedPlugin* plugin = nullptr;
};

struct KaleidraPluginFile {
    static constexpr const char* kName = "Kaleidra.dlt";
};
struct UVJitterPluginFile {
    static constexpr const char* kName = "KaleidraUVJitter.dlt";
};
using LoadedPluginTest = LoadedPluginFileTest<KaleidraPluginFile>;
using LoadedUVJitterTest = LoadedPluginFileTest<UVJitterPluginFile>;
