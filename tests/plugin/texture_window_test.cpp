// The texture-manager window, end to end: a map made by the loaded plug-in, its rollout built
// by the host, "Manage Textures" clicked there, and then real clicks, drags and key presses on
// the window's Qt widgets. The file dialog and the message box are answered by the scripted
// queue. What the window does is read back from the map's three lists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "hold.h"
#include "host/classes/SimpleShadeContext.h"
#include "host/classes/SolidColorMap.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/WindowHandles.h"
#include "map/MultiMapParamIDs.h"
#include "resources/resource.h"
#include "standin/ScriptRuntime.h"
#include "tests/support/list_view_rows.h"
#include "tests/support/script_bridge_support.h"
#include "winuser.h"

namespace {

using dotnet::ObjectRef;
using dotnet::forms::ControlObject;

std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}
std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

class TextureWindow : public ScriptBridgeFixture {
protected:
    void SetUp() override {
        ScriptBridgeFixture::SetUp();
        dotnet::forms::install_forms_types();
        dotnet::reset_scripted_dialogs();
        dotnet::set_modifier_keys(0);
        AutoParamDlg::Install();
        theHold.ClearUndoStack();
        ASSERT_TRUE(dir.isValid());
        holder = std::make_unique<MapHolder>(NewMap());
        Bind(L"m", holder->map);
        // Five entries: weights 10..50, every other one switched off.
        for (int i = 1; i <= 5; ++i) {
            WriteImage(File(i), Qt::red);
            Eval(L"append m.submaps (BitmapTex filename:\"" + File(i) + L"\")\nm.probability[" +
                 std::to_wstring(i) + L"] = " + std::to_wstring(10 * i) + L"\nm.submap_on[" +
                 std::to_wstring(i) + L"] = " + (i % 2 == 1 ? L"true" : L"false"));
        }
        IMtlParams mtlParams;
        dlg = holder->map->CreateParamDlg(nullptr, &mtlParams);
        ASSERT_NE(dlg, nullptr);
        auto* master = dynamic_cast<IAutoMParamDlg*>(dlg);
        ASSERT_NE(master, nullptr);
        rollout = qobject_cast<DialogWindow*>(WidgetOf(master->GetMap()->GetHWnd()));
        ASSERT_NE(rollout, nullptr);
    }
    void TearDown() override {
        if (dlg != nullptr) {
            dlg->DeleteThis();
        }
        holder.reset();
        theHold.ClearUndoStack();
        dotnet::set_modifier_keys(0);
        run_script(L"m = undefined");
        Collectable::gc();
    }

    std::wstring File(int i) const {
        return Wide(dir.filePath(QStringLiteral("tex%1.png").arg(i)).toStdString());
    }
    static void WriteImage(const std::wstring& path, QColor colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdWString(path)));
    }

    // "Manage Textures" clicked on the rollout; the window's widgets found through the map.
    void OpenWindow() {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(rollout->Control(IDC_MANAGE_TEXTURES)),
                          Qt::LeftButton);
        ASSERT_EQ(script_error_log().size(), 0u) << Narrow(script_error_log().front());
        form = Control(L"m.ListView.m_form");
        list = Control(L"m.ListView.m_theListView");
        spinner = Control(L"m.ListView.m_valueSpinner");
        ASSERT_TRUE(form && list && spinner);
        form->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget()));
    }
    static ControlObject* Control(const wchar_t* expression) {
        const ObjectRef o = dotnet::object_behind(execute_script_text(expression));
        return dynamic_cast<ControlObject*>(o.get());
    }
    QWidget* Area() const { return list->input_widget(); }
    QPushButton* Button(const char* caption) const {
        for (QPushButton* b : form->widget()->findChildren<QPushButton*>()) {
            if (b->text() == QLatin1String(caption)) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    }
    void Click(const char* caption) { QTest::mouseClick(Button(caption), Qt::LeftButton); }

    // The map's lists and the window's rows, each as one printed script array.
    // (File names are shown without the test's directory.)
    std::wstring MapLists() {
        return InDir(
            Eval(L"#(for b in m.submaps collect b.filename, m.submap_on as array, "
                 L"m.probability as array)"));
    }
    std::wstring Rows() {
        return InDir(
            Eval(L"lv = m.ListView.m_theListView\n"
                 L"for i = 0 to lv.Items.Count - 1 collect (it = lv.Items.Item[i]; "
                 L"#(it.Checked, it.SubItems.Item[1].Text, it.SubItems.Item[2].Text))"));
    }
    std::wstring InDir(std::wstring text) const {
        const std::wstring prefix = Wide(dir.path().toStdString()) + L"/";
        for (std::size_t at = text.find(prefix); at != std::wstring::npos;
             at = text.find(prefix, at)) {
            text.erase(at, prefix.size());
        }
        return text;
    }

    QTemporaryDir dir;
    std::unique_ptr<MapHolder> holder;
    ParamDlg* dlg = nullptr;
    DialogWindow* rollout = nullptr;
    ControlObject* form = nullptr;
    ControlObject* list = nullptr;
    ControlObject* spinner = nullptr;
};

