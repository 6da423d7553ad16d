// The map's texture-manager window through the loaded Kaleidra.dlt: "Manage Textures" calls the
// embedded script's show function and keeps the window value; sub-map edits refresh it; message
// 259, the loss of the last material and the map's deletion close it. Scripts reach the value as
// the map's ListView property of its published IMultiMap interface. Failures inside the script
// functions are reported once and never reach the map.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/classes/SimpleMaterial.h"
#include "map/MultiMapParamIDs.h"
#include "standin/ScriptRuntime.h"
#include "tests/support/script_bridge_support.h"

namespace {

const wchar_t* const kEntryFunctions[] = {L"fn_From_Cpp_ShowKaleid_Dialog",
                                          L"fn_From_Cpp_UpdateKaleid_Dialog",
                                          L"fn_From_Cpp_CloseKaleid_Dialog"};

// A window value whose destruction the test can see.
ValueMetaClass class_tag_Probe(L"Probe");
bool probe_alive = false;
class Probe : public Value {
public:
    Probe() : Value(&class_tag_Probe) { probe_alive = true; }
    ~Probe() override { probe_alive = false; }
};

Value* make_probe(Value**, int) {
    return new Probe();
}

// A native call that fails the way native code does: not with a script error. It also leaves
// an interrupt request behind, as a failing native call may.
Value* failing_native(Value**, int) {
    MAXScript_signals = MAXScript_interrupt;
    throw std::runtime_error("native failure");
}

class ScriptBridge : public ScriptBridgeFixture {
protected:
    void SetUp() override {
        ScriptBridgeFixture::SetUp();
        // The embedded script runs once per process, at the first bridge call; run it now so
        // that redefinitions below are not replaced by it.
        {
            MapHolder scratch(NewMap());
            PressManageTextures(scratch.map);
        }
        // Kept alive while a test replaces them.
        for (const wchar_t* name : kEntryFunctions) {
            saved.push_back(GlobalValue(name)->make_heap_permanent());
        }
        RecordEntryCalls();
        clear_script_error_log();
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved.size(); ++i) {
            SetGlobal(kEntryFunctions[i], saved[i]);
            saved[i]->make_collectable();
        }
    }

    static Value* GlobalValue(const wchar_t* name) {
        Value* thunk = globals->get(Name::intern(name));
        return thunk ? static_cast<GlobalThunk*>(thunk)->cell : nullptr;
    }
    static void SetGlobal(const wchar_t* name, Value* value) {
        static_cast<GlobalThunk*>(globals->get(Name::intern(name)))->cell = value;
    }
    static void SetPrimitive(const wchar_t* name, primitive_fn fn) {
        auto* primitive = new Primitive(name, fn);
        SetGlobal(name, primitive);
    }
    static std::wstring Calls() { return Eval(L"kaleidListViewCalls"); }
    // Message 259 from the map's block, as the host sends it when dependents change.
    static void SendDependentsChanged(Texmap* map) {
        map->GetParamBlock(0)->NotifyDependents(FOREVER, PART_ALL, REFMSG_REF_DELETED);
    }

    std::vector<Value*> saved;
};

TEST_F(ScriptBridge, ShowKeepsTheScriptsWindowValueAndScriptsSeeItAsListView) {
    MapHolder holder(NewMap());
    Bind(L"m", holder.map);
    EXPECT_EQ(Eval(L"m.ListView"), L"undefined");
    PressManageTextures(holder.map);
    Value* window = ListView(holder.map);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->is_permanent());
    EXPECT_EQ(Calls(), L"#(\"show\")");
    EXPECT_EQ(Eval(L"m.ListView.texmap == m"), L"true");
    EXPECT_EQ(Eval(L"m.listview.isOpen"), L"true") << "property names ignore case";

    // Pressing again closes the open window first and releases its value.
    PressManageTextures(holder.map);
    EXPECT_EQ(Calls(), L"#(\"show\", \"close\", \"show\")");
    EXPECT_FALSE(window->is_permanent());
    EXPECT_NE(ListView(holder.map), nullptr);
    // Had the embedded script run again, its own show would have replaced the recording one.
}

TEST_F(ScriptBridge, TwoMapsHoldTheirOwnWindows) {
    MapHolder first(NewMap());
    MapHolder second(NewMap());
    PressManageTextures(first.map);
    PressManageTextures(second.map);
    Value* firstWindow = ListView(first.map);
    Value* secondWindow = ListView(second.map);
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_NE(firstWindow, secondWindow);

    SendDependentsChanged(first.map);
    EXPECT_EQ(ListView(first.map), nullptr);
    EXPECT_FALSE(firstWindow->is_permanent());
    EXPECT_EQ(ListView(second.map), secondWindow);
    EXPECT_TRUE(secondWindow->is_permanent());
    EXPECT_EQ(Calls(), L"#(\"show\", \"show\", \"close\")");
}

