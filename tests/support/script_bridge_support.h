// What the tests of the script bridge share: maps of the loaded plug-in kept alive by a holder
// that is no material, the rollout's "Manage Textures" pressed through the map's own dialog
// procedure, and the map's ListView read through its published interface.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/scripting/HostScriptClasses.h"
#include "ifnpub.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "resources/resource.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/script_test_support.h"
#include "winuser.h"

#define IMULTIMAP_ID Interface_ID(0x2D5D2030, 0x45C54488)

// Holds one map the way an editor slot would: a dependent that is neither a material nor a
// map, so a wrapper collected by the script runtime never deletes the map under a test. The
// map is deleted with the holder (if it is not gone already), whatever else still refers to it.
class MapHolder : public ReferenceMaker {
public:
    explicit MapHolder(Texmap* m) { ReplaceReference(0, m); }
    ~MapHolder() override {
        if (map) {
            map->DeleteThis();
        }
    }
    Texmap* map = nullptr;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? map : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0) {
            map = static_cast<Texmap*>(t);
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
};

// Entry functions that stand in for the window: showing returns a RecordedListView value for
// the map, closing writes undefined to the map's ListView as the window's closing handler does,
// and every call is appended to kaleidListViewCalls. Tests of the bridge define them after the
// embedded script has run: the bridge looks the functions up by name at every call.
inline const wchar_t* const kRecordingEntryFunctions =
    L"global kaleidListViewCalls = #()\n"
    L"struct RecordedListView (texmap, isOpen = true)\n"
    L"fn fn_From_Cpp_ShowKaleid_Dialog texmap = (\n"
    L"    append kaleidListViewCalls \"show\"\n"
    L"    RecordedListView texmap:texmap)\n"
    L"fn fn_From_Cpp_UpdateKaleid_Dialog listView = (\n"
    L"    append kaleidListViewCalls \"update\"\n"
    L"    ok)\n"
    L"fn fn_From_Cpp_CloseKaleid_Dialog listView = (\n"
    L"    append kaleidListViewCalls \"close\"\n"
    L"    listView.isOpen = false\n"
    L"    if listView.texmap != undefined do listView.texmap.ListView = undefined\n"
    L"    ok)\n";

class ScriptBridgeFixture : public LoadedPluginTest {
protected:
    void SetUp() override {
        init_MAXScript();
        install_host_script_classes();
        clear_script_error_log();
    }

    // The map's IMultiMap interface, as the host finds it.
    static FPMixinInterface* Interface(Texmap* map) {
        return dynamic_cast<FPMixinInterface*>(map->GetInterface(IMULTIMAP_ID));
    }

    // The map's window value through the property's getter (function 0).
    static Value* ListView(Texmap* map) {
        FPValue result;
        EXPECT_EQ(Interface(map)->Invoke(0, 0, result), FPS_OK);
        EXPECT_EQ(result.type, TYPE_VALUE);
        return result.v;
    }

    // Presses "Manage Textures" on the map's rollout: the procedure the map installs on its
    // block descriptor gets the button's WM_COMMAND. Without a window system no rollout is
    // built, but the procedure is installed all the same.
    static void PressManageTextures(Texmap* map) {
        IMtlParams imp;
        ParamDlg* dlg = map->CreateParamDlg(nullptr, &imp);
        ASSERT_EQ(dlg, nullptr) << "these tests run without a window system";
        ParamMap2UserDlgProc* proc = Params()->GetUserDlgProc(0);
        ASSERT_NE(proc, nullptr);
        proc->DlgProc(0, nullptr, nullptr, WM_COMMAND, MAKEWPARAM(IDC_MANAGE_TEXTURES, BN_CLICKED),
                      0);
        Params()->SetUserDlgProc(0, nullptr);
        proc->DeleteThis();
    }

    // Binds the script global `name` to the wrapper of map.
    static void Bind(const wchar_t* name, Texmap* map) {
        Value* key = Name::intern(name);
        globals->put(key, new GlobalThunk(key, MAXClass::make_wrapper_for(map)));
    }

    // Replaces the three entry functions by the recording ones above.
    static void RecordEntryCalls() { Eval(kRecordingEntryFunctions); }

    // The printed value of a script expression; fails the test on a script error.
    static std::wstring Eval(const std::wstring& text) {
        ScriptRun run = run_script(text);
        EXPECT_EQ(run.error, L"") << std::string(text.begin(), text.end());
        return run.result;
    }
};