TEST_F(TextureWindow, OpensBesideTheRolloutWithTheMapsRows) {
    OpenWindow();
    QWidget* window = form->widget();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Manage Textures");
    EXPECT_EQ(window->size(), QSize(600, 460));
    EXPECT_EQ(Narrow(Rows()),
              "#(#(true, \"10\", \"tex1.png\"), #(false, \"20\", \"tex2.png\"), "
              "#(true, \"30\", \"tex3.png\"), #(false, \"40\", \"tex4.png\"), "
              "#(true, \"50\", \"tex5.png\"))");
    // Sub-item 0 stands for the whole row; the file names fill what the list leaves.
    EXPECT_EQ(Narrow(Eval(L"lv = m.ListView.m_theListView\n"
                          L"for i = 0 to 2 collect #(lv.Columns.Item[i].Text, "
                          L"lv.Items.Item[0].SubItems.Item[i].Bounds.Width)")),
              "#(#(\"On/Off\", 594), #(\"Probability\", 70), #(\"Filename\", 474))");
    // The buttons left to right in the top row, the list below them, the spinner hidden.
    QPushButton* add = Button("Add Bitmaps");
    QPushButton* remove = Button("Remove");
    QPushButton* reload = Button("Reload All");
    ASSERT_TRUE(add && remove && reload);
    const auto at = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
    EXPECT_LT(at(add).x(), at(remove).x());
    EXPECT_LT(at(remove).x(), at(reload).x());
    EXPECT_EQ(at(add).y(), at(reload).y());
    EXPECT_LT(at(add).y() + add->height(), at(list->widget()).y());
    EXPECT_GE(at(list->widget()).y(), 40);
    EXPECT_FALSE(spinner->widget()->isVisible());
    EXPECT_EQ(Narrow(Eval(L"w = m.ListView\n"
                          L"#(w.m_selectedIndex, w.m_isMouseDown, w.m_curVal, "
                          L"w.m_texture == m, w.m_valueSpinner.Name, "
                          L"w.m_form.Controls.Item[1].Name)")),
              "#(0, undefined, undefined, true, \"popSpinner\", "
              "\"rootLayout\")");
}

