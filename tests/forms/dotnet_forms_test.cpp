// Windows Forms controls of the .NET bridge as Qt widgets, driven by scripts and by clicks on
// the offscreen platform: the host's form shown modeless with a button, Click and Closing
// handlers, Close from a script and from the close box, cancelling, docking and z-order, and
// the form's lifetime around closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/QtDialogs.h"
#include "tests/support/list_view_rows.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;
using forms::ControlObject;

// A script that builds a form the way the texture window does: struct in the form's Tag,
// button with a click handler, lifetimes handed to .NET, shown modeless.
const wchar_t* kBuildForm =
    L"global clicks = 0\n"
    L"global closings = 0\n"
    L"global refuseClose = false\n"
    L"struct Window (m_form, m_count = 0)\n"
    L"fn onClick s e = (local w = s.TopLevelControl.Tag.value; w.m_count += 1; clicks += 1)\n"
    L"fn onClosing s e = (closings += 1; if refuseClose do e.Cancel = true)\n"
    L"fn build = (\n"
    L"  local w = Window()\n"
    L"  local f = dotNetObject \"MaxCustomControls.MaxForm\"\n"
    L"  f.Height = 460; f.Width = 600; f.Text = \"Manage Textures\"\n"
    L"  f.Tag = dotNetMXSValue w\n"
    L"  w.m_form = f\n"
    L"  local b = dotNetObject \"System.Windows.Forms.Button\"\n"
    L"  b.Text = \"Add Bitmaps\"\n"
    L"  dotNet.addEventHandler b \"Click\" onClick\n"
    L"  dotNet.setLifeTimeControl b #dotNet\n"
    L"  f.Controls.Add b\n"
    L"  dotNet.addEventHandler f \"Closing\" onClosing\n"
    L"  f.showModeless()\n"
    L"  dotNet.setLifeTimeControl f #dotNet\n"
    L"  w\n"
    L")\n"
    L"global theWindow = build()\n";

class DotNetForms : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        clear_script_error_log();
        run(kBuildForm);
        form = object_behind(global(L"theWindow") ? run_value(L"theWindow.m_form") : nullptr);
        ASSERT_TRUE(form);
        button = static_cast<ControlObject&>(*form).controls().at(0);
    }
    void TearDown() override {
        if (form) {
            static_cast<forms::FormObject&>(*form).dispose();
        }
        run(L"theWindow = undefined");
        Collectable::gc();
    }

    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    Value* global(const wchar_t* name) {
        Value* cell = globals->get(Name::intern(name));
        return cell ? cell->eval() : nullptr;
    }
    Value* run_value(const std::wstring& text) { return execute_script_text(text); }
    QWidget* widget_of(const ObjectRef& o) { return static_cast<ControlObject&>(*o).widget(); }

    ObjectRef form;
    ObjectRef button;
};

TEST_F(DotNetForms, ModelessFormShowsItsButton) {
    QWidget* window = widget_of(form);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Manage Textures");
    EXPECT_EQ(window->size(), QSize(600, 460));
    QWidget* b = widget_of(button);
    EXPECT_EQ(b->parentWidget(), window);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(
        run(L"b = theWindow.m_form.Controls.Item[0]\n"
            L"#(theWindow.m_form.Controls.Count, b.Text, b.TopLevelControl == theWindow.m_form, "
            L"b.Parent == theWindow.m_form, theWindow.m_form.TopLevelControl == theWindow.m_form)"),
        L"#(1, \"Add Bitmaps\", true, true, true)");
    // Public scripts walk a form's controls with for-in, as they are at that moment.
    EXPECT_EQ(run(L"c = theWindow.m_form.Controls\n"
                  L"before = for x in c collect x.Text\n"
                  L"l = dotNetObject \"Label\"; l.Text = \"note\"; c.Add l\n"
                  L"#(before, for x in c collect x.Text)"),
              L"#(#(\"Add Bitmaps\"), #(\"Add Bitmaps\", \"note\"))");
}

