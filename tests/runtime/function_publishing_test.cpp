// Function publishing in the stand-in SDK: descriptions read from their varargs lists and
// registered with their class, values and parameter lists, dispatch through Invoke, the host
// array's out-of-range exception; and scripts reaching any published property of a host object
// through its wrapper, whatever the property is called.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/classes/SolidColorMap.h"
#include "host/scripting/HostScriptClasses.h"
#include "ifnpub.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/PublishedInterfaces.h"
#include "strclass.h"
#include "tests/support/script_test_support.h"

namespace {

// The interface ID the lamp's description is registered under, and the class ID that the class
// descriptor and the lamp both report.
const Interface_ID kLampID(0x1234, 0x5678);
const Class_ID kLampClassID(0x5C0900, 0);

// Class descriptor that only identifies the lamp class. Create returns nullptr, so the tests build
// Lamp objects directly.
class LampClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return FALSE; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Lamp"; }
    const MCHAR* NonLocalizedClassName() override { return L"Lamp"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return kLampClassID; }
    const MCHAR* Category() override { return L""; }
};

// Function IDs shared by the description built in MakeLampDesc and the switch in _dispatch_fn.
// fn_count is itself the ID of the published "count" function.
enum LampFunctions { fn_getGlow, fn_setGlow, fn_getName, fn_switch, fn_count };

// A host map that publishes a mixin interface with a read-write script-value property, a
// read-only one and two functions.
class Lamp : public SolidColorMap, public FPMixinInterface {
public:
    Class_ID ClassID() override { return kLampClassID; }
    // Lamp derives from two bases, so the cast selects the FPMixinInterface subobject when the
    // lamp's interface ID is asked for. Any other ID goes to the map's own lookup.
    BaseInterface* GetInterface(Interface_ID id) override {
        return id == kLampID ? static_cast<FPMixinInterface*>(this)
                             : SolidColorMap::GetInterface(id);
    }
    // Returns whatever description the test assigned, or nullptr until it does.
    FPInterfaceDesc* GetDesc() override { return desc; }

    FPInterfaceDesc* desc = nullptr;
    // Written only by the Glow setter and returned by its getter. While it is null, scripts read
    // it as undefined.
    Value* glow = nullptr;
    // Running total of the "times" argument over every switch call.
    int switched = 0;

protected:
    // Only the first parameter of switch is read; "force" is ignored. fn_count reaches the default
    // branch, so invoking it returns FPS_NO_SUCH_FUNCTION.
    FPStatus _dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        switch (fid) {
            case fn_getGlow:
                result.Load(TYPE_VALUE, glow);
                return FPS_OK;
            case fn_setGlow:
                // Reads params[0], so a call without arguments throws the array's out-of-range
                // exception instead of returning a status.
                glow = p->params[0].v;
                return FPS_OK;
            case fn_getName:
                result.Load(TYPE_VALUE, Name::intern(L"lamp"));
                return FPS_OK;
            case fn_switch:
                switched += p->params[0].i;
                return FPS_OK;
            default:
                return FPS_NO_SUCH_FUNCTION;
        }
    }
};

// The lamp's description, as a plug-in would write it.
std::unique_ptr<FPInterfaceDesc> MakeLampDesc(ClassDesc* cd) {
    // clang-format off
    return std::make_unique<FPInterfaceDesc>(
        kLampID, L"ILamp", 7, cd, FP_MIXIN,
        fn_switch, L"switch", 3, TYPE_VALUE, 0, 2,
            L"times", 4, TYPE_INT,
            L"force", 5, TYPE_BOOL,
        fn_count, L"count", 0, TYPE_INT, 0, 0,
        properties,
        fn_getGlow, fn_setGlow, L"Glow", 8, TYPE_VALUE,
        fn_getName, FP_NO_FUNCTION, L"LampName", 9, TYPE_VALUE,
        p_end);
    // clang-format on
}