// The script colours its list from the host's colour manager; the rest of the window (its panel,
// its buttons, the list's header) takes the application's palette. Both come from one table, so
// the window shows one theme: no dark list under a light header in a light window.
TEST_F(TextureWindow, TheListItsHeaderAndThePanelShowTheHostsOneTheme) {
    OpenWindow();
    const QPalette& theme = QApplication::palette();
    const QImage window = form->widget()->grab().toImage();
    QWidget* listWidget = list->widget();
    const QImage shown = listWidget->grab().toImage();
    const QPoint corner(window.width() - 4, 4);  // right of the buttons
    const QPoint header(shown.width() - 20, 4);
    const QPoint belowRows(shown.width() - 20, shown.height() - 4);
    ASSERT_TRUE(window.rect().contains(corner) && shown.rect().contains(belowRows));
    EXPECT_EQ(QColor(window.pixel(corner)), theme.color(QPalette::Window));
    EXPECT_EQ(QColor(shown.pixel(header)), theme.color(QPalette::Button));
    EXPECT_EQ(QColor(shown.pixel(belowRows)), theme.color(QPalette::Base));
    EXPECT_EQ(listWidget->palette().color(QPalette::Text), theme.color(QPalette::Text));
    // The theme is the host's dark one: light text on dark fields.
    EXPECT_LT(theme.color(QPalette::Base).lightness(), 80);
    EXPECT_GT(theme.color(QPalette::Text).lightness(), 180);
}

// The script leaves its buttons at the Windows Forms default size, laid out for the Forms default
// font: each caption fits inside its button's bevel with the style's button margin around it, as
// it does in the host (in a wider face "Add Bitmaps" runs from edge to edge).
TEST_F(TextureWindow, ButtonCaptionsFitTheirButtons) {
    OpenWindow();
    for (const char* caption : {"Add Bitmaps", "Remove", "Reload All"}) {
        QPushButton* button = Button(caption);
        ASSERT_NE(button, nullptr);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()) + margin,
                  room.width())
            << caption;
    }
}

TEST_F(TextureWindow, AddBitmapsSkipsKnownPathsAndAppendsTheRestInOrder) {
    OpenWindow();
    const std::wstring x = Wide(dir.filePath(QStringLiteral("x.png")).toStdString());
    const std::wstring y = Wide(dir.filePath(QStringLiteral("y.png")).toStdString());
    dotnet::queue_file_dialog_answer({dotnet::DialogAnswer::OK, {x, File(2), y}});
    Click("Add Bitmaps");
    ASSERT_EQ(dotnet::shown_file_dialogs().size(), 1u);
    const dotnet::FileDialogRequest& asked = dotnet::shown_file_dialogs()[0];
    EXPECT_EQ(Narrow(asked.title), "Select Textures to add to the Multi-Map");
    EXPECT_EQ(Narrow(asked.filter), "Bitmap(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|All Files|*.*");
    EXPECT_EQ(asked.filter_index, 3);
    EXPECT_TRUE(asked.multiselect);
    // The new entries come with the map's defaults for new entries: on, weight 1.
    EXPECT_EQ(Narrow(MapLists()),
              "#(#(\"tex1.png\", \"tex2.png\", \"tex3.png\", \"tex4.png\", \"tex5.png\", "
              "\"x.png\", \"y.png\"), #(true, false, true, false, true, true, true), "
              "#(10, 20, 30, 40, 50, 1, 1))");
    EXPECT_EQ(Narrow(Eval(L"m.submaps[6].filename")), "\"" + Narrow(x) + "\"");
    const std::wstring rows = Rows();
    EXPECT_NE(rows.find(L"#(true, \"1\", \"x.png\"), #(true, \"1\", \"y.png\"))"),
              std::wstring::npos)
        << Narrow(rows);
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Count"), L"7");
    EXPECT_TRUE(dotnet::shown_message_boxes().empty());

    // A path chosen twice in one pass is added once.
    const std::wstring z = Wide(dir.filePath(QStringLiteral("z.png")).toStdString());
    dotnet::queue_file_dialog_answer({dotnet::DialogAnswer::OK, {z, z}});
    Click("Add Bitmaps");
    EXPECT_EQ(Eval(L"#(m.submaps.count, m.ListView.m_theListView.Items.Count)"), L"#(8, 8)");

    // Cancelling changes nothing.
    dotnet::queue_file_dialog_answer({dotnet::DialogAnswer::Cancel, {}});
    Click("Add Bitmaps");
    EXPECT_EQ(Eval(L"#(m.submaps.count, m.ListView.m_theListView.Items.Count)"), L"#(8, 8)");
}

