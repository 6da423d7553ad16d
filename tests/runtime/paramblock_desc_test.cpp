// Block descriptors: reading the argument list, queries, registration with the class
// descriptor, redraw requests (the interface thread's only), and loud failure on malformed lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "tests/support/paramblock_test_support.h"

namespace {

// A dialog procedure that handles nothing. DeleteThis is empty, so an instance on a test's stack
// is never freed through it.
class NullDlgProc : public ParamMap2UserDlgProc {
public:
    // Returning 0 reports every message as unhandled.
    INT_PTR DlgProc(TimeValue, IParamMap2*, HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void DeleteThis() override {}
};

// The list starts with block ID, internal name, local name, class descriptor and flags. The
// reference number and the dialog fields (template, title, test flags, rollup flags, procedure)
// follow, then the version, which appears here because of P_VERSION. Each parameter gives its ID,
// name and type. A table type then takes an extra size (3 for "four") before its flags and local
// name. Optional tags follow, then p_end, and a final p_end closes the list.
TEST(ParamBlockDesc, ReadsBlockArgumentsAndParametersInDefinitionOrder) {
    TestClassDesc cd;
    NullDlgProc proc;
    // clang-format off
    ParamBlockDesc2 desc(3, _M("blk"), 7, &cd, P_AUTO_CONSTRUCT + P_AUTO_UI + P_VERSION, 2,
                         200, 8, 1, 2, &proc, 5,
                         9, _M("nine"), TYPE_INT, 0, 0, p_end,
                         4, _M("four"), TYPE_FLOAT_TAB, 3, P_VARIABLE_SIZE, 11,
                             p_default, 0.25f, p_end,
                         6, _M("six"), TYPE_BOOL, P_ANIMATABLE, 12,
                             p_ui, TYPE_RADIO, 2, 100, 101, p_end,
                         p_end);
    // clang-format on
    EXPECT_EQ(desc.ID, 3);
    EXPECT_STREQ(desc.int_name, L"blk");
    EXPECT_EQ(desc.local_name, 7);
    EXPECT_EQ(desc.ref_no, 2);
    EXPECT_EQ(desc.dlg_template, 200);
    EXPECT_EQ(desc.title, 8);
    EXPECT_EQ(desc.test_flags, 1);
    EXPECT_EQ(desc.rollup_flags, 2);
    EXPECT_EQ(desc.dlgProc, &proc);
    EXPECT_EQ(desc.version, 5u);

    // Index means position in definition order, not ID. Index 3 is past the end and ID 5 is not
    // defined, so both lookups give -1, as does an unknown name.
    ASSERT_EQ(desc.Count(), 3);
    EXPECT_EQ(desc.IndextoID(0), 9);
    EXPECT_EQ(desc.IndextoID(1), 4);
    EXPECT_EQ(desc.IndextoID(2), 6);
    EXPECT_EQ(desc.IndextoID(3), -1);
    EXPECT_EQ(desc.IDtoIndex(6), 2);
    EXPECT_EQ(desc.IDtoIndex(5), -1);
    EXPECT_EQ(desc.NameToIndex(L"four"), 1);
    EXPECT_EQ(desc.NameToIndex(L"five"), -1);

    // GetParamDef takes an ID, not an index: ID 4 is the second parameter. For a table type,
    // BaseType returns the element type.
    const ParamDef& four = desc.GetParamDef(4);
    EXPECT_TRUE(four.IsTab());
    EXPECT_EQ(four.BaseType(), TYPE_FLOAT);
    EXPECT_EQ(four.tab_size, 3);
    EXPECT_EQ(four.flags, static_cast<DWORD>(P_VARIABLE_SIZE));
    EXPECT_EQ(four.local_name, 11);
    EXPECT_EQ(four.def.f, 0.25f);
    // "four" has no p_ui, so it has no controls.
    EXPECT_EQ(four.ctrl_count, 0);

    const ParamDef& six = desc.GetParamDef(6);
    EXPECT_TRUE(six.IsAnimatable());
    // After p_ui TYPE_RADIO, the 2 is the button count and 100 and 101 are the control IDs in
    // button order.
    EXPECT_EQ(six.ctrl_type, TYPE_RADIO);
    EXPECT_EQ(six.ctrl_IDs, (std::vector<int>{100, 101}));
    EXPECT_EQ(six.RadioValue(1), 1) << "without p_vals a button's value is its position";
}

// A descriptor registers with the class descriptor it is given. "unowned" gets nullptr, so the
// count is 2 and a lookup of ID 6 fails. Index lookups return nullptr at the count.
TEST(ParamBlockDesc, RegistersWithItsClassDescriptor) {
    TestClassDesc cd;
    ParamBlockDesc2 first(0, _M("first"), 0, &cd, 0, p_end);
    ParamBlockDesc2 second(5, _M("second"), 0, &cd, 0, p_end);
    ParamBlockDesc2 unowned(6, _M("unowned"), 0, nullptr, 0, p_end);
    EXPECT_EQ(cd.NumParamBlockDescs(), 2);
    EXPECT_EQ(cd.GetParamBlockDesc(0), &first);
    EXPECT_EQ(cd.GetParamBlockDesc(2), nullptr);
    EXPECT_EQ(cd.GetParamBlockDescByID(5), &second);
    EXPECT_EQ(cd.GetParamBlockDescByID(6), nullptr);
    EXPECT_EQ(cd.GetParamBlockDescByName(L"first"), &first);
}

TEST(ParamBlockDesc, RecordsUIInvalidationsAndTheDialogProcedure) {
    TestClassDesc cd;
    NullDlgProc proc;
    ParamBlockDesc2 desc(0, _M("blk"), 0, &cd, 0, 1, _M("x"), TYPE_FLOAT, 0, 0, p_end, p_end);
    // Requests are kept in call order whether they arrive through the class descriptor or the
    // block descriptor. Each request keeps the ID and tab index it was given.
    cd.InvalidateUI(&desc, 1, -1);
    desc.InvalidateUI(1, 4);
    ASSERT_EQ(desc.GetUIInvalidations().size(), 2u);
    EXPECT_EQ(desc.GetUIInvalidations()[0].id, 1);
    EXPECT_EQ(desc.GetUIInvalidations()[0].tabIndex, -1);
    EXPECT_EQ(desc.GetUIInvalidations()[1].tabIndex, 4);
    desc.ClearUIInvalidations();
    EXPECT_TRUE(desc.GetUIInvalidations().empty());
    // A rollout shows only the interface thread's blocks: another thread asks for no redraw.
    std::thread([&desc] { desc.InvalidateUI(1, 2); }).join();
    // The join finishes before the check, so the other thread's call has already returned when the
    // list is read.
    EXPECT_TRUE(desc.GetUIInvalidations().empty());

    // A null block descriptor is refused. The three-argument call with nullptr clears the
    // procedure that was set before.
    EXPECT_TRUE(cd.SetUserDlgProc(&desc, &proc));
    EXPECT_EQ(desc.GetUserDlgProc(), &proc);
    EXPECT_TRUE(cd.SetUserDlgProc(&desc, 0, nullptr));
    EXPECT_EQ(desc.GetUserDlgProc(), nullptr);
    EXPECT_FALSE(cd.SetUserDlgProc(nullptr, &proc));
}

// Both loops start from an empty pending list.
TEST(ParamBlockDesc, PendingUIInvalidationsStayBounded) {
    TestClassDesc cd;
    ParamBlockDesc2 desc(0, _M("blk"), 0, &cd, 0, 1, _M("x"), TYPE_FLOAT, 0, 0, p_end, p_end);
    // A request already pending is not recorded again.
    for (int i = 0; i < 1000; ++i) {
        desc.InvalidateUI(1, -1);
        desc.InvalidateUI(1, 3);
    }
    // The 2000 calls leave only the first (1,-1) and the first (1,3), in that order.
    ASSERT_EQ(desc.GetUIInvalidations().size(), 2u);
    EXPECT_EQ(desc.GetUIInvalidations()[1].tabIndex, 3);

    // Many distinct requests collapse into one request to redraw everything, which covers
    // every later one.
    for (int i = 0; i < 100000; ++i) {
        // Each call names a new tab index, so none is a duplicate. The loop ends with the list
        // folded into a single entry whose ID and tab index are both -1.
        desc.InvalidateUI(1, i);
    }
    ASSERT_EQ(desc.GetUIInvalidations().size(), 1u);
    EXPECT_EQ(desc.GetUIInvalidations()[0].id, -1);
    EXPECT_EQ(desc.GetUIInvalidations()[0].tabIndex, -1);
    // The redraw-everything entry already covers this request, so nothing is added.
    desc.InvalidateUI(1, -1);
    EXPECT_EQ(desc.GetUIInvalidations().size(), 1u);

    // Clearing the list ends the folded state, and the next request is recorded as given.
    desc.ClearUIInvalidations();
    desc.InvalidateUI(1, 5);
    ASSERT_EQ(desc.GetUIInvalidations().size(), 1u);
    EXPECT_EQ(desc.GetUIInvalidations()[0].tabIndex, 5);
}

// "manual" has flags 0 and "automatic" has P_AUTO_CONSTRUCT followed by its reference number 0.
// Only the automatic descriptor produces a block, and that block records the owner it was built
// for.
TEST(ParamBlockDesc, MakeAutoParamBlocksBuildsOnlyAutomaticBlocks) {
    TestClassDesc cd;
    ParamBlockDesc2 manual(1, _M("manual"), 0, &cd, 0, p_end);
    ParamBlockDesc2 automatic(2, _M("auto"), 0, &cd, P_AUTO_CONSTRUCT, 0, p_end);
    RecordingOwner owner;
    cd.MakeAutoParamBlocks(&owner);
    ASSERT_NE(owner.block, nullptr);
    EXPECT_EQ(owner.block->GetDesc(), &automatic);
    EXPECT_EQ(owner.block->GetOwner(), &owner);
}

// A malformed list stops the program and says what is wrong.
TEST(ParamBlockDescDeathTest, MalformedListsAbortWithAMessage) {
    // Each malformed list is built inside a lambda so that EXPECT_DEATH can run it in a child
    // process and check how it dies.
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown tag",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_FLOAT, 0, 0, 12345, p_end, p_end); },
         "\"x\": unknown tag"},
        {"parameter without its p_end",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_FLOAT, 0, 0, p_default, 1.0f,
                                2, _M("y"), TYPE_FLOAT, 0, 0, p_end, p_end); },
         "parameter 1 \"x\": unknown tag, or a parameter without its p_end"},
        {"unknown type",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), 999, 0, 0, p_end, p_end); },
         "unknown parameter type"},
        {"duplicate ID",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_INT, 0, 0, p_end,
                                1, _M("y"), TYPE_INT, 0, 0, p_end, p_end); },
         "duplicate parameter ID"},
        {"duplicate name",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_INT, 0, 0, p_end,
                                2, _M("x"), TYPE_INT, 0, 0, p_end, p_end); },
         "duplicate internal name"},
        {"p_vals without radio buttons",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_INT, 0, 0, p_vals, 0, 1, p_end, p_end); },
         "p_vals needs a TYPE_RADIO"},
        {"unknown control",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_INT, 0, 0, p_ui, 77, p_end, p_end); },
         "unknown control type"},
        {"unknown edit type",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_FLOAT, 0, 0,
                                p_ui, TYPE_SPINNER, 99, 1, 2, 1.0f, p_end, p_end); },
         "unknown spinner edit type"},
        {"inverted range",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_FLOAT, 0, 0, p_range, 5.0f, 1.0f, p_end,
                                p_end); },
         "low limit above high limit"},
        {"default for a texture map",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0,
                                1, _M("x"), TYPE_TEXMAP, 0, 0, p_default, 0, p_end, p_end); },
         "takes no p_default"},
        {"unknown block flag",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0x4000, p_end); },
         "unknown block flags"},
        {"tag where a parameter ID belongs",
         [] { ParamBlockDesc2 d(0, _M("b"), 0, nullptr, 0, p_default, 1, p_end); },
         "expected a parameter ID or the final p_end"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the case in the output when its death check fails.
        SCOPED_TRACE(c.what);
        // The expected message is a regular expression matched against what the child process
        // writes to stderr.
        EXPECT_DEATH(c.build(), c.message);
    }
}

}  // namespace
