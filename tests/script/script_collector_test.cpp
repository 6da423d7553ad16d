// The collector: liveness is observed through the number of live values only.
#include <gtest/gtest.h>

#include "tests/support/script_test_support.h"

namespace {

class Collector : public ::testing::Test {
protected:
    void SetUp() override {
        init_MAXScript();
        Collectable::gc();
        baseline = live_value_count();
    }
    std::size_t live_after_gc() {
        Collectable::gc();
        return live_value_count();
    }
    std::size_t baseline = 0;
};

TEST_F(Collector, UnrootedValuesAreFreed) {
    new String(L"garbage");
    new Array(3);
    Integer::intern(100000);
    EXPECT_EQ(live_value_count(), baseline + 3);
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, ValueLocalKeepsValueWhileLinked) {
    {
        one_value_local(kept);
        vl.kept = new String(L"kept");
        EXPECT_EQ(live_after_gc(), baseline + 1);
        pop_value_locals();
    }
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, ExitScopeUnlinksFrameOnException) {
    try {
        three_value_locals(a, b, c);
        MXS_Exit_ValueLocal_Scope scope;
        vl.a = new String(L"a");
        vl.c = new Array(0);
        EXPECT_EQ(live_after_gc(), baseline + 2);
        throw RuntimeError(L"leaving");
    } catch (RuntimeError&) {
    }
    EXPECT_EQ(get_MAXScript_TLS()->current_locals_frame, nullptr);
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, PermanentUntilMadeCollectable) {
    Value* v = (new String(L"window"))->make_heap_permanent();
    EXPECT_EQ(live_after_gc(), baseline + 1);
    v->make_collectable();
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, TracesThroughArraysStructsAndCycles) {
    auto* outer = new Array(0);
    outer->make_permanent();
    auto* inner = new Array(0);
    outer->append(inner);
    inner->append(new String(L"deep"));
    inner->append(inner);  // a cycle
    EXPECT_EQ(live_after_gc(), baseline + 3);
    outer->make_collectable();
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, DeepChainsDoNotExhaustTheStack) {
    auto* head = new Array(0);
    head->make_permanent();
    Array* tail = head;
    for (int i = 0; i < 200000; ++i) {
        auto* next = new Array(0);
        tail->append(next);
        tail = next;
    }
    EXPECT_EQ(live_after_gc(), baseline + 200001);
    head->make_collectable();
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, GlobalsAreRoots) {
    run_script(L"global keptByGlobal = #(\"a\", \"b\")");
    const std::size_t with_global = live_after_gc();
    EXPECT_GE(with_global, baseline + 3);
    run_script(L"keptByGlobal = undefined");
    EXPECT_EQ(live_after_gc(), with_global - 3);
}

TEST_F(Collector, RootProvidersKeepWhatTheyMark) {
    Value* held = new String(L"held by a control");
    const int id = add_gc_root_provider([&] { Collectable::mark(held); });
    EXPECT_EQ(live_after_gc(), baseline + 1);
    remove_gc_root_provider(id);
    EXPECT_EQ(live_after_gc(), baseline);
}

TEST_F(Collector, StructureInstanceKeptOnlyByPermanentHolder) {
    const ScriptRun run = run_script(L"struct Win (m_form, m_sel = 0)\nWin()");
    ASSERT_EQ(run.error, L"");
    Value* inst = get_MAXScript_TLS()->current_result;
    ASSERT_TRUE(is_struct(inst));
    inst->make_heap_permanent();
    get_MAXScript_TLS()->current_result = nullptr;
    run_script(L"Win = undefined");
    const std::size_t kept = live_after_gc();
    EXPECT_TRUE(is_struct(inst));  // still a valid structure: its definition is kept too
    inst->make_collectable();
    EXPECT_LT(live_after_gc(), kept);
}

TEST_F(Collector, ScriptLoopsCollectAsTheyGo) {
    // Without collection during the loop, 600000 strings would be live at its end.
    const ScriptRun run = run_script(L"for i = 1 to 600000 do (s = \"a\" + \"b\")");
    ASSERT_EQ(run.error, L"");
    EXPECT_LT(live_value_count(), baseline + 450000);
}

TEST_F(Collector, GcFromScriptKeepsWhatTheScriptHolds) {
    const ScriptRun run = run_script(
        L"fn build = (local a = #(); for i = 1 to 1000 do append a (i as string); a)\n"
        L"(local kept = build(); gc(); kept[1000] + kept[1])");
    EXPECT_EQ(run.error, L"");
    EXPECT_EQ(run.result, L"\"10001\"");
}

}  // namespace