TEST_F(DotNetForms, ClickingTheButtonRunsItsHandlerWithTheWindowState) {
    QTest::mouseClick(widget_of(button), Qt::LeftButton);
    QTest::mouseClick(widget_of(button), Qt::LeftButton);
    EXPECT_EQ(run(L"#(clicks, theWindow.m_count)"), L"#(2, 2)");
    // A press that is released outside the button is no click.
    QTest::mousePress(widget_of(button), Qt::LeftButton);
    QTest::mouseRelease(widget_of(button), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(run(L"clicks"), L"2");
}

TEST_F(DotNetForms, HandlersSurviveCollectionsWhileTheFormIsOpen) {
    run(L"theWindow = undefined");
    run(L"for i = 1 to 2000 do (x = #(i, \"garbage\"))");
    Collectable::gc();
    QTest::mouseClick(widget_of(button), Qt::LeftButton);
    EXPECT_EQ(run(L"clicks"), L"1");
    EXPECT_TRUE(script_error_log().empty());
}

TEST_F(DotNetForms, CloseFromAScriptRunsClosingDuringTheCall) {
    EXPECT_EQ(run(L"theWindow.m_form.Close(); closings"), L"1");
    EXPECT_FALSE(widget_of(form)->isVisible());
    EXPECT_FALSE(is_kept_alive(*form));
    // A closed form is not closed twice.
    run(L"theWindow.m_form.Close()");
    EXPECT_EQ(run(L"closings"), L"1");
}

TEST_F(DotNetForms, CloseBoxAsksClosingWhichMayRefuse) {
    run(L"refuseClose = true");
    EXPECT_FALSE(widget_of(form)->close());
    EXPECT_TRUE(widget_of(form)->isVisible());
    EXPECT_TRUE(is_kept_alive(*form));
    run(L"refuseClose = false");
    EXPECT_TRUE(widget_of(form)->close());
    EXPECT_FALSE(widget_of(form)->isVisible());
    EXPECT_EQ(run(L"closings"), L"2");
}

// The window system's close (WM_DELETE_WINDOW on X11) closes the form; its native window and
// the backing store it was drawn into go at once, long before the collector frees the form,
// which scripts may still read.
TEST_F(DotNetForms, TheCloseBoxGivesTheWindowsResourcesBackBeforeTheFormIsCollected) {
    QWidget* window = widget_of(form);
    QWindow* native = window->windowHandle();
    ASSERT_NE(native, nullptr);
    ASSERT_NE(window->backingStore(), nullptr);
    EXPECT_TRUE(native->close());
    EXPECT_EQ(run(L"closings"), L"1");
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowHandle(), nullptr);
    EXPECT_EQ(window->backingStore(), nullptr);
    EXPECT_EQ(run(L"theWindow.m_form.Text"), L"\"Manage Textures\"");
    EXPECT_TRUE(script_error_log().empty());
}

TEST_F(DotNetForms, ClosedFormIsCollectedWithItsWindowState) {
    std::weak_ptr<Object> watched = form;
    std::weak_ptr<Object> watched_button = button;
    const std::size_t values_before_close = live_value_count();
    widget_of(form)->close();
    form.reset();
    button.reset();
    run(L"theWindow = undefined");
    Collectable::gc();
    EXPECT_TRUE(watched.expired()) << "the form's Tag refers back to the form: a cycle";
    EXPECT_TRUE(watched_button.expired());
    EXPECT_LT(live_value_count(), values_before_close);
}

TEST_F(DotNetForms, AClickHandlerMayCloseTheFormAndCollectIt) {
    // The first handler closes and forgets the window; the second collects, so the form goes
    // while Qt is still delivering the click to its button.
    run(L"b = theWindow.m_form.Controls.Item[0]\n"
        L"dotNet.removeAllEventHandlers b\n"
        L"dotNet.addEventHandler b \"Click\" (fn closeAll s e = (theWindow.m_form.Close(); "
        L"theWindow = undefined))\n"
        L"dotNet.addEventHandler b \"Click\" (fn collectAll s e = (gc(); clicks += 1))\n"
        L"b = undefined");
    QPointer<QWidget> button_widget = widget_of(button);
    std::weak_ptr<Object> watched = form;
    form.reset();
    button.reset();
    QTest::mouseClick(button_widget, Qt::LeftButton);
    EXPECT_EQ(run(L"clicks"), L"1");
    EXPECT_TRUE(watched.expired());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button_widget.isNull());
}

