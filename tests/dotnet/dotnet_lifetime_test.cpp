// .NET objects and the script collector: what #dotNet and #mxs lifetimes keep, what objects
// reachable from kept objects keep (handlers, carried values), that cycles through .NET objects
// are still collected, and that the bridge never touches a script value the collector freed.
// Events raised from native code: handler arguments, event arguments written by handlers,
// errors in handlers.
#include <gtest/gtest.h>

#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;

class DotNetLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        install_test_types();
        clear_script_error_log();
        run(L"global g = undefined\nglobal c = undefined\nglobal clicks = 0\n"
            L"global seen = undefined");
        Collectable::gc();
        baseline = Gadget::live;
    }
    void TearDown() override {
        run(L"g = undefined; c = undefined; seen = undefined");
        for (const auto& o : to_release) {
            if (auto kept = o.lock()) {
                release(*kept);
            }
        }
        Collectable::gc();
    }

    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    ObjectRef global_object(const wchar_t* name) {
        Value* cell = globals->get(Name::intern(name));
        return object_behind(cell ? cell->eval() : nullptr);
    }
    std::weak_ptr<Object> watch(const wchar_t* name) {
        ObjectRef o = global_object(name);
        EXPECT_TRUE(o) << narrow(name);
        to_release.push_back(o);
        return o;
    }

    int baseline = 0;
    std::vector<std::weak_ptr<Object>> to_release;
};

TEST_F(DotNetLifetime, MxsLifetimeLeavesTheObjectToTheCollector) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"dotNet.addEventHandler g \"Click\" (fn onClick s e = clicks += 1)");
    std::weak_ptr<Object> gadget = watch(L"g");
    Collectable::gc();
    ASSERT_FALSE(gadget.expired()) << "the global still refers to it";
    run(L"g = undefined");
    Collectable::gc();
    EXPECT_TRUE(gadget.expired());
    EXPECT_EQ(Gadget::live, baseline);
}

TEST_F(DotNetLifetime, HandlersOfKeptObjectsRunAfterCollections) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"dotNet.addEventHandler g \"Click\" (fn onClick s e = clicks += 1)\n"
        L"dotNet.setLifetimeControl g #dotNet");
    std::weak_ptr<Object> gadget = watch(L"g");
    run(L"g = undefined");
    Collectable::gc();
    Collectable::gc();
    ObjectRef kept = gadget.lock();
    ASSERT_TRUE(kept) << "#dotNet keeps the object without any script reference";
    EXPECT_EQ(raise_event(*kept, L"click", make_event_args()), 0);
    EXPECT_EQ(run(L"clicks"), L"1");

    // Disposing ends .NET's hold: the collector takes it once nothing else refers to it.
    kept->dispose();
    kept.reset();
    Collectable::gc();
    EXPECT_TRUE(gadget.expired());
}

TEST_F(DotNetLifetime, SwitchingBackToMxsReleasesTheObject) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"; dotNet.setLifetimeControl g #dotNet\n"
        L"dotNet.setLifetimeControl g #MXS; g = undefined");
    Collectable::gc();
    EXPECT_EQ(Gadget::live, baseline);
}

TEST_F(DotNetLifetime, ChildrenOfKeptObjectsKeepTheirHandlersAndCarriedValues) {
    // The child has the default lifetime and no script reference: the parent holds it.
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"; dotNet.setLifetimeControl g #dotNet\n"
        L"c = dotNetObject \"Kaleidra.Tests.Gadget\"; g.AddChild c\n"
        L"c.Tag = dotNetMXSValue #(\"state\", 42)\n"
        L"dotNet.addEventHandler c \"MouseDown\" (fn onDown s e = seen = s.Tag.value)\n"
        L"c = undefined");
    std::weak_ptr<Object> parent = watch(L"g");
    run(L"g = undefined");
    // Allocate and collect: a freed array or handler would be reused or poisoned here.
    run(L"for i = 1 to 2000 do (x = #(i, \"garbage\"))");
    Collectable::gc();
    ObjectRef child = static_cast<Gadget&>(*parent.lock()).children.at(0);
    EXPECT_EQ(raise_event(*child, L"MouseDown", make_mouse_event_args(0x100000, 1, 3, 4, 0)), 0);
    EXPECT_EQ(run(L"seen"), L"#(\"state\", 42)");
}

