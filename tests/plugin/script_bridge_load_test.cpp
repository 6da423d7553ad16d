// The embedded script's one run per process, in a process of its own: it does not run at load,
// it runs inside the first bridge call, a missing or failing script is tried again at every
// call, and once a run succeeded later shows, updates and closes never run it again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MultiMapParamIDs.h"
#include "standin/ModuleResources.h"
#include "tests/support/script_bridge_support.h"

namespace {

// A script resource placed in front of the plug-in's own: a language-neutral resource 253 of
// type MAXSCRIPT wins over the plug-in's English (Canada) one.
class ScriptResourceOverride {
public:
    ScriptResourceOverride(HINSTANCE m, std::string script) : module(m), text(std::move(script)) {
        resource = {L"MAXSCRIPT",
                    0,
                    nullptr,
                    253,
                    0,
                    reinterpret_cast<const BYTE*>(text.data()),
                    static_cast<DWORD>(text.size())};
        table = {&resource, 1};
        RegisterModuleResources(module, &table);
    }
    ~ScriptResourceOverride() { UnregisterModuleResources(module, &table); }
    ScriptResourceOverride(const ScriptResourceOverride&) = delete;
    ScriptResourceOverride& operator=(const ScriptResourceOverride&) = delete;

private:
    HINSTANCE module;
    std::string text;
    ModuleResource resource{};
    ModuleResourceTable table{};
};

// Takes the plug-in's own resources away for a while, as if the file carried none.
class ResourcesHidden {
public:
    explicit ResourcesHidden(HINSTANCE m) : module(m), tables(RegisteredModuleResources(m)) {
        for (const ModuleResourceTable* t : tables) {
            UnregisterModuleResources(module, t);
        }
    }
    ~ResourcesHidden() {
        for (const ModuleResourceTable* t : tables) {
            RegisterModuleResources(module, t);
        }
    }
    ResourcesHidden(const ResourcesHidden&) = delete;
    ResourcesHidden& operator=(const ResourcesHidden&) = delete;

private:
    HINSTANCE module;
    std::vector<const ModuleResourceTable*> tables;
};

// Defines the show function, then fails. Its text is in the ANSI code page: bytes 0x80 and 0xE9
// are the euro sign and e-acute; some lines end with carriage return and line feed.
const char* const kFailingScript =
    "global kaleidFailingRuns\r\n"
    "if kaleidFailingRuns == undefined do kaleidFailingRuns = 0\r\n"
    "kaleidFailingRuns += 1\r\n"
    "kaleidAnsiText = \"\x80\xE9\"\n"
    "fn fn_From_Cpp_ShowKaleid_Dialog t = (#(\"half loaded\", t))\n"
    "throw \"the script is broken\"\n";

using EmbeddedScriptLoad = ScriptBridgeFixture;

// The interface description exists from load on, before any map asks for it.
TEST_F(EmbeddedScriptLoad, TheInterfaceDescriptionIsBuiltAtLoad) {
    FPInterfaceDesc* desc = MapClass()->GetInterface(IMULTIMAP_ID);
    ASSERT_NE(desc, nullptr);
    EXPECT_STREQ(desc->internal_name, L"IMultiMap");
    EXPECT_EQ(MapClass()->GetParamBlockDescByID(0)->cd, MapClass());
}

TEST_F(EmbeddedScriptLoad, RunsOnceAtTheFirstSuccessfulBridgeCallAndIsRetriedUntilThen) {
    MapHolder holder(NewMap());
    Bind(L"m", holder.map);
    EXPECT_EQ(Eval(L"KaleidraListView"), L"undefined") << "nothing runs at load";

    {
        SCOPED_TRACE("resource missing");
        ResourcesHidden hidden(plugin->Module());
        PressManageTextures(holder.map);
        PressManageTextures(holder.map);
        EXPECT_EQ(ListView(holder.map), nullptr);
        EXPECT_EQ(Eval(L"fn_From_Cpp_ShowKaleid_Dialog"), L"undefined");
        EXPECT_TRUE(script_error_log().empty()) << "a missing script is no error";
    }
    {
        SCOPED_TRACE("script failing");
        ScriptResourceOverride failing(plugin->Module(), kFailingScript);
        PressManageTextures(holder.map);
        EXPECT_EQ(Eval(L"kaleidFailingRuns"), L"1");
        EXPECT_EQ(Eval(L"kaleidAnsiText == \"\u20AC\u00E9\""), L"true");
        // The failed run defined the show function; the bridge looks it up and calls it.
        EXPECT_EQ(Eval(L"m.ListView[1]"), L"\"half loaded\"");
        EXPECT_EQ(script_error_log().size(), 1u) << "the failed run is logged by the runtime";

        // Every bridge call runs the script again: showing again closes the open window first
        // (two calls), and an edit of the sub-maps updates it (one call).
        PressManageTextures(holder.map);
        EXPECT_EQ(Eval(L"kaleidFailingRuns"), L"3");
        Texmap* none = nullptr;
        holder.map->GetParamBlock(0)->Append(pb_submaps, 1, &none);
        EXPECT_EQ(Eval(L"kaleidFailingRuns"), L"4");
        Eval(L"m.ListView = undefined");
    }
    {
        SCOPED_TRACE("the plug-in's own script");
        // Its show cannot build a window in this program (there are no Windows Forms here):
        // the call fails, and the run itself succeeded.
        PressManageTextures(holder.map);
        EXPECT_EQ(ListView(holder.map), nullptr);
        EXPECT_EQ(Eval(L"KaleidraListView == undefined"), L"false");
        // From now on the bridge calls whatever is defined: the recording functions, which a
        // further run of the embedded script would replace.
        RecordEntryCalls();
        PressManageTextures(holder.map);
        MapHolder other(NewMap());
        PressManageTextures(other.map);
        PressManageTextures(holder.map);
        Texmap* none = nullptr;
        holder.map->GetParamBlock(0)->Append(pb_submaps, 1, &none);
        holder.map->GetParamBlock(0)->NotifyDependents(FOREVER, PART_ALL, REFMSG_REF_DELETED);
        EXPECT_EQ(Eval(L"kaleidListViewCalls"),
                  L"#(\"show\", \"show\", \"close\", \"show\", \"update\", \"close\")");
        EXPECT_EQ(Eval(L"kaleidFailingRuns"), L"4");
    }
}

}  // namespace