TEST_F(DotNetForms, HandlersReadQtsKeyboardAndMouseState) {
    run(L"global state = #()\n"
        L"c = dotNetObject \"Control\"; c.Width = 40; c.Height = 40; theWindow.m_form.Controls.Add "
        L"c\n"
        L"dotNet.addEventHandler c \"MouseDown\" (fn d s e = (local k = dotNetClass \"Control\"; "
        L"append state #(k.ModifierKeys.ToString(), k.MouseButtons.ToString())))\n"
        L"global stateControl = c");
    QWidget* w = widget_of(object_behind(global(L"stateControl")));
    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTest::mousePress(w, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    QTest::mouseRelease(w, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(run(L"state"), L"#(#(\"Shift\", \"Left\"), #(\"Control\", \"Right\"))");
}

TEST_F(DotNetForms, EarlierControlsLieAboveAndDockingFillsWhatIsLeft) {
    run(L"f = theWindow.m_form\n"
        L"f.Controls.Clear()\n"
        L"top = dotNetObject \"Control\"; top.Height = 40; top.Dock = (dotNetClass "
        L"\"DockStyle\").Top\n"
        L"spinner = dotNetObject \"Control\"; spinner.Name = \"popSpinner\"\n"
        L"spinner.Left = 10; spinner.Top = 50; spinner.Width = 70; spinner.Height = 20\n"
        L"fill = dotNetObject \"Control\"; fill.Dock = (dotNetClass \"DockStyle\").Fill\n"
        L"f.Controls.Add spinner\n"
        L"f.Controls.Add fill\n"
        L"f.Controls.Add top");
    QWidget* window = widget_of(form);
    const QSize client = window->contentsRect().size();
    EXPECT_EQ(run(L"b = fill.Bounds; #(b.X, b.Y, b.Width, b.Height)"),
              L"#(0, 40, " + std::to_wstring(client.width()) + L", " +
                  std::to_wstring(client.height() - 40) + L")");
    EXPECT_EQ(run(L"b = top.Bounds; #(b.X, b.Y, b.Height)"), L"#(0, 0, 40)");
    // The spinner was added before the list: a point inside both belongs to the spinner.
    QWidget* hit = window->childAt(QPoint(20, 60));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->objectName().toStdString(), "popSpinner");
    // Resizing the form lays the docked controls out again.
    window->resize(400, 300);
    EXPECT_EQ(run(L"fill.Width"), std::to_wstring(window->contentsRect().width()));
}

TEST_F(DotNetForms, MouseAndFocusEventsReachHandlers) {
    run(L"global events = #()\n"
        L"c = dotNetObject \"Control\"; c.Width = 50; c.Height = 50\n"
        L"theWindow.m_form.Controls.Add c\n"
        L"dotNet.addEventHandler c \"MouseDown\" (fn d s e = append events #(\"down\", e.X, e.Y, "
        L"e.Button.ToString()))\n"
        L"dotNet.addEventHandler c \"MouseUp\" (fn u s e = append events #(\"up\", "
        L"e.Button.ToString()))\n"
        L"dotNet.addEventHandler c \"MouseClick\" (fn k s e = append events \"click\")\n"
        L"global theControl = c");
    QWidget* w = widget_of(object_behind(global(L"theControl")));
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(7, 9));
    EXPECT_EQ(run(L"events"), L"#(#(\"down\", 7, 9, \"Right\"), \"click\", #(\"up\", \"Right\"))");
}

}  // namespace