TEST_F(DotNetLifetime, CycleThroughACarriedValueIsCollectedAfterDispose) {
    // The form-and-window pattern: the object's Tag carries a script value that refers back to
    // the object's script value.
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"; dotNet.setLifetimeControl g #dotNet\n"
        L"g.Tag = dotNetMXSValue #(g)\n"
        L"dotNet.addEventHandler g \"Click\" (fn onClick s e = clicks += 1)");
    std::weak_ptr<Object> gadget = watch(L"g");
    run(L"g = undefined");
    Collectable::gc();
    ASSERT_FALSE(gadget.expired());
    gadget.lock()->dispose();
    Collectable::gc();
    EXPECT_TRUE(gadget.expired());
    EXPECT_EQ(Gadget::live, baseline);
}

// .NET keeps an object for its own collector's reasons: something that can raise its events
// or some reference to it. A kept object that nothing reaches is garbage once a collection
// has seen so; a script making many of them runs in bounded memory.
TEST_F(DotNetLifetime, KeptObjectsThatNothingReachesAreFreed) {
    const std::wstring most =
        run(L"most = 0\n"
            L"for i = 1 to 20000 do (\n"
            L"    o = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
            L"    dotNet.setLifetimeControl o #dotNet\n"
            L"    if (i / 1000) * 1000 == i do (\n"
            L"        gc()\n"
            L"        n = (dotNetClass \"Kaleidra.Tests.Gadget\").Live\n"
            L"        if n > most do most = n))\n"
            L"o = undefined\n"
            L"most");
    EXPECT_LE(std::stoi(most), baseline + 2) << "gadgets alive at once";
    Collectable::gc();
    EXPECT_EQ(Gadget::live, baseline);
}

// What still reaches a kept object keeps it: a script value (directly, in an array, captured by
// a handler of another kept object) or another .NET object that is itself kept and reached.
TEST_F(DotNetLifetime, AKeptObjectStaysWhileSomethingReachesIt) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"; dotNet.setLifetimeControl g #dotNet\n"
        L"k = dotNetObject \"Kaleidra.Tests.Gadget\"; dotNet.setLifetimeControl k #dotNet\n"
        L"g.AddChild k; k = undefined\n"
        L"c = #(dotNetObject \"Kaleidra.Tests.Gadget\")\n"
        L"dotNet.setLifetimeControl c[1] #dotNet\n"
        L"fn makeHandler = (local held = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"    dotNet.setLifetimeControl held #dotNet\n"
        L"    fn onClick s e = seen = held.Count)\n"
        L"h = dotNetObject \"Kaleidra.Tests.Gadget\"; dotNet.setLifetimeControl h #dotNet\n"
        L"dotNet.addEventHandler h \"Click\" (makeHandler())");
    std::weak_ptr<Object> handled = watch(L"h");
    run(L"h = undefined");
    Collectable::gc();
    Collectable::gc();
    EXPECT_EQ(Gadget::live, baseline + 5);
    ObjectRef raised = handled.lock();
    ASSERT_TRUE(raised);
    EXPECT_EQ(raise_event(*raised, L"Click", make_event_args()), 0);
    EXPECT_EQ(run(L"seen"), L"0");
    raised.reset();

    // Once the script lets go of g, neither g nor the child only g held has anything left.
    run(L"g = undefined");
    Collectable::gc();
    EXPECT_EQ(Gadget::live, baseline + 3);
    run(L"c = undefined");
    Collectable::gc();
    EXPECT_EQ(Gadget::live, baseline + 2);
}