// The varargs list is read in this order. The header is ID, name, description number, class and
// flags. Each function follows as ID, name, number, result type, flags, parameter count, then
// name, number and type for each parameter. After `properties` come getter, setter, name, number
// and type, up to p_end. Building the description also registers it with its class.
TEST(FunctionPublishing, ADescriptionReadsItsFunctionsAndPropertiesAndRegistersWithItsClass) {
    LampClassDesc cd;
    {
        std::unique_ptr<FPInterfaceDesc> desc = MakeLampDesc(&cd);
        EXPECT_TRUE(desc->GetID() == kLampID);
        EXPECT_STREQ(desc->internal_name, L"ILamp");
        EXPECT_EQ(desc->description, 7);
        EXPECT_EQ(desc->flags, ULONG{FP_MIXIN});
        ASSERT_EQ(desc->functions.Count(), 2);
        const FPFunctionDef* fn = desc->GetFnDef(fn_switch);
        ASSERT_NE(fn, nullptr);
        EXPECT_STREQ(fn->internal_name, L"switch");
        EXPECT_EQ(fn->description, 3);
        ASSERT_EQ(fn->params.Count(), 2);
        EXPECT_STREQ(fn->params[1]->internal_name, L"force");
        EXPECT_EQ(fn->params[1]->description, 5);
        EXPECT_EQ(fn->params[1]->type, TYPE_BOOL);
        EXPECT_EQ(desc->GetFnDef(fn_count)->result_type, TYPE_INT);
        // Property accessors are kept only in props, so looking them up as functions gives
        // nullptr.
        EXPECT_EQ(desc->GetFnDef(fn_getGlow), nullptr) << "accessors are no listed functions";
        ASSERT_EQ(desc->props.Count(), 2);
        EXPECT_EQ(desc->props[0]->getter_ID, fn_getGlow);
        EXPECT_EQ(desc->props[0]->setter_ID, fn_setGlow);
        EXPECT_EQ(desc->props[0]->description, 8);
        EXPECT_STREQ(desc->props[1]->internal_name, L"LampName");
        EXPECT_EQ(desc->props[1]->setter_ID, FP_NO_FUNCTION);
        // Function names match without regard to case. "glow" is only a property, so FindFn
        // returns FP_NO_FUNCTION.
        EXPECT_EQ(desc->FindFn(L"SWITCH"), fn_switch);
        EXPECT_EQ(desc->FindFn(L"glow"), FP_NO_FUNCTION);

        // An index past the last interface returns nullptr rather than throwing. Lookup by name
        // ignores case, so "ilamp" finds "ILamp".
        EXPECT_EQ(cd.NumInterfaces(), 1);
        EXPECT_EQ(cd.GetInterfaceAt(0), desc.get());
        EXPECT_EQ(cd.GetInterfaceAt(1), nullptr);
        EXPECT_EQ(cd.GetInterface(kLampID), desc.get());
        EXPECT_EQ(cd.GetInterface(L"ilamp"), desc.get());
        EXPECT_EQ(cd.GetInterface(Interface_ID(1, 1)), nullptr);
        EXPECT_EQ(FindPublishingClassDesc(TEXMAP_CLASS_ID, kLampClassID), &cd);
    }
    // Destroying the description unregisters it, which also takes the class out of the publishing
    // lookup.
    EXPECT_EQ(cd.NumInterfaces(), 0) << "a destroyed description leaves its class";
    EXPECT_EQ(FindPublishingClassDesc(TEXMAP_CLASS_ID, kLampClassID), nullptr);
}

TEST(FunctionPublishing, InvokeDispatchesWithTheGivenOrAnEmptyParameterList) {
    LampClassDesc cd;
    std::unique_ptr<FPInterfaceDesc> desc = MakeLampDesc(&cd);
    Lamp lamp;
    lamp.desc = desc.get();
    FPMixinInterface* fpi = &lamp;
    EXPECT_TRUE(fpi->GetID() == kLampID);
    EXPECT_EQ(fpi->GetDescByID(kLampID), desc.get());
    // An unknown ID yields the shared nullInterface, which has no properties, rather than nullptr.
    EXPECT_EQ(fpi->GetDescByID(Interface_ID(0x1234, 0)), &FPInterface::nullInterface);
    EXPECT_EQ(FPInterface::nullInterface.props.Count(), 0);

    // FPParams takes a count followed by a type and value for each parameter. Each call adds 2 to
    // switched, so two calls give 4.
    FPParams twice(2, TYPE_INT, 2, TYPE_BOOL, TRUE);
    ASSERT_EQ(twice.params.length(), 2u);
    EXPECT_EQ(twice.params[1].type, TYPE_BOOL);
    EXPECT_EQ(fpi->Invoke(fn_switch, 0, &twice), FPS_OK);
    EXPECT_EQ(fpi->Invoke(fn_switch, 0, &twice), FPS_OK);
    EXPECT_EQ(lamp.switched, 4);
    FPValue result;
    // ID 99 matches no case in _dispatch_fn and falls to its default branch.
    EXPECT_EQ(fpi->Invoke(99, result), FPS_NO_SUCH_FUNCTION);
    // A missing list reaches the interface as an empty one, whose first element is out of range.
    EXPECT_THROW(fpi->Invoke(fn_switch, result), MaxSDK::Util::OutOfRangeException);
}

