// Selecting rows of a multi-select ListView with the keyboard and the mouse as on Windows: the
// navigation keys alone, with Shift (a range from the anchor) and with Control (the focus only),
// Ctrl+Space, control-, shift- and shift-control-clicks; the events a script sees for each
// change; the view following the focus; Space on the check boxes of several selected rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <vector>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/list_view_rows.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;
using forms::ControlObject;

constexpr int kRows = 40;
constexpr int kHeader = 24;
constexpr int kRowHeight = 17;

// The texture window's list (check boxes, details, full-row and multiple selection) with 40
// rows "row0" to "row39", every other one checked from the first, in a form 300 pixels high:
// 16 rows in view.
class ListViewSelection : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        run(L"global selLog = #()\n"
            L"global theSelForm = dotNetObject \"Form\"; theSelForm.Width = 400; "
            L"theSelForm.Height = 300\n"
            L"global theSelList = dotNetObject \"System.Windows.Forms.ListView\"\n"
            L"lv = theSelList\n"
            L"lv.CheckBoxes = true; lv.View = (dotNetClass \"View\").Details\n"
            L"lv.FullRowSelect = true; lv.MultiSelect = true\n"
            L"lv.Dock = (dotNetClass \"DockStyle\").Fill\n"
            L"lv.Columns.Add \"On/Off\" 50; lv.Columns.Add \"Filename\" -2\n"
            L"rows = for i = 0 to 39 collect (\n"
            L"  local it = dotNetObject \"System.Windows.Forms.ListViewItem\" \"\"\n"
            L"  it.Checked = (mod i 2 == 0)\n"
            L"  it.SubItems.Add (\"row\" + i as string)\n"
            L"  it)\n"
            L"lv.Items.AddRange rows\n"
            L"theSelForm.Controls.Add lv\n"
            L"theSelForm.Show()");
        form = object_behind(execute_script_text(L"theSelForm"));
        list = object_behind(execute_script_text(L"theSelList"));
        ASSERT_TRUE(form && list);
        QWidget* window = static_cast<ControlObject&>(*form).widget();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        area()->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ((area()->height() - kHeader) / kRowHeight, 16);
    }
    void TearDown() override {
        form->dispose();
        run(L"theSelForm = undefined; theSelList = undefined; selLog = undefined");
        Collectable::gc();
    }
    QWidget* area() const { return static_cast<ControlObject&>(*list).input_widget(); }
    std::string run(const std::wstring& text) {
        const ScriptRun r = run_script(text);
        EXPECT_EQ(narrow(r.error), "") << narrow(text);
        return narrow(r.result);
    }
    // The selection and the focused row as a script reads them.
    std::string selection() {
        return run(
            L"s = theSelList.SelectedIndices\n"
            L"f = theSelList.FocusedItem\n"
            L"#(for i = 0 to s.Count - 1 collect s.Item[i], if f == undefined then -1 else "
            L"f.Index)");
    }
    // Clicks row `row` (it must be in view) on its file name.
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(area(), Qt::LeftButton, modifiers,
                          point_in_row(static_cast<ControlObject&>(*list), row, 200));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(static_cast<ControlObject&>(*list).widget(), static_cast<Qt::Key>(key),
                        modifiers);
    }

    ObjectRef form, list;
};

// One user action: a key with its modifiers, or a click on a row with them.
struct Act {
    bool is_key;
    int code;  // Qt::Key, or the row clicked
    Qt::KeyboardModifiers modifiers;
};

Act press(int k, Qt::KeyboardModifiers m = {}) {
    return {true, k, m};
}
Act click_row(int row, Qt::KeyboardModifiers m = {}) {
    return {false, row, m};
}

struct SelectionCase {
    const char* what;
    std::vector<Act> acts;
    const char* selected_then_focused;  // as selection() prints it
};

constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;