TEST_F(DotNetLifetime, ValuesFreedWhileOnlyNativeCodeHeldTheObjectReadAsGone) {
    // Native code holds the object without pinning it: the collector cannot see its carried
    // value, frees it, and the bridge must then treat the value and the handler as gone.
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"g.Tag = dotNetMXSValue #(\"freed\")\n"
        L"dotNet.addEventHandler g \"Click\" (fn onClick s e = clicks += 1)");
    ObjectRef held = global_object(L"g");
    run(L"g = undefined");
    Collectable::gc();
    run(L"for i = 1 to 2000 do (x = #(i, \"garbage\"))");
    Collectable::gc();
    EXPECT_EQ(raise_event(*held, L"Click", make_event_args()), 0);
    EXPECT_EQ(run(L"clicks"), L"0");
    two_value_locals(wrapped, tag);
    MXS_Exit_ValueLocal_Scope scope;
    vl.wrapped = to_script(held);
    vl.tag = static_cast<HostValue*>(vl.wrapped)->get_property(Name::intern(L"Tag"));
    EXPECT_EQ(static_cast<HostValue*>(vl.tag)->get_property(Name::intern(L"value")), &undefined);
}

TEST_F(DotNetLifetime, PinnedObjectsKeepWhatTheyReach) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"g.Tag = dotNetMXSValue #(\"kept\")");
    ObjectRef held = global_object(L"g");
    {
        Pin pin(held);
        run(L"g = undefined");
        run(L"for i = 1 to 2000 do (x = #(i, \"garbage\"))");
        Collectable::gc();
        auto* holder =
            dynamic_cast<ScriptValueHolder*>(object_of(static_cast<Gadget&>(*held).tag).get());
        ASSERT_NE(holder, nullptr);
        StringStream s;
        holder->held()->sprin1(&s);
        EXPECT_EQ(narrow(s.text()), "#(\"kept\")");
    }
}

TEST_F(DotNetLifetime, ScriptValueOfAnObjectStaysTheSameWhileItLives) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"; c = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"g.AddChild c; seen = g.Item[0]");
    EXPECT_EQ(run(L"seen == c"), L"true");
    // Once the child's script values are gone, a new one stands for it and still works.
    run(L"c = undefined; seen = undefined");
    Collectable::gc();
    EXPECT_EQ(run(L"g.Item[0].Count = 9; g.Item[0].Count"), L"9");
}

class DotNetEvents : public DotNetLifetime {};

TEST_F(DotNetEvents, HandlersGetSenderAndArgumentsByTheirParameterCount) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"global both = undefined\nglobal argsOnly = undefined\n"
        L"dotNet.addEventHandler g \"mousedown\" (fn two s e = both = #(s == g, e.X, e.Y, e.Button "
        L"== e.Button.Left))\n"
        L"dotNet.addEventHandler g \"MouseDown\" (fn one e = argsOnly = #(e.Clicks, "
        L"e.Button.ToString()))");
    ObjectRef gadget = global_object(L"g");
    EXPECT_EQ(raise_event(*gadget, L"MouseDown", make_mouse_event_args(0x100000, 2, 5, 9, 0)), 0);
    EXPECT_EQ(run(L"both"), L"#(true, 5, 9, true)");
    EXPECT_EQ(run(L"argsOnly"), L"#(2, \"Left\")");
}

TEST_F(DotNetEvents, HandlersRunInOrderAndWriteEventArguments) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"global order = #()\n"
        L"dotNet.addEventHandler g \"Click\" (fn first s e = append order 1)\n"
        L"dotNet.addEventHandler g \"Click\" (fn second s e = append order 2)");
    ObjectRef gadget = global_object(L"g");
    raise_event(*gadget, L"Click", make_event_args());
    EXPECT_EQ(run(L"order"), L"#(1, 2)");

    // Arguments a handler sets are what the raiser reads afterwards (a Closing handler
    // cancelling, an ItemCheck handler changing the new value).
    run(L"dotNet.removeAllEventHandlers g\n"
        L"dotNet.addEventHandler g \"Click\" (fn cancel s e = e.Cancel = true)");
    ObjectRef cancel = make_cancel_event_args(false);
    raise_event(*gadget, L"Click", cancel);
    EXPECT_TRUE(bool_of(static_cast<RecordObject&>(*cancel).fields[0]));

    run(L"dotNet.removeAllEventHandlers g \"click\"\n"
        L"dotNet.addEventHandler g \"Click\" (fn flip s e = (seen = #(e.Index, "
        L"e.CurrentValue.ToString()); "
        L"e.NewValue = (dotNetClass \"CheckState\").Unchecked))");
    ObjectRef check = make_item_check_event_args(3, 1, 0);
    raise_event(*gadget, L"Click", check);
    EXPECT_EQ(run(L"seen"), L"#(3, \"Unchecked\")");
    EXPECT_EQ(enum_of(static_cast<RecordObject&>(*check).fields[1]), 0);
}