// Each constructor or Load records the type next to the value it stores. TYPE_VALUE is checked
// here by its number, 64.
TEST(FunctionPublishing, ValuesCarryTheLoadedType) {
    FPValue i(TYPE_INT, -3);
    EXPECT_EQ(i.type, TYPE_INT);
    EXPECT_EQ(i.i, -3);
    FPValue f;
    f.Load(TYPE_FLOAT, 2.5f);
    EXPECT_EQ(f.type, TYPE_FLOAT);
    EXPECT_EQ(f.f, 2.5f);
    FPValue v(TYPE_VALUE, static_cast<Value*>(&ok));
    EXPECT_EQ(v.type, 64);
    EXPECT_EQ(v.v, &ok);
    // Init clears the stored pointer.
    v.Init();
    EXPECT_EQ(v.v, nullptr);
}

TEST(HostArray, OutOfRangeAccessRaisesTheHostsExceptionNamingTheOperation) {
    // Two elements, both 7. Every case uses an index at or past the length: operator[] at 2 and at
    // 1000, removeAt at 2, and insertAt at 3.
    MaxSDK::Array<int> array(2, 7);
    struct Case {
        const char* name;
        std::function<void()> access;
        const char* message;
    };
    const Case cases[] = {
        {"operator[] at length", [&] { array[2]; },
         "Argument index out of bounds, passed into a MaxSDK::Array::operator[]"},
        {"const operator[] far out", [&] { static_cast<const MaxSDK::Array<int>&>(array)[1000]; },
         "Argument index out of bounds, passed into a MaxSDK::Array::operator[]"},
        {"removeAt", [&] { array.removeAt(2); },
         "Argument index out of bounds, passed into a MaxSDK::Array::removeAt"},
        {"insertAt", [&] { array.insertAt(3, 1); },
         "Argument index out of bounds, passed into a MaxSDK::Array::insertAt"},
    };
    // SCOPED_TRACE puts the case name on any failure. ADD_FAILURE runs only if the access returns
    // normally.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.access();
            ADD_FAILURE() << "no exception";
        } catch (const MaxSDK::Util::OutOfRangeException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The failed calls leave the length and the contents unchanged.
    EXPECT_EQ(array.length(), 2u) << "failed calls change nothing";
    EXPECT_EQ(array[1], 7);
}