TEST_F(TextureWindow, AFailedAddShowsOneMessageAndKeepsWhatWasAdded) {
    OpenWindow();
    // The second bitmap made cannot take a file, the way a file the host cannot load fails;
    // the real class is put back afterwards.
    auto* cell = static_cast<GlobalThunk*>(globals->get(Name::intern(L"BitmapTex")));
    Value* real = cell->cell;
    Eval(L"global realBitmapTex = BitmapTex; global bitmapsMade = 0");
    cell->cell = execute_script_text(
        L"fn secondBitmapFails = (bitmapsMade += 1\n"
        L"  if bitmapsMade == 2 then undefined else realBitmapTex())");
    const std::wstring x = Wide(dir.filePath(QStringLiteral("x.png")).toStdString());
    const std::wstring y = Wide(dir.filePath(QStringLiteral("y.png")).toStdString());
    const std::wstring w = Wide(dir.filePath(QStringLiteral("w.png")).toStdString());
    dotnet::queue_file_dialog_answer({dotnet::DialogAnswer::OK, {x, y, w}});
    Click("Add Bitmaps");
    cell->cell = real;
    ASSERT_EQ(dotnet::shown_message_boxes().size(), 1u);
    EXPECT_EQ(Narrow(dotnet::shown_message_boxes()[0].text),
              "ERROR: Unable to load file \"" + Narrow(y) + "\"");
    // x stays in the map, and the list shows it: appending to submaps refreshed the window.
    EXPECT_EQ(Narrow(InDir(Eval(L"#(m.submaps.count, m.submaps[6].filename, "
                                L"m.ListView.m_theListView.Items.Count)"))),
              "#(6, \"x.png\", 6)");
}

TEST_F(TextureWindow, RemoveDeletesTheSelectedRowsFromAllThreeLists) {
    OpenWindow();
    // Nothing selected: nothing happens.
    Click("Remove");
    EXPECT_EQ(Eval(L"m.submaps.count"), L"5");
    QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, 300));
    QTest::mouseClick(Area(), Qt::LeftButton, Qt::ControlModifier, point_in_row(*list, 3, 300));
    ASSERT_EQ(Eval(L"m.ListView.m_theListView.SelectedIndices.Count"), L"2");
    Click("Remove");
    EXPECT_EQ(Narrow(MapLists()),
              "#(#(\"tex1.png\", \"tex3.png\", \"tex5.png\"), #(true, true, true), "
              "#(10, 30, 50))");
    // The handler does not refill the list: the map's refresh after each deletion did.
    EXPECT_EQ(Narrow(Rows()),
              "#(#(true, \"10\", \"tex1.png\"), #(true, \"30\", \"tex3.png\"), "
              "#(true, \"50\", \"tex5.png\"))");
}

TEST_F(TextureWindow, ReloadAllRereadsEveryBitmap) {
    OpenWindow();
    IParamBlock2* block = holder->map->GetParamBlock(0);
    const auto colour_of = [block](int i) {
        Texmap* sub = block->GetTexmap(pb_submaps, 0, i);
        Interval valid = FOREVER;
        sub->Update(0, valid);
        SimpleShadeContext sc;
        sc.SetUVW(1, Point3(0.5f, 0.5f, 0.0f));
        const AColor c = sub->EvalColor(sc);
        return std::vector<int>{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                                int(c.b * 255 + 0.5f)};
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(colour_of(i), (std::vector<int>{255, 0, 0}));
        WriteImage(File(i + 1), Qt::blue);
    }
    EXPECT_EQ(colour_of(0), (std::vector<int>{255, 0, 0})) << "read once until reloaded";
    Click("Reload All");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(colour_of(i), (std::vector<int>{0, 0, 255})) << i;
    }
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Count"), L"5");
}