namespace {

// The texture window's layout: a table docked in the form, a flow of buttons in its first row,
// a control filling its second row.
TEST(DotNetLayout, TableAndFlowPanelsPlaceControlsInsideTheirMargins) {
    forms::install_forms_types();
    const ScriptRun run = run_script(
        L"f = dotNetObject \"MaxCustomControls.MaxForm\"; f.Width = 600; f.Height = 460\n"
        L"root = dotNetObject \"System.Windows.Forms.TableLayoutPanel\"\n"
        L"root.Dock = (dotNetClass \"DockStyle\").Fill\n"
        L"root.ColumnCount = 1; root.RowCount = 2\n"
        L"sizes = dotNetClass \"SizeType\"\n"
        L"i0 = root.ColumnStyles.Add (dotNetObject \"ColumnStyle\" sizes.Percent 100)\n"
        L"i1 = root.RowStyles.Add (dotNetObject \"RowStyle\" sizes.Absolute 40)\n"
        L"i2 = root.RowStyles.Add (dotNetObject \"RowStyle\" sizes.Percent 100)\n"
        L"flow = dotNetObject \"FlowLayoutPanel\"\n"
        L"flow.FlowDirection = (dotNetClass \"FlowDirection\").LeftToRight\n"
        L"flow.WrapContents = false; flow.Height = 26; flow.Dock = (dotNetClass "
        L"\"DockStyle\").Fill\n"
        L"buttons = for t in #(\"Add Bitmaps\", \"Remove\", \"Reload All\") collect (\n"
        L"  b = dotNetObject \"Button\"; b.Text = t; flow.Controls.Add b; b)\n"
        L"list = dotNetObject \"Control\"; list.Dock = (dotNetClass \"DockStyle\").Fill\n"
        L"root.Controls.Add flow 0 0\n"
        L"root.Controls.Add list 0 1\n"
        L"f.Controls.Add root\n"
        L"fn box c = (local b = c.Bounds; #(b.X, b.Y, b.Width, b.Height))\n"
        L"r = #(i0, i1, i2, box root, box flow, box list)\n"
        L"for b in buttons do append r (box b)\n"
        L"f.Dispose()\n"
        L"r");
    ASSERT_EQ(narrow(run.error), "");
    EXPECT_EQ(narrow(run.result),
              "#(0, 0, 1, #(0, 0, 600, 460), #(3, 3, 594, 34), #(3, 43, 594, 414), "
              "#(3, 3, 75, 23), #(84, 3, 75, 23), #(165, 3, 75, 23))");
}

TEST(DotNetLayout, FlowWrapsWhenAllowedAndTableFillsFreeCellsInRowOrder) {
    forms::install_forms_types();
    const ScriptRun run = run_script(
        L"flow = dotNetObject \"FlowLayoutPanel\"; flow.Width = 170; flow.Height = 100\n"
        L"bs = for i = 1 to 3 collect (b = dotNetObject \"Button\"; flow.Controls.Add b; b)\n"
        L"wrapped = for b in bs collect #(b.Left, b.Top)\n"
        L"flow.WrapContents = false\n"
        L"unwrapped = for b in bs collect #(b.Left, b.Top)\n"
        L"t = dotNetObject \"TableLayoutPanel\"; t.Width = 200; t.Height = 100; t.ColumnCount = 2\n"
        L"t.ColumnStyles.Add (dotNetObject \"ColumnStyle\" (dotNetClass \"SizeType\").Absolute "
        L"50)\n"
        L"t.ColumnStyles.Add (dotNetObject \"ColumnStyle\" (dotNetClass \"SizeType\").Percent 50)\n"
        L"a = dotNetObject \"Control\"; b = dotNetObject \"Control\"; c = dotNetObject "
        L"\"Control\"\n"
        L"a.Height = 20\n"
        L"t.Controls.Add a 1 0; t.Controls.Add b; t.Controls.Add c\n"
        L"#(wrapped, unwrapped, #(a.Left, a.Top), #(b.Left, b.Top), #(c.Left, c.Top))");
    ASSERT_EQ(narrow(run.error), "");
    EXPECT_EQ(narrow(run.result),
              "#(#(#(3, 3), #(84, 3), #(3, 32)), #(#(3, 3), #(84, 3), #(165, 3)), #(53, 3), "
              "#(3, 3), #(3, 29))");
}

}  // namespace