// A length of size_t(-1) reads up to the first NUL, so "ab\0cd" gives "ab". An explicit 5 keeps
// all five characters, including the NUL, and 3 keeps only a prefix. A null pointer gives an empty
// string.
TEST(WideStrings, FromACPConvertsTheWindowsAnsiCodePage) {
    struct Case {
        std::string bytes;
        std::size_t length;
        std::wstring expected;
    };
    const Case cases[] = {
        {"plain text", std::size_t(-1), L"plain text"},
        {"\x80 \x9F \xA0\xE9\xFF", std::size_t(-1), L"\u20AC \u0178 \u00A0\u00E9\u00FF"},
        {"\x81\x8D\x8F\x90\x9D", std::size_t(-1), L"\u0081\u008D\u008F\u0090\u009D"},
        {std::string("ab\0cd", 5), 5, std::wstring(L"ab\0cd", 5)},
        {std::string("ab\0cd", 5), std::size_t(-1), L"ab"},
        {"abcdef", 3, L"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(WStr::FromACP(c.bytes.c_str(), c.length).ToStdWString(), c.expected);
    }
    EXPECT_EQ(WStr::FromACP(nullptr).ToStdWString(), L"");
}

// When the script runs, the result holder receives the value as TYPE_VALUE: 20 * 2 + 2 is 42. When
// the script throws, the call returns FALSE and the holder keeps its earlier int 5. The holder
// argument can be left out.
TEST(ScriptRunResult, ExecuteMAXScriptScriptFillsTheResultHolderWhenItRan) {
    init_MAXScript();
    FPValue result;
    EXPECT_EQ(ExecuteMAXScriptScript(L"x = 20; x * 2 + 2", MAXScript::ScriptSource::NonEmbedded,
                                     TRUE, &result),
              TRUE);
    EXPECT_EQ(result.type, TYPE_VALUE);
    ASSERT_NE(result.v, nullptr);
    EXPECT_EQ(result.v->to_int(), 42);

    FPValue untouched(TYPE_INT, 5);
    EXPECT_EQ(ExecuteMAXScriptScript(L"throw \"no\"", MAXScript::ScriptSource::NonEmbedded, TRUE,
                                     &untouched, FALSE),
              FALSE);
    EXPECT_EQ(untouched.type, TYPE_INT);
    EXPECT_EQ(untouched.i, 5);
    EXPECT_EQ(ExecuteMAXScriptScript(L"1", MAXScript::ScriptSource::NonEmbedded), TRUE)
        << "no result holder";
}

// The wrapper finds a property in whatever the object's class publishes; nothing in the script
// runtime names any property.
class PublishedProperties : public ::testing::Test {
protected:
    // Starts the script runtime and host classes, registers the description with cd, and binds the
    // global "lamp" to a wrapper for a heap lamp.
    void SetUp() override {
        init_MAXScript();
        install_host_script_classes();
        desc = MakeLampDesc(&cd);
        lamp = new Lamp();
        lamp->desc = desc.get();
        Value* key = Name::intern(L"lamp");
        globals->put(key, new GlobalThunk(key, MAXClass::make_wrapper_for(lamp)));
    }
    void TearDown() override {
        // Rebinds the global to undefined before deleting the lamp, so the global no longer refers
        // to the lamp's wrapper once the lamp is gone.
        Value* key = Name::intern(L"lamp");
        globals->put(key, new GlobalThunk(key, &undefined));
        lamp->DeleteThis();
    }

    // Members are destroyed in reverse order, so desc unregisters from cd while cd still exists.
    LampClassDesc cd;
    std::unique_ptr<FPInterfaceDesc> desc;
    Lamp* lamp = nullptr;
};

// Property names match without regard to case ("GLOW", "lampName"). Assigning undefined passes the
// undefined value itself to the setter, so glow is no longer null afterwards.
TEST_F(PublishedProperties, ScriptsReadAndWriteThemThroughTheGetterAndSetter) {
    EXPECT_EQ(run_script(L"lamp.glow").result, L"undefined") << "a null value reads as undefined";
    EXPECT_EQ(run_script(L"lamp.GLOW = #(1, 2); lamp.glow").result, L"#(1, 2)");
    ASSERT_NE(lamp->glow, nullptr);
    EXPECT_EQ(run_script(L"lamp.lampName").result, L"#lamp");
    EXPECT_EQ(run_script(L"lamp.glow = undefined; lamp.glow").result, L"undefined");
    EXPECT_EQ(lamp->glow, &undefined) << "the setter receives undefined itself";
}

// LampName has no setter, so assigning to it is an error that names the property. A published
// function and an unknown name also fail as properties.
TEST_F(PublishedProperties, ReadOnlyAndUnknownPropertiesAreErrors) {
    const ScriptRun readOnly = run_script(L"lamp.lampName = 3");
    EXPECT_NE(readOnly.error.find(L"LampName is read-only"), std::wstring::npos) << readOnly.error;
    EXPECT_NE(run_script(L"lamp.switch").error, L"") << "functions are no properties";
    EXPECT_NE(run_script(L"lamp.nothing").error, L"");
}

}  // namespace