// The window's own close box runs only its closing handler, which writes undefined to
// ListView; the next show finds no window and calls no close function.
TEST_F(ScriptBridge, AWindowClosedByItsCloseBoxIsNotClosedAgain) {
    MapHolder holder(NewMap());
    Bind(L"m", holder.map);
    PressManageTextures(holder.map);
    Eval(L"m.ListView.texmap.ListView = undefined");
    EXPECT_EQ(ListView(holder.map), nullptr);
    EXPECT_EQ(Eval(L"m.ListView"), L"undefined");
    PressManageTextures(holder.map);
    EXPECT_EQ(Calls(), L"#(\"show\", \"show\")");
    EXPECT_NE(ListView(holder.map), nullptr);
}

TEST_F(ScriptBridge, ListViewFromScripts) {
    MapHolder holder(NewMap());
    Bind(L"m", holder.map);
    EXPECT_EQ(Eval(L"m.ListView"), L"undefined");
    EXPECT_EQ(Eval(L"m.ListView = undefined; m.ListView"), L"undefined");
    EXPECT_EQ(ListView(holder.map), nullptr);

    // Any other value is kept as it is, and alive while the map holds it.
    Value* key = Name::intern(L"kaleidMakeProbe");
    globals->put(key, new GlobalThunk(key, new Primitive(L"kaleidMakeProbe", make_probe)));
    Eval(L"m.ListView = kaleidMakeProbe(); ok");
    Collectable::gc();
    ASSERT_TRUE(probe_alive);
    EXPECT_EQ(ListView(holder.map)->tag, &class_tag_Probe);
    EXPECT_EQ(Eval(L"m.ListView = #(1, 2, 3); m.ListView"), L"#(1, 2, 3)");
    EXPECT_EQ(Eval(L"m.ListView = undefined; m.ListView"), L"undefined");
    Collectable::gc();
    EXPECT_FALSE(probe_alive) << "a replaced value is let go";
    EXPECT_EQ(Calls(), L"#()") << "assigning ListView calls no script function";
    EXPECT_TRUE(script_error_log().empty());
}

TEST_F(ScriptBridge, TheInterfaceDescriptionIsRegisteredWithTheClass) {
    FPInterfaceDesc* desc = MapClass()->GetInterface(IMULTIMAP_ID);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(MapClass()->NumInterfaces(), 1);
    EXPECT_EQ(MapClass()->GetInterface(L"imultimap"), desc);
    EXPECT_STREQ(desc->internal_name, L"IMultiMap");
    EXPECT_EQ(desc->description, 0);
    EXPECT_EQ(desc->cd, MapClass());
    EXPECT_EQ(desc->flags, 0u);
    EXPECT_EQ(desc->functions.Count(), 0);
    ASSERT_EQ(desc->props.Count(), 1);
    const FPPropDef* prop = desc->props[0];
    EXPECT_STREQ(prop->internal_name, L"ListView");
    EXPECT_EQ(prop->getter_ID, 0);
    EXPECT_EQ(prop->setter_ID, 1);
    EXPECT_EQ(prop->description, 0);
    EXPECT_EQ(prop->prop_type, 64);

    MapHolder holder(NewMap());
    FPMixinInterface* fpi = Interface(holder.map);
    ASSERT_NE(fpi, nullptr);
    EXPECT_EQ(fpi->GetDesc(), desc);
    EXPECT_TRUE(fpi->GetID() == IMULTIMAP_ID);
    EXPECT_EQ(fpi->GetDescByID(IMULTIMAP_ID), desc);
    EXPECT_EQ(fpi->GetDescByID(Interface_ID(0x2D5D2030, 0)), &FPInterface::nullInterface);
    EXPECT_EQ(holder.map->GetInterface(Interface_ID(1, 2)), nullptr);
}

