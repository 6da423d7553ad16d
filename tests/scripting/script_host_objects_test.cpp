// Host objects in scripts, through maps made by the loaded plug-in: block parameters as
// properties, table parameters as live arrays with the map's own change handling, the
// constructible bitmap texture, and errors that leave the block as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <set>
#include <string>
#include <tuple>

#include "host/classes/BitmapTexture.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/scripting/HostScriptClasses.h"
#include "host/scripting/MAXWrapper.h"
#include "host/scripting/ScriptClass.h"
#include "map/MultiMapParamIDs.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/ReferenceChains.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/paramblock_test_support.h"
#include "tests/support/script_test_support.h"

namespace {

const std::string kOak = std::string(KALEIDRA_EXAMPLES_DIR) + "/scene/textures/oak.png";
const std::string kDemo = std::string(KALEIDRA_EXAMPLES_DIR) + "/demo/demo.png";

std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

class ScriptHostObjects : public LoadedPluginTest {
protected:
    void SetUp() override {
        init_MAXScript();
        install_host_script_classes();
    }

    // Binds the script global `name` to the wrapper of `target`.
    static void Bind(const wchar_t* name, ReferenceTarget* target) {
        Value* key = Name::intern(name);
        globals->put(key, new GlobalThunk(key, MAXClass::make_wrapper_for(target)));
    }

    // Defines the plug-in's map class as `Kaleidra`, as a scene's scripts see it.
    static void DefineKaleidra() {
        static ScriptClass* const kaleidra = [] {
            auto* made = new ScriptClass(L"Kaleidra", MapClass());
            made->make_heap_static();
            return made;
        }();
        define_script_class(L"Kaleidra", kaleidra);
    }