TEST_F(TextureWindow, AClickOnASelectedRowsProbabilityPopsTheSpinnerOverThatCell) {
    OpenWindow();
    QWidget* pop = spinner->widget();
    // Clicks on the file name and on-off cells of the selected row leave the spinner hidden.
    for (int x : {300, 30}) {
        QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, x));
        EXPECT_FALSE(pop->isVisible()) << x;
    }
    QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, 60));
    ASSERT_TRUE(pop->isVisible());
    // Over the cell (50, 41, 70, 17) of the list, 2 pixels in: the list lies at (3, 43) in the
    // layout, and the spinner lies in the form, above the layout.
    EXPECT_EQ(pop->geometry(), QRect(55, 84, 70, 17));
    EXPECT_EQ(pop->parentWidget(), form->widget());
    EXPECT_EQ(Eval(L"w = m.ListView\n#(w.m_valueSpinner.Text, w.m_valueSpinner.Focused, "
                   L"w.m_selectedIndex)"),
              L"#(\"20\", true, 2)");
}

// The spinner popped over row 2 (weight 20), with the focus.
class TextureWindowSpinner : public TextureWindow {
protected:
    void SetUp() override {
        TextureWindow::SetUp();
        OpenWindow();
        QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, 300));
        QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, 60));
        ASSERT_TRUE(spinner->widget()->isVisible());
    }
    QWidget* Edit() const { return spinner->input_widget(); }
    // What the spinner shows.
    std::wstring Shown() { return Eval(L"m.ListView.m_valueSpinner.Text as integer"); }
    std::wstring Weight() { return Eval(L"m.probability[2]"); }
    // Moves the held left button by `dy` pixels, one pixel per event.
    void Drag(int& y, int dy) {
        for (int step = 0; step != dy; step += (dy > 0 ? 1 : -1)) {
            y += dy > 0 ? 1 : -1;
            QTest::mouseMove(Edit(), QPoint(10, y));
        }
    }
    // Clicking the list's file name cell of row 4 takes the focus from the spinner.
    void LeaveSpinner() {
        QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 3, 300));
    }
};

TEST_F(TextureWindowSpinner, ALeftDragSetsTheValueAndHoldsAtTheEndsUntilTheOvershootIsBack) {
    int y = 500;
    QTest::mousePress(Edit(), Qt::LeftButton, {}, QPoint(10, y));
    Drag(y, -10);
    EXPECT_EQ(Shown(), L"21") << "10 pixels up raise the value by 1";
    Drag(y, -800);  // running value 101
    EXPECT_EQ(Shown(), L"100");
    Drag(y, 5);  // 100.5: still past the end
    EXPECT_EQ(Shown(), L"100");
    Drag(y, 25);  // 98
    EXPECT_EQ(Shown(), L"98");
    Drag(y, 1500);  // -52
    EXPECT_EQ(Shown(), L"0");
    Drag(y, -500);  // -2
    EXPECT_EQ(Shown(), L"0");
    QTest::mouseRelease(Edit(), Qt::LeftButton, {}, QPoint(10, y));
    EXPECT_EQ(Weight(), L"20") << "the map changes only when the spinner is left";
}

TEST_F(TextureWindowSpinner, ARightClickShowsZeroAndLeavingCommitsIt) {
    QTest::mouseClick(Edit(), Qt::RightButton, {}, QPoint(10, 8));
    EXPECT_EQ(Shown(), L"0");
    EXPECT_EQ(Weight(), L"20");
    LeaveSpinner();
    EXPECT_EQ(Weight(), L"0");
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Item[1].SubItems.Item[1].Text"), L"\"0\"");
    EXPECT_FALSE(spinner->widget()->isVisible());
}