TEST_F(ScriptBridge, DispatchByFunctionID) {
    MapHolder holder(NewMap());
    FPMixinInterface* fpi = Interface(holder.map);
    Value* window = new Array(0);

    FPValue result;
    result.Load(TYPE_INT, 5);
    EXPECT_EQ(fpi->Invoke(0, 0, result), FPS_OK);
    EXPECT_EQ(result.type, 64);
    EXPECT_EQ(result.v, nullptr) << "no window: null";

    FPParams set(1, TYPE_VALUE, window);
    EXPECT_EQ(fpi->Invoke(1, 0, result, &set), FPS_OK);
    EXPECT_EQ(ListView(holder.map), window);
    FPParams clear(1, TYPE_VALUE, static_cast<Value*>(&undefined));
    EXPECT_EQ(fpi->Invoke(1, 0, result, &clear), FPS_OK);
    EXPECT_EQ(ListView(holder.map), nullptr) << "undefined is stored as no window";

    for (FunctionID other : {2, -1, 100}) {
        SCOPED_TRACE("function " + std::to_string(other));
        EXPECT_EQ(fpi->Invoke(other, 0, result, &set), FPS_NO_SUCH_FUNCTION);
        EXPECT_EQ(ListView(holder.map), nullptr);
    }

    FPParams empty;
    for (FPParams* params : {&empty, static_cast<FPParams*>(nullptr)}) {
        try {
            fpi->Invoke(1, 0, result, params);
            ADD_FAILURE() << "the setter without an argument must raise";
        } catch (const MaxSDK::Util::OutOfRangeException& e) {
            EXPECT_STREQ(e.what(),
                         "Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
        }
    }
}

TEST_F(ScriptBridge, AScriptErrorInShowIsReportedOnceAndLeavesNoWindow) {
    MapHolder holder(NewMap());
    Eval(
        L"fn fn_From_Cpp_ShowKaleid_Dialog t = (append kaleidListViewCalls \"broken show\"; "
        L"throw \"the window failed\")");
    PressManageTextures(holder.map);
    EXPECT_EQ(ListView(holder.map), nullptr);
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_EQ(script_error_log()[0].rfind(L"Kaleid BitmapList\n", 0), 0u) << "the caption";
    EXPECT_NE(script_error_log()[0].find(L"the window failed"), std::wstring::npos);

    // The map keeps working: its block, its evaluation and a working show.
    holder.map->GetParamBlock(0)->SetValue(pb_seed, 0, 77);
    EXPECT_EQ(holder.map->GetParamBlock(0)->GetInt(pb_seed, 0), 77);
    EXPECT_EQ(Calls(), L"#(\"broken show\")");
    RecordEntryCalls();
    PressManageTextures(holder.map);
    EXPECT_NE(ListView(holder.map), nullptr);
    EXPECT_EQ(Calls(), L"#(\"show\")");
    EXPECT_EQ(script_error_log().size(), 1u);
}

// A native exception inside a called primitive is reported as an unknown system exception,
// and the runtime's error position and interrupt signals are cleared, so scripts run on.
TEST_F(ScriptBridge, ANativeExceptionIsReportedAndClearsTheErrorState) {
    MapHolder holder(NewMap());
    MAXScript_TLS* tls = get_MAXScript_TLS();
    tls->source_file = L"stale.ms";
    tls->source_line = 7;
    SetPrimitive(kEntryFunctions[0], failing_native);
    PressManageTextures(holder.map);
    EXPECT_EQ(ListView(holder.map), nullptr);
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_EQ(script_error_log()[0].rfind(L"Kaleid BitmapList\n", 0), 0u);
    EXPECT_NE(script_error_log()[0].find(L"Unknown system exception"), std::wstring::npos);
    EXPECT_EQ(MAXScript_signals.load(), 0);
    EXPECT_EQ(tls->source_line, 0);
    EXPECT_EQ(tls->source_file, L"");
    EXPECT_EQ(Eval(L"1 + 1"), L"2");
}

// A script error restores the caller's error position instead of clearing it.
TEST_F(ScriptBridge, AScriptErrorKeepsTheCallersErrorPosition) {
    MapHolder holder(NewMap());
    MAXScript_TLS* tls = get_MAXScript_TLS();
    tls->source_file = L"caller.ms";
    tls->source_line = 9;
    Eval(L"fn fn_From_Cpp_ShowKaleid_Dialog t = (throw \"broken\")");
    PressManageTextures(holder.map);
    EXPECT_EQ(tls->source_file, L"caller.ms");
    EXPECT_EQ(tls->source_line, 9);
    EXPECT_EQ(script_error_log().size(), 1u);
    tls->source_file.clear();
    tls->source_line = 0;
}

TEST_F(ScriptBridge, DeletingAMapClosesItsWindowFirst) {
    auto* map = NewMap();
    MapHolder holder(map);
    map->GetParamBlock(0)->SetValue(pb_seed, 0, 4242);
    Eval(
        L"fn fn_From_Cpp_CloseKaleid_Dialog lv = (append kaleidListViewCalls "
        L"(\"close seed \" + lv.texmap.seed as string); lv.texmap.ListView = undefined)");
    PressManageTextures(map);
    Value* window = ListView(map);
    ASSERT_NE(window, nullptr);
    map->DeleteThis();
    EXPECT_EQ(holder.map, nullptr);
    EXPECT_EQ(Calls(), L"#(\"show\", \"close seed 4242\")");
    EXPECT_FALSE(window->is_permanent());
}

// Message 259 and the loss of a reference close the window only when no material uses the map.
struct DependentsCase {
    const char* name;
    int materials;  // materials using the map
    bool dropOne;   // one material drops the map (else the block sends message 259)
    bool windowStaysOpen;
};

class WindowAndDependents : public ScriptBridge,
                            public ::testing::WithParamInterface<DependentsCase> {};

TEST_P(WindowAndDependents, ClosesWhenNoMaterialUsesTheMap) {
    const DependentsCase& c = GetParam();
    MapHolder holder(NewMap());
    std::vector<std::unique_ptr<SimpleMaterial>> materials;
    for (int i = 0; i < c.materials; ++i) {
        materials.push_back(std::make_unique<SimpleMaterial>());
        materials.back()->SetSubTexmap(0, holder.map);
    }
    PressManageTextures(holder.map);
    ASSERT_NE(ListView(holder.map), nullptr);
    if (c.dropOne) {
        materials.back()->DeleteReference(0);
    } else {
        SendDependentsChanged(holder.map);
    }
    ASSERT_NE(holder.map, nullptr);
    EXPECT_EQ(ListView(holder.map) != nullptr, c.windowStaysOpen);
    EXPECT_EQ(Calls(), c.windowStaysOpen ? L"#(\"show\")" : L"#(\"show\", \"close\")");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowAndDependents,
    ::testing::Values(DependentsCase{"message259_NoMaterial", 0, false, false},
                      DependentsCase{"message259_UsedByAMaterial", 1, false, true},
                      DependentsCase{"lastMaterialDropsTheMap", 1, true, false},
                      DependentsCase{"oneOfTwoMaterialsDropsTheMap", 2, true, true}),
    [](const ::testing::TestParamInfo<DependentsCase>& param) { return param.param.name; });

TEST_F(ScriptBridge, ACloneHasNoWindow) {
    MapHolder source(NewMap());
    PressManageTextures(source.map);
    Value* window = ListView(source.map);
    ASSERT_NE(window, nullptr);
    RemapDir& remap = NewRemapDir();
    MapHolder clone(static_cast<Texmap*>(remap.CloneRef(source.map)));
    remap.DeleteThis();
    ASSERT_NE(clone.map, nullptr);
    EXPECT_EQ(ListView(clone.map), nullptr);
    EXPECT_EQ(ListView(source.map), window);
    Bind(L"c", clone.map);
    EXPECT_EQ(Eval(L"c.ListView"), L"undefined");
    EXPECT_EQ(Calls(), L"#(\"show\")");
}

TEST_F(ScriptBridge, TheWindowValueLivesWhileHeldAndIsCollectableAfterClosing) {
    MapHolder holder(NewMap());
    SetPrimitive(kEntryFunctions[0], make_probe);
    Eval(L"fn fn_From_Cpp_CloseKaleid_Dialog lv = (append kaleidListViewCalls \"close\")");
    PressManageTextures(holder.map);
    ASSERT_TRUE(probe_alive);
    Collectable::gc();
    EXPECT_TRUE(probe_alive) << "the map holds the window value";
    EXPECT_EQ(ListView(holder.map)->tag, &class_tag_Probe);

    SendDependentsChanged(holder.map);
    EXPECT_EQ(ListView(holder.map), nullptr);
    Collectable::gc();
    EXPECT_FALSE(probe_alive) << "a closed window's value is collectable";
}

// A value a script assigns to ListView lives exactly as long as some map holds it: replacing
// it, clearing it (as the close box does) or deleting the map lets go, and a value two maps
// hold lives until both have let go.
TEST_F(ScriptBridge, AnAssignedValueLivesWhileAMapHoldsIt) {
    Value* key = Name::intern(L"kaleidMakeProbe");
    globals->put(key, new GlobalThunk(key, new Primitive(L"kaleidMakeProbe", make_probe)));
    auto first = std::make_unique<MapHolder>(NewMap());
    MapHolder second(NewMap());
    Bind(L"m1", first->map);
    Bind(L"m2", second.map);
    const auto alive_after_gc = [] {
        Collectable::gc();
        return probe_alive;
    };
    const struct {
        const char* what;
        const wchar_t* let_go;  // run after m1 alone holds a new probe
    } cases[] = {
        {"replaced", L"m1.ListView = #(1)"},
        {"cleared", L"m1.ListView = undefined"},
        {"assigned again, then cleared", L"m1.ListView = m1.ListView; m1.ListView = undefined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Eval(L"m1.ListView = kaleidMakeProbe(); ok");
        EXPECT_TRUE(alive_after_gc());
        Eval(c.let_go);
        EXPECT_FALSE(alive_after_gc());
    }
    // Shared: each map's release alone keeps it; deleting the last holding map frees it.
    Eval(L"m1.ListView = m2.ListView = kaleidMakeProbe(); ok");
    Eval(L"m2.ListView = undefined");
    EXPECT_TRUE(alive_after_gc()) << "m1 still holds it";
    // Deleting the map closes its window first: a close function that accepts a probe.
    Eval(L"fn fn_From_Cpp_CloseKaleid_Dialog lv = ok");
    Eval(L"m1 = m2 = undefined");
    first.reset();
    EXPECT_FALSE(alive_after_gc()) << "the deleted map held it";
    EXPECT_TRUE(script_error_log().empty());
}

// An edit of the sub-map list made by a running script function refreshes the window from
// inside that function; the nested bridge call returns to it with its locals and the thread's
// script state as they were.
TEST_F(ScriptBridge, AnUpdateFromInsideARunningScriptReturnsToItIntact) {
    MapHolder holder(NewMap());
    Bind(L"m", holder.map);
    PressManageTextures(holder.map);
    Eval(L"global kaleidNestLog = #()");
    Eval(
        LR"(fn fn_From_Cpp_UpdateKaleid_Dialog lv = (
        local mine = "inner"
        local n = lv.texmap.submaps.count
        append kaleidNestLog (mine + " sees " + n as string)
    ))");
    MAXScript_TLS* tls = get_MAXScript_TLS();
    ValueLocalsHeader* locals = tls->current_locals_frame;
    const std::size_t stackTop = tls->stack_top;
    const int evaluationDepth = tls->evaluation_depth;
    const int allocDepth = tls->alloc_frame_depth;

    EXPECT_EQ(Eval(LR"(fn kaleidEditMaps m = (
            local before = "outer " + m.submaps.count as string
            local calls = kaleidNestLog.count
            append m.submaps undefined
            before + " then " + m.submaps.count as string + ", " + calls as string + " calls before"
        )
        kaleidEditMaps m)"),
              L"\"outer 0 then 1, 0 calls before\"");
    EXPECT_EQ(Eval(L"kaleidNestLog"), L"#(\"inner sees 1\")");
    EXPECT_EQ(tls->current_locals_frame, locals);
    EXPECT_EQ(tls->stack_top, stackTop);
    EXPECT_EQ(tls->evaluation_depth, evaluationDepth);
    EXPECT_EQ(tls->alloc_frame_depth, allocDepth);
    EXPECT_TRUE(script_error_log().empty());
    EXPECT_NE(ListView(holder.map), nullptr);
}