namespace {

TEST(DotNetNumericUpDown, DefaultsRangeAndDisplay) {
    forms::install_forms_types();
    const ScriptRun run = run_script(
        L"n = dotNetObject \"NumericUpDown\"\n"
        L"r = #(n.Minimum, n.Maximum, n.Increment, n.DecimalPlaces, n.Value, n.Text)\n"
        L"n.Value = 10.5; append r #(n.Value, n.Text)\n"
        L"n.Value = 100; append r n.Text\n"
        L"n.Maximum = 50; append r n.Value\n"
        L"n.Text = \"12\"; append r n.Value\n"
        L"n.Text = \"500\"; append r n.Value\n"
        L"n.Text = \"abc\"; append r #(n.Value, n.Text)\n"
        L"r");
    ASSERT_EQ(narrow(run.error), "");
    EXPECT_EQ(narrow(run.result),
              "#(0, 100, 1, 0, 0, \"0\", #(10, \"11\"), \"100\", 50, 12, 50, #(50, \"50\"))");
    const ScriptRun out_of_range = run_script(L"(dotNetObject \"NumericUpDown\").Value = 101");
    EXPECT_NE(out_of_range.error.find(L".NET runtime exception: Value of '101' is not valid for "
                                      L"'Value'. 'Value' should be between 'Minimum' and "
                                      L"'Maximum'."),
              std::wstring::npos)
        << narrow(out_of_range.error);
}

class DotNetSpinnerInput : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        const ScriptRun run = run_script(
            L"global spinLog = #()\n"
            L"global theSpinForm = dotNetObject \"Form\"\n"
            L"global theSpinner = dotNetObject \"NumericUpDown\"\n"
            L"global theOther = dotNetObject \"Button\"; theOther.Top = 40\n"
            L"theSpinForm.Controls.Add theSpinner; theSpinForm.Controls.Add theOther\n"
            L"dotNet.addEventHandler theSpinner \"Leave\" (fn l s e = append spinLog #(\"leave\", "
            L"s.Text))\n"
            L"dotNet.addEventHandler theSpinner \"mouseDown\" (fn d s e = (append spinLog "
            L"#(\"down\", "
            L"e.Button.ToString(), e.Y); if e.Button == e.Button.Right do s.Value = 0))\n"
            L"theSpinner.Value = 40\n"
            L"theSpinForm.Show()");
        ASSERT_EQ(narrow(run.error), "");
        form = object_behind(execute_script_text(L"theSpinForm"));
        spinner = object_behind(execute_script_text(L"theSpinner"));
        other = object_behind(execute_script_text(L"theOther"));
        QWidget* window = static_cast<ControlObject&>(*form).widget();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        form->dispose();
        run_script(L"theSpinForm = undefined; theSpinner = undefined; theOther = undefined");
    }
    QWidget* edit() const { return static_cast<ControlObject&>(*spinner).input_widget(); }
    std::string run(const wchar_t* text) { return narrow(run_script(text).result); }

    ObjectRef form, spinner, other;
};

TEST_F(DotNetSpinnerInput, TypedTextReachesLeaveAndThenTheValue) {
    run_script(L"theSpinner.Focus()");
    ASSERT_TRUE(edit()->hasFocus());
    static_cast<QLineEdit*>(edit())->selectAll();
    QTest::keyClicks(edit(), QStringLiteral("7"));
    static_cast<ControlObject&>(*other).widget()->setFocus();
    EXPECT_EQ(run(L"spinLog"), "#(#(\"leave\", \"7\"))");
    EXPECT_EQ(run(L"theSpinner.Value"), "7");
}

TEST_F(DotNetSpinnerInput, MouseOnTheTextBoxIsTheSpinnersMouse) {
    QTest::mouseClick(edit(), Qt::RightButton, {}, QPoint(5, 6));
    EXPECT_EQ(
        run(L"#(spinLog, theSpinner.Value, theSpinner.Text)"),
        "#(#(#(\"down\", \"Right\", " +
            std::to_string(
                edit()->mapTo(static_cast<ControlObject&>(*spinner).widget(), QPoint(5, 6)).y()) +
            ")), 0, \"0\")");
}

TEST_F(DotNetSpinnerInput, DragReportsTheHeldButtonAndEachPosition) {
    run_script(
        L"global moves = #()\n"
        L"dotNet.addEventHandler theSpinner \"mouseMove\" (fn m s e = append moves "
        L"#(e.Button.ToString(), e.Y))");
    QWidget* w = edit();
    const int dy = w->mapTo(static_cast<ControlObject&>(*spinner).widget(), QPoint(0, 0)).y();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 15));
    QTest::mouseMove(w, QPoint(5, 10));
    QTest::mouseMove(w, QPoint(5, 4));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 4));
    EXPECT_EQ(run(L"for m in moves where m[1] == \"Left\" collect m[2]"),
              "#(" + std::to_string(10 + dy) + ", " + std::to_string(4 + dy) + ")");
}