TEST_F(TextureWindowSpinner, TypedTextBecomesTheRowsWeightOnLeaving) {
    QTest::keyClick(Edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Edit(), QStringLiteral("7"));
    EXPECT_EQ(Weight(), L"20");
    LeaveSpinner();
    EXPECT_EQ(Narrow(MapLists()),
              "#(#(\"tex1.png\", \"tex2.png\", \"tex3.png\", \"tex4.png\", \"tex5.png\"), "
              "#(true, false, true, false, true), #(10, 7, 30, 40, 50))");
    EXPECT_EQ(Narrow(Rows()),
              "#(#(true, \"10\", \"tex1.png\"), #(false, \"7\", \"tex2.png\"), "
              "#(true, \"30\", \"tex3.png\"), #(false, \"40\", \"tex4.png\"), "
              "#(true, \"50\", \"tex5.png\"))");
    EXPECT_FALSE(spinner->widget()->isVisible());
}

TEST_F(TextureWindow, OnlyKeyboardTogglesAfterAMouseUpWriteTheOnOffState) {
    OpenWindow();
    QWidget* keys = list->widget();
    // Before any mouse-up on the list nothing is written, though the box changes: row 1
    // selected and toggled from the keyboard.
    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_EQ(Eval(L"#(m.submap_on[1], m.ListView.m_theListView.Items.Item[0].Checked)"),
              L"#(true, false)");
    // A click on a check box toggles it while the button is down; the mouse-up puts the map's
    // state back.
    QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, 8));
    EXPECT_EQ(Eval(L"#(m.submap_on[2], m.ListView.m_theListView.Items.Item[1].Checked)"),
              L"#(false, false)");
    // Row 2 is not selected by a check box click: select it, then toggle from the keyboard.
    // Shift+Space toggles the box without writing it; Control with Space toggles the row's
    // selection and leaves its box alone.
    QTest::mouseClick(Area(), Qt::LeftButton, {}, point_in_row(*list, 1, 300));
    const struct {
        Qt::KeyboardModifiers modifiers;
        const wchar_t* on_and_checked;
    } cases[] = {
        {Qt::ShiftModifier, L"#(false, true)"},
        {Qt::ControlModifier, L"#(false, true)"},
        {Qt::NoModifier, L"#(false, false)"},
        {Qt::NoModifier, L"#(true, true)"},
        {Qt::ShiftModifier | Qt::ControlModifier, L"#(true, true)"},
        {Qt::AltModifier, L"#(false, false)"},
    };
    for (const auto& c : cases) {
        QTest::keyClick(keys, Qt::Key_Space, c.modifiers);
        EXPECT_EQ(Eval(L"#(m.submap_on[2], m.ListView.m_theListView.Items.Item[1].Checked)"),
                  c.on_and_checked)
            << c.modifiers;
    }
}

TEST_F(TextureWindow, TheCloseBoxClearsTheMapsWindowAndShowingAgainOpensANewOne) {
    OpenWindow();
    QPointer<QWidget> window = form->widget();
    EXPECT_EQ(Eval(L"m.ListView == undefined"), L"false");
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Eval(L"m.ListView"), L"undefined");
    EXPECT_TRUE(!window || !window->isVisible());
    OpenWindow();
    EXPECT_TRUE(form->widget()->isVisible());
    EXPECT_NE(form->widget(), window.data());
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Count"), L"5");
}