TEST_F(DotNetEvents, KeyArgumentsSplitKeyDataIntoTheKeyAndItsModifiers) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"dotNet.addEventHandler g \"Click\" (fn key s e = (k = dotNetClass \"Keys\"\n"
        L"  seen = #(e.KeyCode.ToString(), e.KeyValue, e.Modifiers.HasFlag k.Control, "
        L"e.Modifiers.HasFlag k.Alt, e.Modifiers.HasFlag k.A, e.KeyData.HasFlag k.Shift)))");
    raise_event(*global_object(L"g"), L"Click",
                make_key_event_args(Keys::kControl | Keys::kShift | L'A'));
    EXPECT_EQ(run(L"seen"), L"#(\"A\", 65, true, false, false, true)");
}

TEST_F(DotNetEvents, RemovedHandlersAreNotCalled) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"fn onClick s e = clicks += 1\n"
        L"dotNet.addEventHandler g \"Click\" onClick\n"
        L"dotNet.addEventHandler g \"Click\" onClick\n"
        L"dotNet.removeEventHandler g \"CLICK\" onClick");
    ObjectRef gadget = global_object(L"g");
    EXPECT_EQ(handler_count(*gadget, L"Click"), 0u);
    raise_event(*gadget, L"Click", make_event_args());
    EXPECT_EQ(run(L"clicks"), L"0");
}

TEST_F(DotNetEvents, AnErrorInAHandlerIsReportedAndTheNextHandlerStillRuns) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"dotNet.addEventHandler g \"Click\" (fn broken s e = s.NoSuchMember)\n"
        L"dotNet.addEventHandler g \"Click\" (fn counting s e = clicks += 1)");
    ObjectRef gadget = global_object(L"g");
    EXPECT_EQ(raise_event(*gadget, L"Click", make_event_args()), 1);
    EXPECT_EQ(run(L"clicks"), L"1");
    ASSERT_EQ(script_error_log().size(), 1u);
    EXPECT_NE(script_error_log()[0].find(
                  L"Unknown property: \"NoSuchMember\" in dotNetObject:Kaleidra.Tests.Gadget"),
              std::wstring::npos)
        << narrow(script_error_log()[0]);
    // The thread's script state is whole again: scripts run as before.
    EXPECT_EQ(run(L"1 + 1"), L"2");
}

TEST_F(DotNetEvents, AHandlerMayCollectAndRemoveHandlersWhileTheEventRuns) {
    run(L"g = dotNetObject \"Kaleidra.Tests.Gadget\"\n"
        L"global later = (fn laterHandler s e = clicks += 10)\n"
        L"dotNet.addEventHandler g \"Click\" (fn remover s e = (dotNet.removeAllEventHandlers g; "
        L"later = undefined; gc(); for i = 1 to 500 do (x = #(i)); clicks += 1))\n"
        L"dotNet.addEventHandler g \"Click\" later");
    ObjectRef gadget = global_object(L"g");
    EXPECT_EQ(raise_event(*gadget, L"Click", make_event_args()), 0);
    // Both ran: the handlers to call were fixed when the event was raised.
    EXPECT_EQ(run(L"clicks"), L"11");
    raise_event(*gadget, L"Click", make_event_args());
    EXPECT_EQ(run(L"clicks"), L"11");
}

}  // namespace
