// The Windows Forms controls scripts build besides forms and buttons, driven by scripts and by
// the user on the offscreen platform: typing into a TextBox, clicking a CheckBox and choosing
// in a ComboBox run the script's handlers; the containers place their children (Panel with
// padding, GroupBox, SplitContainer); ListView's SelectedItems; the common Control members;
// ShowDialog returning at once headless; the fixed TableLayoutPanel refusing one more control.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;
using forms::ControlObject;

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        run(L"global form = dotNetObject \"Form\"; form.Size = dotNetObject "
            L"\"System.Drawing.Size\" 400 300; "
            L"global seen = #()");
    }
    void TearDown() override {
        run(L"form.Close(); form = undefined; seen = undefined");
        Collectable::gc();
    }

    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    std::wstring error_of(const std::wstring& text) { return run_script(text).error; }
    // The widget of the control a script expression gives.
    template <typename W = QWidget>
    W* widget(const std::wstring& expression) {
        auto* c =
            dynamic_cast<ControlObject*>(object_behind(execute_script_text(expression)).get());
        return c ? dynamic_cast<W*>(c->widget()) : nullptr;
    }
};

TEST_F(Controls, TypingIntoATextBoxRunsTextChanged) {
    run(L"global tb = dotNetObject \"TextBox\"; form.Controls.Add tb; form.Show()\n"
        L"fn onText s e = append seen s.Text\n"
        L"dotNet.addEventHandler tb \"TextChanged\" onText");
    auto* box = widget(L"tb");
    ASSERT_TRUE(box);
    QLineEdit* line = box->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    QTest::keyClicks(line, "ab");
    EXPECT_EQ(run(L"#(tb.Text, seen)"), L"#(\"ab\", #(\"a\", \"ab\"))");
    // Set by the script: TextChanged too, as in Windows Forms.
    EXPECT_EQ(run(L"tb.Text = \"set\"; seen[seen.count]"), L"\"set\"");
}

TEST_F(Controls, MultilineTextBoxKeepsItsTextAndTakesLines) {
    run(L"global tb = dotNetObject \"TextBox\"; form.Controls.Add tb; tb.Text = \"first\"; "
        L"form.Show()\n"
        L"tb.Multiline = true; tb.ReadOnly = false");
    auto* box = widget(L"tb");
    QPlainTextEdit* lines = box->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->isVisible());
    lines->moveCursor(QTextCursor::End);
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, "second");
    EXPECT_EQ(run(L"#(tb.Multiline, (tb.Lines) as array, tb.TextLength)"),
              L"#(true, #(\"first\", \"second\"), 12)");
    run(L"tb.ReadOnly = true");
    QTest::keyClicks(lines, "x");
    EXPECT_EQ(run(L"tb.Text == \"first\\nsecond\""), L"true");
}

TEST_F(Controls, ClickingACheckBoxRunsCheckedChanged) {
    run(L"global cb = dotNetObject \"CheckBox\"; cb.Text = \"Random\"; form.Controls.Add cb; "
        L"form.Show()\n"
        L"fn onCheck s e = append seen s.Checked\n"
        L"dotNet.addEventHandler cb \"CheckedChanged\" onCheck");
    auto* box = widget<QCheckBox>(L"cb");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text().toStdString(), "Random");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_EQ(run(L"#(cb.Checked, seen)"), L"#(true, #(true))");
    run(L"cb.Checked = false");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(run(L"#(seen, cb.CheckState)"),
              L"#(#(true, false), dotNetObject:System.Windows.Forms.CheckState)");
    EXPECT_EQ(run(L"cb.CheckState.ToString()"), L"\"Unchecked\"");
}

TEST_F(Controls, ChoosingInAComboBoxRunsSelectedIndexChanged) {
    run(L"global co = dotNetObject \"ComboBox\"; form.Controls.Add co; form.Show()\n"
        L"co.DropDownStyle = (dotNetClass \"ComboBoxStyle\").DropDownList\n"
        L"co.Items.Add \"wood\"; co.Items.AddRange #(\"stone\", \"tile\"); co.Items.Add 7\n"
        L"fn onPick s e = append seen s.SelectedIndex\n"
        L"dotNet.addEventHandler co \"SelectedIndexChanged\" onPick");
    EXPECT_EQ(run(L"#(co.Items.Count, co.SelectedIndex, co.SelectedItem, co.Items.Item[3])"),
              L"#(4, -1, undefined, 7)");
    auto* box = widget<QComboBox>(L"co");
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(run(L"#(co.SelectedIndex, co.SelectedItem, co.Text, seen)"),
              L"#(1, \"stone\", \"stone\", #(0, 1))");
    run(L"co.SelectedItem = \"tile\"");
    EXPECT_EQ(box->currentText().toStdString(), "tile");
    run(L"co.Items.Clear()");
    EXPECT_EQ(run(L"#(co.Items.Count, co.SelectedIndex)"), L"#(0, -1)");
    EXPECT_NE(error_of(L"co.SelectedIndex = 5").find(L"InvalidArgument=Value of '5' is not valid"),
              std::wstring::npos);
}