// Closing by the close box lets go of everything the window made: after a first cycle (which
// loads the window's script and its types), further cycles of open and close leave as many
// widgets and script values as there were.
TEST_F(TextureWindow, OpeningAndClosingByTheCloseBoxLeavesNothingBehind) {
    const auto cycle = [&] {
        OpenWindow();
        form->widget()->close();
        form = list = spinner = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Collectable::gc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    cycle();
    const auto widgets = QApplication::allWidgets().size();
    const std::size_t values = live_value_count();
    for (int i = 0; i < 20; ++i) {
        cycle();
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_EQ(live_value_count(), values);
}

// The window holds the map's script value; once the window is closed by its close box, that
// must not keep the map alive: when the last holder lets go, the map is deleted, and with it
// the parameter block that held its entries.
TEST_F(TextureWindow, AMapWhoseWindowWasClosedByItsCloseBoxIsDeletedWithItsLastHolder) {
    struct FindBlock : DependentEnumProc {
        bool found = false;
        int proc(ReferenceMaker* maker) override {
            found = found || dynamic_cast<IParamBlock2*>(maker) != nullptr;
            return DEP_ENUM_CONTINUE;
        }
    };
    const auto held_by_a_block = [](ReferenceTarget* entry) {
        FindBlock find;
        entry->DoEnumDependents(&find);
        return find.found;
    };
    MapHolder first_entry(holder->map->GetSubTexmap(0));
    ASSERT_TRUE(held_by_a_block(first_entry.map));
    OpenWindow();
    form->widget()->close();
    form = list = spinner = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dlg->DeleteThis();
    dlg = nullptr;
    run_script(L"m = undefined");
    Collectable::gc();
    holder->DeleteReference(0);
    EXPECT_FALSE(held_by_a_block(first_entry.map)) << "the map and its block are still alive";
}

TEST_F(TextureWindow, FollowsTheMapsSubmapsAndClosesWithTheMap) {
    OpenWindow();
    // A change made elsewhere, of any list the window shows, shows at once.
    Eval(L"append m.submaps (BitmapTex filename:\"" + File(1) + L"\")");
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Count"), L"6");
    Eval(L"m.probability[1] = 99");
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Item[0].SubItems.Item[1].Text"), L"\"99\"");
    Eval(L"deleteItem m.submaps 6");
    EXPECT_EQ(Narrow(Rows()),
              "#(#(true, \"99\", \"tex1.png\"), #(false, \"20\", \"tex2.png\"), "
              "#(true, \"30\", \"tex3.png\"), #(false, \"40\", \"tex4.png\"), "
              "#(true, \"50\", \"tex5.png\"))");
    // Deleting the map closes its window.
    QPointer<QWidget> window = form->widget();
    dlg->DeleteThis();
    dlg = nullptr;
    holder.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_TRUE(script_error_log().empty());
}

// An empty slot or a texture of another kind among the bitmaps: the list cannot be filled.
TEST_F(TextureWindow, AnEntryWithoutAFileShowsNoWindowAndReportsOneError) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty slot" : "solid colour");
        IParamBlock2* block = holder->map->GetParamBlock(0);
        Texmap* entry = empty ? nullptr : new SolidColorMap(AColor(0.8f, 0.2f, 0.1f, 1.0f));
        block->Append(pb_submaps, 1, &entry);
        clear_script_error_log();
        QTest::mouseClick(qobject_cast<QAbstractButton*>(rollout->Control(IDC_MANAGE_TEXTURES)),
                          Qt::LeftButton);
        ASSERT_EQ(script_error_log().size(), 1u);
        EXPECT_EQ(script_error_log()[0].rfind(L"Kaleid BitmapList\n", 0), 0u)
            << Narrow(script_error_log()[0]);
        EXPECT_EQ(Eval(L"m.ListView"), L"undefined");
        for (QWidget* w : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(w->isVisible() && w->windowTitle() == QLatin1String("Manage Textures"));
        }
        block->Delete(pb_submaps, 5, 1);
    }
}

// Each "Manage Textures" closes the window the map holds and releases it: after warming up,
// the script runtime holds as many values after every further show as after the one before.
TEST_F(TextureWindow, AReplacedWindowIsCollected) {
    const auto show_and_collect = [this] {
        OpenWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Collectable::gc();
        return live_value_count();
    };
    show_and_collect();
    show_and_collect();
    const std::size_t steady = show_and_collect();
    EXPECT_EQ(show_and_collect(), steady);
    EXPECT_EQ(show_and_collect(), steady);
}

}  // namespace