TEST_F(DotNetSpinnerInput, LeavingByAClickElsewhereComesBeforeThatClicksMouseDown) {
    run_script(
        L"dotNet.addEventHandler theOther \"MouseDown\" (fn d s e = append spinLog \"other "
        L"down\")\n"
        L"theSpinner.Focus()");
    ASSERT_TRUE(edit()->hasFocus());
    QTest::mouseClick(static_cast<ControlObject&>(*other).widget(), Qt::LeftButton);
    EXPECT_EQ(run(L"spinLog"), "#(#(\"leave\", \"40\"), \"other down\")");
}

TEST_F(DotNetSpinnerInput, ArrowKeysStepByTheIncrement) {
    run_script(L"theSpinner.Focus()");
    QTest::keyClick(edit(), Qt::Key_Up);
    QTest::keyClick(edit(), Qt::Key_Up);
    QTest::keyClick(edit(), Qt::Key_Down);
    EXPECT_EQ(run(L"theSpinner.Value"), "41");
}

}  // namespace

namespace {

// A list built as the texture window builds it: check boxes, details, full-row and multiple
// selection, grid lines; columns 50, 70 and -2; five rows whose sub-item 1 is named "prob".
class DotNetListView : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        const ScriptRun run = run_script(
            L"global lvLog = #()\n"
            L"global writeChecks = true\n"
            L"global theListForm = dotNetObject \"Form\"; theListForm.Width = 400; "
            L"theListForm.Height = 300\n"
            L"global theList = dotNetObject \"System.Windows.Forms.ListView\"\n"
            L"lv = theList\n"
            L"lv.CheckBoxes = true; lv.View = (dotNetClass \"View\").Details\n"
            L"lv.FullRowSelect = true; lv.GridLines = true; lv.MultiSelect = true\n"
            L"lv.Dock = (dotNetClass \"DockStyle\").Fill\n"
            L"lv.Columns.Add \"On/Off\" 50; lv.Columns.Add \"Probability\" 70; lv.Columns.Add "
            L"\"Filename\" -2\n"
            L"rows = for i = 1 to 5 collect (\n"
            L"  local it = dotNetObject \"System.Windows.Forms.ListViewItem\" \"\"\n"
            L"  it.Checked = (mod i 2 == 1)\n"
            L"  it.SubItems.Add ((i * 10) as string)\n"
            L"  it.SubItems.Item[1].Name = \"prob\"\n"
            L"  it.SubItems.Add (\"file\" + i as string + \".png\")\n"
            L"  it)\n"
            L"lv.Items.AddRange rows\n"
            L"dotNet.addEventHandler lv \"MouseDown\" (fn d s e = append lvLog \"down\")\n"
            L"dotNet.addEventHandler lv \"MouseUp\" (fn u s e = append lvLog \"up\")\n"
            L"dotNet.addEventHandler lv \"MouseClick\" (fn c s e = append lvLog #(\"click\", e.X, "
            L"e.Y))\n"
            L"dotNet.addEventHandler lv \"ItemCheck\" (fn k s e = (\n"
            L"  append lvLog #(\"check\", e.Index, e.NewValue.ToString(), "
            L"e.CurrentValue.ToString(), "
            L"s.Items.Item[e.Index].Checked)\n"
            L"  if not writeChecks do e.NewValue = e.CurrentValue))\n"
            L"theListForm.Controls.Add lv\n"
            L"theListForm.Show()");
        ASSERT_EQ(narrow(run.error), "");
        form = object_behind(execute_script_text(L"theListForm"));
        list = object_behind(execute_script_text(L"theList"));
    }
    void TearDown() override {
        form->dispose();
        run_script(L"theListForm = undefined; theList = undefined");
    }
    QWidget* area() const { return static_cast<ControlObject&>(*list).input_widget(); }
    std::string run(const wchar_t* text) {
        const ScriptRun r = run_script(text);
        EXPECT_EQ(narrow(r.error), "") << narrow(text);
        return narrow(r.result);
    }
    // A point in row `row` (0-based), `x` pixels from the row's left.
    QPoint in_row(int row, int x) const {
        return point_in_row(static_cast<ControlObject&>(*list), row, x);
    }

    ObjectRef form, list;
};