    // Runs the script and fails the test with the script's error report if it raised one.
    static ScriptRun Run(const std::wstring& text) {
        ScriptRun run = run_script(text);
        EXPECT_EQ(run.error, L"") << "script: " << std::string(text.begin(), text.end());
        return run;
    }
};

std::vector<int> Ints(IParamBlock2* block, ParamID id) {
    std::vector<int> values;
    for (int i = 0; i < block->Count(id); ++i) {
        values.push_back(block->GetInt(id, 0, i));
    }
    return values;
}

// Colours of the map over several keys and positions; equal lists mean the same render.
std::vector<std::tuple<float, float, float>> Render(Texmap* map) {
    Interval valid = FOREVER;
    map->Update(0, valid);
    std::vector<std::tuple<float, float, float>> colours;
    SimpleShadeContext sc;
    for (int key = 0; key < 12; ++key) {
        for (float u : {0.1f, 0.45f, 0.8f}) {
            sc.NewSample();
            sc.mtlNum = key;
            sc.SetUVW(1, Point3(u, 1.0f - u, 0.0f));
            const AColor c = map->EvalColor(sc);
            colours.emplace_back(c.r, c.g, c.b);
        }
    }
    return colours;
}

TEST_F(ScriptHostObjects, AppendingABitmapGrowsAllListsAndRendersAsTheNativeEdit) {
    MapHandle scripted(NewMap());
    MapHandle native(NewMap());
    Bind(L"m", scripted.map);
    Run(L"append m.submaps (BitmapTex filename:\"" + Wide(kOak) +
        L"\")\n"
        L"append m.SUBMAPS (BitmapTexture fileName:\"" +
        Wide(kDemo) +
        L"\")\n"
        L"m.probability[2] = 7\n"
        L"m.submap_on[1] = false\n"
        L"m.submap_on[1] = true\n"
        L"m.seed = 5");

    IParamBlock2* block = scripted.Block();
    // The map's change handling grew the switch and weight lists with the sub-map list.
    EXPECT_EQ(block->Count(pb_submaps), 2);
    EXPECT_EQ(block->Count(pb_submap_on), 2);
    EXPECT_EQ(block->Count(pb_probability), 2);
    EXPECT_EQ(scripted->NumSubTexmaps(), 2);
    auto* second = dynamic_cast<BitmapTex*>(block->GetTexmap(pb_submaps, 0, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::wstring(second->GetMapName()), Wide(kDemo));

    for (const std::string& file : {kOak, kDemo}) {
        auto* bitmap = new BitmapTexture();
        const std::wstring name = Wide(file);
        bitmap->SetMapName(name.c_str());
        Texmap* sub = bitmap;
        native.Block()->Append(pb_submaps, 1, &sub);
    }
    native.Block()->SetValue(pb_probability, 0, 7, 1);
    native.Block()->SetValue(pb_seed, 0, 5);

    EXPECT_EQ(Ints(block, pb_probability), Ints(native.Block(), pb_probability));
    EXPECT_EQ(Ints(block, pb_submap_on), Ints(native.Block(), pb_submap_on));
    const auto colours = Render(scripted.map);
    EXPECT_EQ(colours, Render(native.map));
    // The images were read: the comparison is between real pictures, not two black maps.
    const std::set<std::tuple<float, float, float>> distinct(colours.begin(), colours.end());
    EXPECT_GT(distinct.size(), 2u);
}

TEST_F(ScriptHostObjects, TableParametersAreLiveArrays) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    for (int i = 0; i < 4; ++i) {
        Texmap* none = nullptr;
        block->Append(pb_submaps, 1, &none);
        block->SetValue(pb_probability, 0, 10 * (i + 1), i);
    }
    Bind(L"m", map.map);

    // deleteItem shifts the later entries down.
    Run(L"deleteItem m.probability 2");
    EXPECT_EQ(Ints(block, pb_probability), (std::vector<int>{10, 30, 40}));

    // An alias of the table sees later changes: it is the block, not a copy.
    const ScriptRun alias =
        Run(L"p = m.probability\n"
            L"m.probability[1] = 99\n"
            L"format \"% % % %\" p[1] p.count p[9] (p as array)");
    EXPECT_EQ(alias.printed, L"99 3 undefined #(99, 30, 40)");

    // .count changes the table; assigning a whole array replaces it.
    Run(L"m.probability.count = 5");
    EXPECT_EQ(block->Count(pb_probability), 5);
    Run(L"m.probability = #(1, 2)");
    EXPECT_EQ(Ints(block, pb_probability), (std::vector<int>{1, 2}));
    // Another table's live array is copied in as a plain array would be.
    Run(L"m.submap_on = m.probability");
    EXPECT_EQ(Ints(block, pb_submap_on), (std::vector<int>{1, 1}));
    const ScriptRun found = Run(L"findItem (m.probability as array) 2");
    EXPECT_EQ(found.result, L"2");
    // A loop walks the table as it was when the loop began, even when the body changes it.
    const ScriptRun walked =
        Run(L"for p, i in m.probability collect (append m.probability (p + 10); #(p, i))");
    EXPECT_EQ(walked.result, L"#(#(1, 1), #(2, 2))");
    EXPECT_EQ(Ints(block, pb_probability), (std::vector<int>{1, 2, 11, 12}));
    Run(L"m.probability = #(1, 2)");

    // Growing the sub-map list by its count also grows the others (the map's handling).
    Run(L"m.submaps.count = 6");
    EXPECT_EQ(block->Count(pb_submap_on), 6);
    EXPECT_EQ(block->Count(pb_probability), 6);
}

TEST_F(ScriptHostObjects, PropertiesAreBlockParametersByNameInTheUnitsShown) {
    MapHandle map(NewMap());
    Bind(L"m", map.map);
    Run(L"m.ROTATE = 90\nm.Seed = 3\nm.use_color = true\nm.blur = 2.5");
    IParamBlock2* block = map.Block();
    EXPECT_NEAR(block->GetFloat(pb_rotate, 0), 3.14159265f / 2.0f, 1e-5f);  // stored in radians
    EXPECT_EQ(block->GetInt(pb_seed, 0), 3);
    EXPECT_EQ(block->GetInt(pb_use_color, 0), 1);
    const ScriptRun read = Run(L"format \"% % % %\" m.rotate m.seed m.use_color m.blur");
    EXPECT_EQ(read.printed, L"90.0 3 true 2.5");

    // Sub-maps are wrappers of the very object in the block.
    Texmap* sub = new BitmapTexture();
    block->Append(pb_submaps, 1, &sub);
    const ScriptRun same =
        Run(L"b = m.submaps[1]\n"
            L"b.filename = \"x.png\"\n"
            L"format \"% %\" (b == m.submaps[1]) b.file_name");
    EXPECT_EQ(same.printed, L"true x.png");
    EXPECT_EQ(std::wstring(static_cast<BitmapTex*>(sub)->GetMapName()), L"x.png");
    // Names read one after the other share their text: a string changed in place is its own,
    // and a name set natively shows at the next read.
    const ScriptRun names =
        Run(L"b = m.submaps[1]\n"
            L"s = b.filename\n"
            L"s[1] = \"y\"\n"
            L"format \"% %\" s b.filename");
    EXPECT_EQ(names.printed, L"y.png x.png");
    static_cast<BitmapTex*>(sub)->SetMapName(L"z.png");
    EXPECT_EQ(Run(L"m.submaps[1].filename").result, L"\"z.png\"");
    EXPECT_EQ(Run(L"m.submaps[1].reload()").result, L"OK");
}

TEST_F(ScriptHostObjects, BadValuesRaiseErrorsAndLeaveTheBlockAsItWas) {
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    for (int w : {5, 6}) {
        Texmap* none = nullptr;
        block->Append(pb_submaps, 1, &none);
        block->SetValue(pb_probability, 0, w, block->Count(pb_probability) - 1);
    }
    Bind(L"m", map.map);
    struct Case {
        const wchar_t* script;
        const wchar_t* message_part;
    };
    const Case cases[] = {
        {L"m.probability[3] = 1", L"out of range"},
        {L"deleteItem m.probability 3", L"out of range"},
        {L"m.probability[1] = \"heavy\"", L"heavy"},
        {L"m.probability = #(1, \"x\")", L"\"x\""},
        {L"m.submaps[1] = 4", L"texture map"},
        {L"m.no_such_thing", L"no_such_thing"},
        {L"m.seed = #seven", L"seven"},
        {L"m.probability.count = 1000000000", L"too large"},
        {L"m.submaps.count = 1000000000", L"too large"},
        {L"BitmapTex filename:3", L"filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script, c.script + wcslen(c.script)));
        const ScriptRun run = run_script(c.script);
        EXPECT_NE(run.error.find(c.message_part), std::wstring::npos)
            << "error: " << std::string(run.error.begin(), run.error.end());
        EXPECT_EQ(Ints(block, pb_probability), (std::vector<int>{5, 6}));
        EXPECT_EQ(block->Count(pb_submaps), 2);
    }
}

// A map refers to no map that refers back to it, directly or through others: the assignment,
// the element, the append are refused with an error naming the map, and every list of the
// map stays as it was.
TEST_F(ScriptHostObjects, ReferenceLoopsAreRefusedAndChangeNothing) {
    DefineKaleidra();
    MapHandle map(NewMap());
    IParamBlock2* block = map.Block();
    Texmap* none = nullptr;
    block->Append(pb_submaps, 1, &none);
    block->SetValue(pb_probability, 0, 4, 0);
    map->SetName(L"Top");
    Bind(L"m", map.map);
    // m is the top of a chain m -> a -> b; b then reaches m through two others.
    Run(L"a = Kaleidra(); b = Kaleidra(); append m.submaps a; append a.submaps b");
    const wchar_t* loops[] = {
        L"m.submaps[1] = m",
        L"append m.submaps m",
        L"m.submaps = #(undefined, m)",
        L"a.submaps = #(m)",
        L"append b.submaps m",
        L"b.submaps = #(a)",
        L"b.submaps.count = 1; b.submaps[1] = m",
    };
    for (const wchar_t* script : loops) {
        SCOPED_TRACE(std::string(script, script + wcslen(script)));
        const ScriptRun run = run_script(script);
        EXPECT_NE(run.error.find(L"Parameter submaps refused a map that refers back to its owner "
                                 L"(a reference loop): "),
                  std::wstring::npos)
            << std::string(run.error.begin(), run.error.end());
        EXPECT_EQ(Ints(block, pb_probability), (std::vector<int>{4, 1}));
        EXPECT_EQ(Ints(block, pb_submap_on), (std::vector<int>{1, 1}));
        ASSERT_EQ(block->Count(pb_submaps), 2);
        EXPECT_EQ(block->GetTexmap(pb_submaps, 0, 0), nullptr);
        EXPECT_EQ(Run(L"a.submaps.count").result, L"1");
        Run(L"b.submaps.count = 0");
    }
    EXPECT_NE(run_script(L"m.submaps[1] = m").error.find(L"Top:Kaleidra"), std::wstring::npos)
        << "the refused map is named";
    Run(L"a = undefined; b = undefined");
}

// A chain of maps a script built goes with the collection that finds it unused, whether the
// script dropped it or detached it from a map still in use: the longest chain references make,
// m on top and the probe at the bottom included.
TEST_F(ScriptHostObjects, LongChainsAScriptLetsGoOfGoWithTheCollection) {
    DefineKaleidra();
    const struct {
        const char* way;
        const wchar_t* letGo;
    } cases[] = {
        {"dropped", L"k = undefined; k2 = undefined"},
        {"detached", L"append m.submaps k; k = undefined; k2 = undefined; m.submaps = #()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        MapHandle map(NewMap());
        Bind(L"m", map.map);
        bool bottomDeleted = false;
        Bind(L"bottom", new ProbeMap(&bottomDeleted));
        Run(L"k = bottom; bottom = undefined\n"
            L"for i = 1 to 9998 do (k2 = Kaleidra(); k2.submaps = #(k); k = k2)");
        Run(c.letGo);
        Collectable::gc();
        EXPECT_TRUE(bottomDeleted);
    }
}

// A chain longer than a scene holds is refused where a script would make it, as an error its
// catch takes: built map by map from the bottom up, the map that would make it one too long is
// refused, and so is every way of putting the longest chain under one more map.
TEST_F(ScriptHostObjects, ChainsLongerThanASceneHoldsAreScriptErrors) {
    DefineKaleidra();
    MapHandle map(NewMap());
    Bind(L"m", map.map);
    const std::wstring refused =
        L"Parameter submaps refused a map: it would make a chain of more "
        L"than 10000 objects, each referring to the next (the longest "
        L"chain a scene holds): ";
    const ScriptRun built =
        Run(L"k = Kaleidra(); made = 1\n"
            L"try (for i = 2 to 10100 do (k2 = Kaleidra(); k2.submaps = #(k); k = k2; made = i))"
            L" catch (getCurrentException())");
    EXPECT_NE(built.result.find(refused), std::wstring::npos)
        << std::string(built.result.begin(), built.result.end());
    EXPECT_EQ(Run(L"made").result, std::to_wstring(kMaxReferenceChain));
    const wchar_t* attach[] = {
        L"append m.submaps k",
        L"m.submaps = #(k)",
        L"m.submaps.count = 1; m.submaps[1] = k",
    };
    for (const wchar_t* script : attach) {
        SCOPED_TRACE(std::string(script, script + wcslen(script)));
        const ScriptRun run = run_script(script);
        EXPECT_NE(run.error.find(refused), std::wstring::npos)
            << std::string(run.error.begin(), run.error.end());
        EXPECT_EQ(map->GetSubTexmap(0), nullptr);
        Run(L"m.submaps.count = 0");
    }
    Run(L"k = undefined; k2 = undefined");
}

TEST_F(ScriptHostObjects, AWrapperOfADeletedObjectSaysSo) {
    Texmap* map = NewMap();
    Bind(L"gone", map);
    map->DeleteThis();
    const ScriptRun run = run_script(L"gone.seed");
    EXPECT_NE(run.error.find(L"deleted"), std::wstring::npos);
}

// A target that says when it is deleted.
class WatchedTarget : public ReferenceTarget {
public:
    explicit WatchedTarget(bool& flag) : deleted(flag) {}
    ~WatchedTarget() override { deleted = true; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

private:
    bool& deleted;
};

// A maker with one reference slot, standing for a map that uses the object.
class OneSlotMaker : public ReferenceMaker {
public:
    RefTargetHandle slot = nullptr;
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return slot; }
    void SetReference(int, RefTargetHandle t) override { slot = t; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
};

// An object a script made and dropped goes with its wrapper, as dropping its last reference
// does; one that something still uses stays until that lets go too.
TEST_F(ScriptHostObjects, AnObjectGoesWithItsLastWrapperWhenNothingElseUsesIt) {
    bool unusedDeleted = false;
    MAXClass::make_wrapper_for(new WatchedTarget(unusedDeleted));
    bool boundDeleted = false;
    Bind(L"keptByAGlobal", new WatchedTarget(boundDeleted));
    bool usedDeleted = false;
    auto* used = new WatchedTarget(usedDeleted);
    OneSlotMaker user;
    user.ReplaceReference(0, used);
    MAXClass::make_wrapper_for(used);

    Collectable::gc();
    EXPECT_TRUE(unusedDeleted);
    EXPECT_FALSE(boundDeleted);
    EXPECT_FALSE(usedDeleted);

    user.DeleteAllRefsFromMe();
    EXPECT_TRUE(usedDeleted);
    globals->remove(Name::intern(L"keptByAGlobal"));
    Collectable::gc();
    EXPECT_TRUE(boundDeleted);
}

// Owns one block, as a map owns its parameters.
class OneBlockOwner : public RecordingOwner {
public:
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? block : nullptr; }
};

// Names are looked up once per block description and remembered, misses too. A description
// made later at the same address must not answer from what the freed one held.
TEST_F(ScriptHostObjects, APropertyIsLookedUpAgainInADescriptionMadeWhereAnotherWas) {
    alignas(ParamBlockDesc2) unsigned char storage[sizeof(ParamBlockDesc2)];
    Value* beta = Name::intern(L"beta");
    const struct {
        const char* description;
        int betaIndex;  // -1: no beta
    } rounds[] = {{"alpha", -1}, {"alpha, beta", 1}, {"beta", 0}, {"alpha", -1}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.description);
        TestClassDesc cd;
        ParamBlockDesc2* desc = nullptr;
        // clang-format off
        switch (round.betaIndex) {
            case -1: desc = new (storage) ParamBlockDesc2(0, _M("blk"), 0, &cd, 0,
                         0, _M("alpha"), TYPE_INT, 0, 0, p_default, 1, p_end, p_end); break;
            case 1: desc = new (storage) ParamBlockDesc2(0, _M("blk"), 0, &cd, 0,
                         0, _M("alpha"), TYPE_INT, 0, 0, p_default, 1, p_end,
                         1, _M("beta"), TYPE_INT, 0, 0, p_default, 2, p_end, p_end); break;
            default: desc = new (storage) ParamBlockDesc2(0, _M("blk"), 0, &cd, 0,
                         1, _M("beta"), TYPE_INT, 0, 0, p_default, 2, p_end, p_end); break;
        }
        // clang-format on
        auto* owner = new OneBlockOwner();
        owner->ReplaceReference(0, CreateParameterBlock2(desc, owner));
        auto* wrapper = static_cast<MAXWrapper*>(MAXClass::make_wrapper_for(owner));
        for (int read = 0; read < 2; ++read) {  // the second read answers from what the first found
            Value* got = wrapper->get_property(beta);
            if (round.betaIndex < 0) {
                EXPECT_EQ(got, nullptr);
            } else {
                ASSERT_NE(got, nullptr);
                EXPECT_EQ(got->to_int(), 2);
            }
        }
        owner->DeleteThis();
        desc->~ParamBlockDesc2();
    }
}

}  // namespace

// Every scene installs the host's classes as globals again; a script compiled before (the
// texture window's script runs once per process) must read the class as it is defined now.
TEST_F(ScriptHostObjects, ScriptsCompiledBeforeTheClassesAreDefinedAgainReadTheCurrentOnes) {
    Run(L"fn bitmapClassNow = BitmapTex");
    install_host_script_classes();
    auto* cell = static_cast<GlobalThunk*>(globals->get(Name::intern(L"BitmapTex")));
    Value* real = cell->cell;
    cell->cell = Name::intern(L"probe");
    const ScriptRun run = Run(L"bitmapClassNow()");
    cell->cell = real;
    EXPECT_EQ(run.result, L"#probe");
}