TEST_F(ListViewSelection, KeysAndClicksSelectAsOnWindows) {
    const SelectionCase cases[] = {
        {"Down selects the next row alone", {click_row(2), press(Qt::Key_Down)}, "#(#(3), 3)"},
        {"Up selects the row above alone", {click_row(2), press(Qt::Key_Up)}, "#(#(1), 1)"},
        {"Up stops at the first row", {click_row(0), press(Qt::Key_Up)}, "#(#(0), 0)"},
        {"Down without a focused row starts at the first", {press(Qt::Key_Down)}, "#(#(0), 0)"},
        {"Home", {click_row(5), press(Qt::Key_Home)}, "#(#(0), 0)"},
        {"End", {click_row(5), press(Qt::Key_End)}, "#(#(39), 39)"},
        {"Page Down goes to the last row in view",
         {click_row(2), press(Qt::Key_PageDown)},
         "#(#(15), 15)"},
        {"Page Down from the last row in view goes a page further",
         {click_row(2), press(Qt::Key_PageDown), press(Qt::Key_PageDown)},
         "#(#(30), 30)"},
        {"Page Up goes to the first row in view",
         {click_row(2), press(Qt::Key_PageDown), press(Qt::Key_PageDown), press(Qt::Key_PageUp)},
         "#(#(15), 15)"},
        {"Page Up from the first row in view goes a page further",
         {click_row(2), press(Qt::Key_PageDown), press(Qt::Key_PageDown), press(Qt::Key_PageUp),
          press(Qt::Key_PageUp)},
         "#(#(0), 0)"},
        {"Shift+Down extends the range from the anchor",
         {click_row(2), press(Qt::Key_Down, kShift), press(Qt::Key_Down, kShift)},
         "#(#(2, 3, 4), 4)"},
        {"Shift+Up back past the anchor turns the range",
         {click_row(2), press(Qt::Key_Down, kShift), press(Qt::Key_Down, kShift),
          press(Qt::Key_Up, kShift), press(Qt::Key_Up, kShift), press(Qt::Key_Up, kShift)},
         "#(#(1, 2), 1)"},
        {"Shift+Home", {click_row(5), press(Qt::Key_Home, kShift)}, "#(#(0, 1, 2, 3, 4, 5), 0)"},
        {"a plain key after a range selects one row and anchors there",
         {click_row(2), press(Qt::Key_Down, kShift), press(Qt::Key_Down),
          press(Qt::Key_Down, kShift)},
         "#(#(4, 5), 5)"},
        {"Ctrl+Down moves the focus only",
         {click_row(2), press(Qt::Key_Down, kCtrl), press(Qt::Key_Down, kCtrl)},
         "#(#(2), 4)"},
        {"Ctrl+Space adds the focused row",
         {click_row(2), press(Qt::Key_Down, kCtrl), press(Qt::Key_Down, kCtrl),
          press(Qt::Key_Space, kCtrl)},
         "#(#(2, 4), 4)"},
        {"Ctrl+Space anchors at the focused row",
         {click_row(2), press(Qt::Key_Down, kCtrl), press(Qt::Key_Down, kCtrl),
          press(Qt::Key_Space, kCtrl), press(Qt::Key_Up, kShift)},
         "#(#(3, 4), 3)"},
        {"Ctrl+Space on a selected row takes it out",
         {click_row(2), press(Qt::Key_Space, kCtrl)},
         "#(#(), 2)"},
        {"Ctrl+click adds a row", {click_row(2), click_row(5, kCtrl)}, "#(#(2, 5), 5)"},
        {"Ctrl+click on a selected row takes it out",
         {click_row(2), click_row(5, kCtrl), click_row(2, kCtrl)},
         "#(#(5), 2)"},
        {"Shift+click ranges from the row a ctrl-click anchored",
         {click_row(2), click_row(5, kCtrl), click_row(2, kCtrl), click_row(7, kShift)},
         "#(#(2, 3, 4, 5, 6, 7), 7)"},
        {"Shift+click ranges from the anchor, not from the focus",
         {click_row(2), press(Qt::Key_Down, kCtrl), press(Qt::Key_Down, kCtrl),
          click_row(6, kShift)},
         "#(#(2, 3, 4, 5, 6), 6)"},
        {"Shift+click keeps the anchor",
         {click_row(4), click_row(6, kShift), click_row(2, kShift)},
         "#(#(2, 3, 4), 2)"},
        {"Shift+Ctrl+click adds the range",
         {click_row(1), click_row(5, kCtrl), click_row(7, kShift | kCtrl)},
         "#(#(1, 5, 6, 7), 7)"},
    };
    for (const SelectionCase& c : cases) {
        run(L"theSelList.SelectedItems.Clear(); theSelList.FocusedItem = undefined\n"
            L"theSelList.EnsureVisible 0");
        for (const Act& a : c.acts) {
            if (a.is_key) {
                key(a.code, a.modifiers);
            } else {
                click(a.code, a.modifiers);
            }
        }
        EXPECT_EQ(selection(), c.selected_then_focused) << c.what;
    }
}

TEST_F(ListViewSelection, KeysKeepTheFocusedRowInView) {
    // The row's top in the list's client area, as a script reads it.
    auto top_of = [this](int row) {
        return std::stoi(run(L"(theSelList.Items.Item[" + std::to_wstring(row) + L"].Bounds).Y"));
    };
    const int bottom = area()->height();
    click(2);
    key(Qt::Key_End);
    EXPECT_EQ(top_of(39) + kRowHeight, kHeader + 16 * kRowHeight);
    EXPECT_LT(top_of(23), kHeader);  // scrolled out above
    key(Qt::Key_Home);
    EXPECT_EQ(top_of(0), kHeader);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_LE(top_of(30) + kRowHeight, bottom);
    EXPECT_EQ(top_of(15), kHeader);  // the former last row in view heads the page
    // Control moves the focus out of view and brings the view with it.
    key(Qt::Key_Down, kCtrl);
    EXPECT_EQ(top_of(31) + kRowHeight, kHeader + 16 * kRowHeight);
}