TEST_F(DotNetListView, RowsColumnsAndGeometry) {
    const int client = area()->width();
    ASSERT_EQ(client, 400);
    EXPECT_EQ(
        run(L"lv = theList; #(lv.Items.Count, lv.Columns.Count, lv.Items.Item[2].Checked, "
            L"lv.Items.Item[3].SubItems.Item[1].Text, lv.Items.Item[4].SubItems.Item[2].Text)"),
        "#(5, 3, true, \"40\", \"file5.png\")");
    // Item bounds span the columns; sub-item 0 reports the whole row; the last column fills.
    EXPECT_EQ(
        run(L"fn box r = #(r.X, r.Y, r.Width, r.Height)\n"
            L"it = theList.Items.Item[2]\n"
            L"#(box it.Bounds, box it.SubItems.Item[0].Bounds, box it.SubItems.Item[1].Bounds, "
            L"box it.SubItems.Item[2].Bounds)"),
        "#(#(0, 58, 400, 17), #(0, 58, 400, 17), #(50, 58, 70, 17), #(120, 58, 280, 17))");
    EXPECT_EQ(run(L"it = theList.Items.Item[2]\n"
                  L"#((it.GetSubItemAt 60 60).Name, (it.GetSubItemAt 10 60).Name, "
                  L"(it.GetSubItemAt 200 60).Text, it.GetSubItemAt 60 20, it.Index)"),
              "#(\"prob\", \"\", \"file3.png\", undefined, 2)");
}

TEST_F(DotNetListView, ClicksSelectRowsAndEventsComeInWindowsFormsOrder) {
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(1, 200));
    QTest::mouseClick(area(), Qt::LeftButton, Qt::ControlModifier, in_row(3, 200));
    EXPECT_EQ(run(L"s = theList.SelectedIndices\n"
                  L"a = dotNetObject \"System.Int32[]\" s.Count; s.CopyTo a 0\n"
                  L"#(s.Count, s.Item[0], a.GetValue 1, theList.Items.Item[3].Selected)"),
              "#(2, 1, 3, true)");
    EXPECT_EQ(
        run(L"lvLog"),
        "#(\"down\", #(\"click\", 200, 49), \"up\", \"down\", #(\"click\", 200, 83), \"up\")");
    // A plain click selects that row alone.
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(0, 300));
    EXPECT_EQ(run(L"theList.SelectedIndices.Count"), "1");
}

TEST_F(DotNetListView, ScriptsAndShiftClicksKeepTheSelectionInOrder) {
    // Items selected from a script come in index order, whatever the order they were set in.
    run(L"for i in #(3, 0, 2) do theList.Items.Item[i].Selected = true\n"
        L"theList.Items.Item[2].Selected = false");
    EXPECT_EQ(
        run(L"s = theList.SelectedIndices\n"
            L"#(s.Count, s.Item[0], s.Item[1], s.Contains 2, theList.Items.Item[3].Selected)"),
        "#(2, 0, 3, false, true)");
    // A shift-click selects the rows from the focused one to the clicked one.
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(4, 200));
    QTest::mouseClick(area(), Qt::LeftButton, Qt::ShiftModifier, in_row(1, 200));
    EXPECT_EQ(run(L"s = theList.SelectedIndices; #(s.Count, s.Item[0], s.Item[3])"), "#(4, 1, 4)");
}

TEST_F(DotNetListView, CheckBoxChangesAskItemCheckBeforeTheyHappen) {
    // Row 1 starts unchecked: the click on its box asks with the new value while the item still
    // has the old one, between the button's down and up.
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(1, 8));
    EXPECT_EQ(
        run(L"lvLog"),
        "#(\"down\", #(\"check\", 1, \"Checked\", \"Unchecked\", false), #(\"click\", 8, 49), "
        "\"up\")");
    EXPECT_EQ(run(L"#(theList.Items.Item[1].Checked, theList.SelectedIndices.Count)"),
              "#(true, 0)");
    // A handler that sets the new value back keeps the box as it was.
    run(L"writeChecks = false; lvLog = #()");
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(1, 8));
    EXPECT_EQ(run(L"theList.Items.Item[1].Checked"), "true");
    // Setting Checked from a script asks too, but only when it changes.
    run(L"writeChecks = true; lvLog = #(); theList.Items.Item[0].Checked = true; "
        L"theList.Items.Item[0].Checked = false");
    EXPECT_EQ(run(L"lvLog"), "#(#(\"check\", 0, \"Unchecked\", \"Checked\", true))");
}