TEST_F(Controls, ContainersPlaceTheirChildren) {
    run(L"global sp = dotNetObject \"SplitContainer\"; sp.Dock = sp.Dock.Fill; form.Controls.Add "
        L"sp\n"
        L"sp.SplitterDistance = 150\n"
        L"global pn = dotNetObject \"Panel\"; pn.Dock = pn.Dock.Fill; pn.Padding = dotNetObject "
        L"\"Padding\" 10\n"
        L"sp.Panel2.Controls.Add pn\n"
        L"global lb = dotNetObject \"Label\"; lb.Dock = lb.Dock.Top; lb.Text = \"Name\"; "
        L"pn.Controls.Add lb\n"
        L"global gb = dotNetObject \"GroupBox\"; gb.Text = \"Options\"; sp.Panel1.Controls.Add gb\n"
        L"form.Show()");
    QWidget* one = widget(L"sp.Panel1");
    QWidget* two = widget(L"sp.Panel2");
    ASSERT_TRUE(one && two);
    const QRect room = widget(L"sp")->contentsRect();
    EXPECT_EQ(one->geometry(), QRect(0, 0, 150, room.height()));
    EXPECT_EQ(two->geometry(), QRect(154, 0, room.width() - 154, room.height()));
    // The label docks to the top of the panel inside its padding.
    EXPECT_EQ(widget(L"lb")->geometry(), QRect(10, 10, two->width() - 20, 23));
    EXPECT_EQ(run(L"#(pn.Padding.All, lb.Text, gb.Text, sp.Orientation.ToString(), "
                  L"sp.Panel1.Controls.Count)"),
              L"#(10, \"Name\", \"Options\", \"Vertical\", 1)");
    run(L"sp.Orientation = sp.Orientation.Horizontal");
    EXPECT_EQ(one->geometry(), QRect(0, 0, room.width(), 150));
    EXPECT_NE(error_of(L"sp.SplitterDistance = -1").find(L"SplitterDistance must be between"),
              std::wstring::npos);
}

TEST_F(Controls, CommonMembersReadBackWhatWasSet) {
    EXPECT_EQ(
        run(L"b = dotNetObject \"Button\"; form.Controls.Add b\n"
            L"b.Location = dotNetObject \"System.Drawing.Point\" 12 34\n"
            L"b.Size = dotNetObject \"System.Drawing.Size\" 80 25\n"
            L"b.Margin = dotNetObject \"Padding\" 1 2 3 4\n"
            L"b.Anchor = dotNet.combineEnums b.Anchor.Top b.Anchor.Right\n"
            L"b.Enabled = false; b.Visible = false\n"
            L"#(b.Location.X, b.Location.Y, b.Width, b.Height, b.Margin.Top, b.Margin.Horizontal, "
            L"b.Anchor.ToString(), b.Enabled, b.Visible, form.Controls.Count)"),
        L"#(12, 34, 80, 25, 2, 4, \"Top, Right\", false, false, 1)");
}

TEST_F(Controls, ListViewSelectedItemsAndBorder) {
    run(L"global lv = dotNetObject \"ListView\"; form.Controls.Add lv\n"
        L"for n in #(\"a\", \"b\", \"c\") do lv.Items.Add n\n"
        L"lv.Items.Item[2].Selected = true; lv.Items.Item[0].Selected = true\n"
        L"lv.BorderStyle = lv.BorderStyle.None");
    EXPECT_EQ(run(L"#(lv.SelectedItems.Count, lv.SelectedItems.Item[0].Text, "
                  L"lv.SelectedItems.Item[1].Text, "
                  L"lv.BorderStyle.ToString())"),
              L"#(2, \"a\", \"c\", \"None\")");
    EXPECT_EQ(widget<QFrame>(L"lv")->frameShape(), QFrame::NoFrame);
    EXPECT_NE(error_of(L"lv.SelectedItems.Item[2]").find(L".NET runtime exception"),
              std::wstring::npos);
}

TEST_F(Controls, ShowDialogReturnsCancelAtOnceWithoutADisplay) {
    EXPECT_EQ(run(L"(dotNetClass \"Application\").DoEvents(); (form.ShowDialog()).ToString()"),
              L"\"Cancel\"");
    EXPECT_FALSE(widget(L"form")->isVisible());
}

TEST_F(Controls, AFixedTableRefusesOneControlMoreThanItsCells) {
    run(L"global t = dotNetObject \"TableLayoutPanel\"; t.ColumnCount = 2; t.RowCount = 1\n"
        L"t.GrowStyle = (dotNetClass \"TableLayoutPanelGrowStyle\").FixedSize\n"
        L"t.Controls.Add (dotNetObject \"Label\"); t.Controls.Add (dotNetObject \"Label\")");
    EXPECT_NE(
        error_of(L"t.Controls.Add (dotNetObject \"Label\")").find(L"TableLayoutPanel is full"),
        std::wstring::npos);
    EXPECT_EQ(run(L"t.Controls.Count"), L"2");
}

}  // namespace