// Without MultiSelect (LVS_SINGLESEL: one item at a time) Shift and Control select one row, and
// an item a script selects replaces the selected one.
TEST_F(ListViewSelection, WithoutMultiSelectOneRowIsSelected) {
    run(L"theSelList.MultiSelect = false");
    click(2);
    click(5, kShift);
    EXPECT_EQ(selection(), "#(#(5), 5)");
    key(Qt::Key_Down, kShift);
    EXPECT_EQ(selection(), "#(#(6), 6)");
    click(7, kCtrl);
    EXPECT_EQ(selection(), "#(#(7), 7)");
    run(L"theSelList.Items.Item[3].Selected = true; theSelList.Items.Item[9].Selected = false");
    EXPECT_EQ(selection(), "#(#(3), 7)");
}

// Control with a navigation key moves the focus alone, so the focused row is marked (while the
// list has the focus): its top edge is drawn over the row, a plain row's is not.
TEST_F(ListViewSelection, TheFocusedRowIsMarkedWhileTheListHasTheFocus) {
    click(2);
    key(Qt::Key_Down, kCtrl);
    key(Qt::Key_Down, kCtrl);
    // Whether row `marked`'s top edge differs from that of row 5 (neither selected).
    auto edge_differs = [this](int marked) {
        const QImage shown = area()->grab().toImage();
        for (int x = 150; x < 160; ++x) {
            if (shown.pixel(x, kHeader + kRowHeight * marked) !=
                shown.pixel(x, kHeader + kRowHeight * 5)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(edge_differs(4));
    EXPECT_FALSE(edge_differs(6));
    static_cast<ControlObject&>(*list).widget()->clearFocus();
    EXPECT_FALSE(edge_differs(4));
}

// Each row that joins or leaves the selection raises ItemSelectionChanged, then
// SelectedIndexChanged; rows leaving come first. A handler reads the selection as it is after
// that row's change. A move of the focus alone raises nothing.
TEST_F(ListViewSelection, EachSelectionChangeRaisesItsEvents) {
    run(L"dotNet.addEventHandler theSelList \"ItemSelectionChanged\" (fn i s e = append selLog "
        L"#(e.ItemIndex, e.IsSelected, e.Item.SubItems.Item[1].Text))\n"
        L"dotNet.addEventHandler theSelList \"SelectedIndexChanged\" (fn c s e = append selLog "
        L"s.SelectedIndices.Count)");
    click(2);
    EXPECT_EQ(run(L"selLog"), "#(#(2, true, \"row2\"), 1)");
    run(L"selLog = #()");
    key(Qt::Key_Down, kShift);
    key(Qt::Key_Down, kCtrl);
    EXPECT_EQ(run(L"selLog"), "#(#(3, true, \"row3\"), 2)");
    run(L"selLog = #()");
    key(Qt::Key_Down);
    EXPECT_EQ(run(L"selLog"),
              "#(#(2, false, \"row2\"), 1, #(3, false, \"row3\"), 0, #(5, true, \"row5\"), 1)");
    run(L"selLog = #()");
    click(5);  // the selection stays as it was
    run(L"theSelList.Items.Item[0].Selected = true; theSelList.SelectedItems.Clear()");
    EXPECT_EQ(run(L"selLog"),
              "#(#(0, true, \"row0\"), 2, #(0, false, \"row0\"), 1, #(5, false, "
              "\"row5\"), 0)");
}

// Space toggles the focused row's box; Windows Forms first gives every other selected row the
// focused row's new state. Shift+Space does the same (the window's script reads Shift through
// Control.ModifierKeys in ItemCheck); Ctrl+Space changes the selection only.
TEST_F(ListViewSelection, SpaceSetsTheSelectedRowsToTheFocusedRowsNewState) {
    run(L"dotNet.addEventHandler theSelList \"ItemCheck\" (fn k s e = append selLog #(e.Index, "
        L"e.NewValue.ToString(), ((dotNetClass \"Control\").ModifierKeys).ToString()))");
    // Rows 1 and 3 start unchecked; row 1 is focused and selected last.
    click(3);
    click(1, kCtrl);
    key(Qt::Key_Space);
    EXPECT_EQ(run(L"selLog"), "#(#(3, \"Checked\", \"None\"), #(1, \"Checked\", \"None\"))");
    // The focused row toggles even when it is not selected.
    run(L"selLog = #()");
    click(1, kCtrl);
    key(Qt::Key_Space, kShift);
    EXPECT_EQ(run(L"selLog"), "#(#(3, \"Unchecked\", \"Shift\"), #(1, \"Unchecked\", \"Shift\"))");
    run(L"selLog = #()");
    key(Qt::Key_Space, kCtrl);
    EXPECT_EQ(run(L"#(selLog, theSelList.Items.Item[1].Checked, theSelList.SelectedIndices.Count)"),
              "#(#(), false, 2)");
}

}  // namespace