TEST_F(DotNetListView, SpaceTogglesTheSelectedRowsFromTheKeyboard) {
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(2, 200));
    run(L"lvLog = #()");
    QTest::keyClick(static_cast<ControlObject&>(*list).widget(), Qt::Key_Space);
    EXPECT_EQ(run(L"#(lvLog, theList.Items.Item[2].Checked)"),
              "#(#(#(\"check\", 2, \"Unchecked\", \"Checked\", true)), false)");
}

TEST_F(DotNetListView, ClearAndRemoveKeepSelectionIndicesValid) {
    QTest::mouseClick(area(), Qt::LeftButton, {}, in_row(3, 200));
    run(L"theList.Items.RemoveAt 1");
    EXPECT_EQ(run(L"#(theList.Items.Count, theList.SelectedIndices.Item[0], "
                  L"theList.Items.Item[2].SubItems.Item[1].Text)"),
              "#(4, 2, \"40\")");
    run(L"theList.Items.Clear()");
    EXPECT_EQ(run(L"#(theList.Items.Count, theList.SelectedIndices.Count)"), "#(0, 0)");
    const ScriptRun bad = run_script(L"theList.Items.Item[0]");
    EXPECT_NE(bad.error.find(L"InvalidArgument=Value of '0' is not valid for 'index'."),
              std::wstring::npos)
        << narrow(bad.error);
}

}  // namespace

namespace {

TEST(DotNetQtDialogs, FiltersBecomeQtNameFiltersAndTheIndexIsOneBased) {
    const std::wstring filter = L"Bitmap(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg;*.jpeg|All Files|*.*";
    EXPECT_EQ(forms::qt_name_filters(filter).toStdString(),
              "Bitmap(*.bmp) (*.bmp);;JPEG(*.jpg) (*.jpg *.jpeg);;All Files (*)");
    EXPECT_EQ(forms::qt_selected_filter(filter, 3).toStdString(), "All Files (*)");
    EXPECT_EQ(forms::qt_selected_filter(filter, 1).toStdString(), "Bitmap(*.bmp) (*.bmp)");
    EXPECT_EQ(forms::qt_selected_filter(filter, 0).toStdString(), "Bitmap(*.bmp) (*.bmp)");
    EXPECT_EQ(forms::qt_selected_filter(filter, 4).toStdString(), "Bitmap(*.bmp) (*.bmp)");
}

// Answers the next modal dialog from the event loop: `act` gets the dialog.
void answer_next_dialog(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

TEST(DotNetQtDialogs, ScriptsGetTheAnswersOfRealQtDialogs) {
    forms::install_forms_types();
    auto previous = set_dialog_presenter(forms::make_qt_dialog_presenter());
    answer_next_dialog([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), "Replace?");
        box->button(QMessageBox::No)->click();
    });
    const ScriptRun asked = run_script(L"queryBox \"Replace?\"");

    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("a.png"));
    const QString second = folder.filePath(QStringLiteral("b.png"));
    for (const QString& path : {first, second}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    answer_next_dialog([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Pick");
        EXPECT_EQ(dialog->selectedNameFilter().toStdString(), "All Files (*)");
        dialog->setDirectory(folder.path());
        dialog->selectFile(QStringLiteral("\"a.png\" \"b.png\""));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const ScriptRun picked = run_script(
        L"d = dotNetObject \"OpenFileDialog\"; d.Title = \"Pick\"; d.Multiselect = true\n"
        L"d.Filter = \"Bitmap(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|All Files|*.*\"; d.FilterIndex = 3\n"
        L"r = d.ShowDialog()\n"
        L"#(r.ToString(), d.FileNames.Length, d.FileNames.GetValue 0, d.FileNames.GetValue 1)");
    set_dialog_presenter(std::move(previous));
    EXPECT_EQ(narrow(asked.result), "false");
    EXPECT_EQ(narrow(picked.error), "");
    EXPECT_EQ(narrow(picked.result),
              "#(\"OK\", 2, \"" + first.toStdString() + "\", \"" + second.toStdString() + "\")");
}

}  // namespace