// The same from inside a bridge call: a close function that edits the sub-map list before its
// window lets go of the map runs the update function within itself. (Showing again closes the
// open window; a close caused by a message of the block itself would not hear the block's
// nested message.)
TEST_F(ScriptBridge, ABridgeCallInsideABridgeCallReturnsToIt) {
    MapHolder holder(NewMap());
    PressManageTextures(holder.map);
    Eval(L"global kaleidNestLog = #()");
    Eval(
        LR"(fn fn_From_Cpp_UpdateKaleid_Dialog lv = (
        local mine = "update"
        append kaleidNestLog (mine + " " + lv.texmap.submaps.count as string)
    ))");
    Eval(
        LR"(fn fn_From_Cpp_CloseKaleid_Dialog lv = (
        local mine = "close"
        append lv.texmap.submaps undefined
        append kaleidNestLog (mine + " " + lv.texmap.submaps.count as string)
        lv.texmap.ListView = undefined
    ))");
    Value* first = ListView(holder.map);
    PressManageTextures(holder.map);  // closes the open window first
    EXPECT_EQ(Eval(L"kaleidNestLog"), L"#(\"update 1\", \"close 1\")");
    EXPECT_FALSE(first->is_permanent());
    EXPECT_NE(ListView(holder.map), nullptr);
    EXPECT_NE(ListView(holder.map), first);
    EXPECT_TRUE(script_error_log().empty());
}

}  // namespace
