// The texture-manager window in the editor: "Manage Textures" on the editor's rollout opens it
// as a tool window of the editor, on the screen, where it was last closed; its file dialog
// starts beside the scene; what it changes reaches the preview and is one undo step, undone
// with the list refilled; opening another scene closes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hold.h"
#include "host/app/qt/editor/MissingBitmaps.h"
#include "host/app/qt/editor/OpenEditor.h"
#include "host/dotnet/DotNet.h"
#include "host/dotnet/forms/ControlObject.h"
#include "host/ui/DialogWindow.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "resources/resource.h"
#include "tests/support/LoadedPluginFixture.h"
#include "tests/support/list_view_rows.h"
#include "tests/support/saved_bitmap_names.h"
#include "tests/support/scene_test_files.h"
#include "tests/support/script_test_support.h"

namespace {

HostSession& Session() {
    static HostSession session(PluginPath(2025));
    return session;
}

class EditorTextureWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(KALEIDRA_EXAMPLES_DIR) / "manager",
                              folder.path / "manager", std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(KALEIDRA_EXAMPLES_DIR) / "scene",
                              folder.path / "scene", std::filesystem::copy_options::recursive);
        EditorOptions options;
        options.width = 32;
        options.height = 32;
        window = OpenEditorWindow(
            Session(),
            std::make_unique<EditorDocument>(
                Session(), (folder.path / "manager" / "parquet.json").string(), ""),
            options);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        WaitForPreview();
        NameTheMap();
    }
    // The script global m: the map the window shows.
    void NameTheMap() {
        Value* key = Name::intern(L"m");
        globals->put(key,
                     new GlobalThunk(key, MAXClass::make_wrapper_for(&window->Document().Map())));
    }
    void TearDown() override {
        window->askToSaveChanges = [] { return QMessageBox::Discard; };
        window.reset();
        run_script(L"m = undefined");
    }
    void WaitForPreview() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (window->PreviewPending() && std::chrono::steady_clock::now() < deadline) {
            QTest::qWait(5);
        }
        ASSERT_FALSE(window->PreviewPending()) << "the preview never arrived";
    }
    static std::wstring Eval(const std::wstring& text) {
        const ScriptRun run = run_script(text);
        EXPECT_EQ(run.error, L"") << std::string(text.begin(), text.end());
        return run.result;
    }
    static dotnet::forms::ControlObject* Control(const wchar_t* expression) {
        const dotnet::ObjectRef o = dotnet::object_behind(execute_script_text(expression));
        return dynamic_cast<dotnet::forms::ControlObject*>(o.get());
    }
    void ClickManageTextures() {
        auto* rollout = qobject_cast<DialogWindow*>(window->Rollout());
        ASSERT_NE(rollout, nullptr);
        QTest::mouseClick(qobject_cast<QAbstractButton*>(rollout->Control(IDC_MANAGE_TEXTURES)),
                          Qt::LeftButton);
    }
    dotnet::forms::ControlObject* OpenManager() {
        ClickManageTextures();
        return Control(L"m.ListView.m_form");
    }

    // Opens the scene file at folder/name in the window instead of the one it started with.
    void OpenScene(const std::string& name) {
        window->askToSaveChanges = [] { return QMessageBox::Discard; };
        ASSERT_TRUE(window->OpenPath(QString::fromStdString((folder.path / name).string())));
        WaitForPreview();
        NameTheMap();
    }
    static QPushButton* Button(dotnet::forms::ControlObject& form, const QString& text) {
        for (QPushButton* b : form.widget()->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // Answers the next file dialog as a person does: goes to the file's folder, types its name
    // into the name field and presses Enter. (Typed paths are no good: the dialog goes into each
    // folder as its name is typed, and takes the rest of the keys for its completion list.) Looks
    // every few milliseconds for ten seconds; a dialog still open then is cancelled, so that a
    // test fails instead of waiting for ever. The editor window owns the poll, so that it goes
    // with the window even when the test ends before the poll has deleted itself.
    void AnswerNextFileDialog(const std::filesystem::path& file) {
        auto typed = std::make_shared<bool>(false);
        auto tries = std::make_shared<int>(1000);
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, typed, tries, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog != nullptr
                             ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                             : nullptr;
            if (name == nullptr) {
                if (*typed || --*tries <= 0) {
                    poll->deleteLater();  // answered, or never shown
                }
                return;
            }
            if (--*tries <= 0) {
                dialog->reject();
            } else if (!*typed) {
                dialog->setDirectory(QString::fromStdString(file.parent_path().string()));
                QTest::keyClicks(name, QString::fromStdString(file.filename().string()));
                QTest::keyClick(name, Qt::Key_Return);
                *typed = true;
            }
        });
        poll->start();
    }
    // The warning boxes named `name` on show now, with their texts.
    static std::vector<QMessageBox*> Boxes(const QString& name) {
        std::vector<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box != nullptr && box->objectName() == name && box->isVisible()) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }

    TempFolder folder;
    std::unique_ptr<EditorWindow> window;
};

TEST_F(EditorTextureWindow, OpensAsAToolWindowOfTheEditorWhollyOnTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    // The editor's right edge 100 pixels short of the screen's: right of it, the window would
    // hang off the screen.
    window->setGeometry(screen.left(), screen.top(), screen.width() - 100, screen.height() / 2);
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    QWidget* manager = form->widget();
    EXPECT_TRUE(manager->isVisible());
    EXPECT_EQ(manager->parentWidget(), window.get());
    EXPECT_EQ(manager->windowType(), Qt::Tool) << "kept above the editor";
    ASSERT_NE(manager->windowHandle(), nullptr);
    EXPECT_EQ(manager->windowHandle()->transientParent(), window->windowHandle());
    EXPECT_TRUE(screen.contains(manager->frameGeometry()))
        << "on the screen: " << manager->frameGeometry().x() << "," << manager->frameGeometry().y();
    EXPECT_EQ(Eval(L"m.ListView.m_theListView.Items.Count"), L"4");
    // A click on the editor leaves it open over the editor.
    QTest::mouseClick(window->centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(manager->isVisible());
}

// Where the person left it and at the size they left it, each time it is closed by its close
// box; back whole on the screen when it was left (partly) off it or larger than it.
TEST_F(EditorTextureWindow, ReopensWhereAndAsLargeAsItWasLastClosedKeptOnTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint movedTo;
        QSize resizedTo;
        QRect reopensAt;  // frame geometry; null: the screen's bottom right corner
    };
    const Case cases[] = {
        {"moved and made smaller", screen.topLeft() + QPoint(40, 30), QSize(420, 250),
         QRect(screen.topLeft() + QPoint(40, 30), QSize())},
        {"made larger", screen.topLeft() + QPoint(10, 20), QSize(610, 470),
         QRect(screen.topLeft() + QPoint(10, 20), QSize())},
        // The screen shrank, or the window was dragged half off it.
        {"moved half off the bottom right", screen.bottomRight() - QPoint(100, 100),
         QSize(420, 250), QRect()},
        {"larger than the screen", screen.topLeft() + QPoint(50, 50), screen.size() * 2, screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dotnet::forms::ControlObject* form = OpenManager();
        ASSERT_NE(form, nullptr);
        form->widget()->move(c.movedTo);
        form->widget()->resize(c.resizedTo);
        ASSERT_TRUE(form->widget()->windowHandle()->close()) << "by its close box";
        form = OpenManager();
        ASSERT_NE(form, nullptr);
        const QRect placed = form->widget()->frameGeometry();
        if (c.reopensAt == screen) {
            EXPECT_EQ(placed, screen) << "as large as the screen, on it";
        } else {
            const QSize size = form->widget()->size();
            EXPECT_EQ(size, c.resizedTo) << size.width() << "x" << size.height();
            if (c.reopensAt.isNull()) {
                EXPECT_EQ(placed.bottomRight(), screen.bottomRight());
            } else {
                EXPECT_EQ(placed.topLeft(), c.reopensAt.topLeft());
            }
        }
        EXPECT_TRUE(screen.contains(placed));
        form->widget()->close();
    }
}

// A closed window waits for the collector to free its widgets, which may be long; what the
// window system holds for it (its native window, the backing store it was drawn into: on X11 a
// shared-memory image the size of the window) goes when it closes. Closed by the window
// system's close, as the close box closes it.
TEST_F(EditorTextureWindow, EachCloseByTheCloseBoxGivesTheWindowSystemsResourcesBack) {
    const auto drawnWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            n += w->backingStore() != nullptr ? 1 : 0;
        }
        return n;
    };
    const int before = drawnWindows();
    for (int i = 0; i < 20; ++i) {
        dotnet::forms::ControlObject* form = OpenManager();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->widget()->backingStore(), nullptr);
        ASSERT_TRUE(form->widget()->windowHandle()->close());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(drawnWindows(), before);
}

TEST_F(EditorTextureWindow, AddBitmapsStartsInTheScenesFolderThenWhereTheLastWasAnswered) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    QPushButton* add = Button(*form, "Add Bitmaps");
    ASSERT_NE(add, nullptr);
    const QString sceneFolder = QString::fromStdString((folder.path / "manager").string());
    const QString other = QString::fromStdString((folder.path / "scene" / "textures").string());
    QStringList shownIn;
    // Each dialog notes its folder; the first is answered from another folder, the second is
    // cancelled.
    for (bool accept : {true, false}) {
        QTimer::singleShot(0, [&, accept] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shownIn << dialog->directory().absolutePath();
            if (accept) {
                dialog->setDirectory(other);
                dialog->selectFile(QStringLiteral("oak.png"));
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        QTest::mouseClick(add, Qt::LeftButton);
    }
    EXPECT_EQ(shownIn.join(u'|').toStdString(), (sceneFolder + u'|' + other).toStdString());
    EXPECT_EQ(Eval(L"m.submaps.count"), L"5") << "the first answer was added";
}

TEST_F(EditorTextureWindow, ARemoveShowsInThePreviewAndIsUndoneInOneStep) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    const int steps = theHold.NumUndoSteps();
    dotnet::forms::ControlObject* list = Control(L"m.ListView.m_theListView");
    ASSERT_NE(list, nullptr);
    // Rows 2 and 3 selected, then "Remove".
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, point_in_row(*list, 1, 300));
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, Qt::ControlModifier,
                      point_in_row(*list, 2, 300));
    ASSERT_EQ(theHold.NumUndoSteps(), steps) << "selecting rows changes nothing";
    QPushButton* remove = Button(*form, "Remove");
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(
        Eval(L"#(m.submaps.count, m.probability as array, m.ListView.m_theListView.Items.Count)"),
        L"#(2, #(3, 2), 2)");
    EXPECT_TRUE(window->PreviewPending()) << "the edit is rendered";
    WaitForPreview();
    EXPECT_EQ(theHold.NumUndoSteps(), steps + 1) << "one step for the whole action";
    window->Undo();
    EXPECT_EQ(Eval(L"#(m.submaps.count, m.probability as array, m.submap_on as array, "
                   L"m.ListView.m_theListView.Items.Count)"),
              L"#(4, #(3, 1, 1, 2), #(true, true, false, true), 4)");
    WaitForPreview();
}

// Clicks the window's design takes back (a check box clicked with the mouse is put back on the
// mouse-up) leave no step, no change mark and the redo history as it was.
TEST_F(EditorTextureWindow, AClickThatChangesNothingRecordsNothing) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    dotnet::forms::ControlObject* list = Control(L"m.ListView.m_theListView");
    ASSERT_NE(list, nullptr);
    // A step to redo: row 4 removed, then undone.
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, point_in_row(*list, 3, 300));
    QTest::mouseClick(Button(*form, "Remove"), Qt::LeftButton);
    window->Undo();
    WaitForPreview();
    const int undo = theHold.NumUndoSteps();
    ASSERT_EQ(theHold.NumRedoSteps(), 1);
    ASSERT_FALSE(window->Document().Modified());
    // Check boxes of rows 1, 3 and 1 again, then row 4's name (which selects it).
    for (const QPoint at : {check_box_of_row(*list, 0), check_box_of_row(*list, 2),
                            check_box_of_row(*list, 0), point_in_row(*list, 3, 300)}) {
        SCOPED_TRACE(at.y());
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Eval(L"m.submap_on as array"), L"#(true, true, false, true)");
        EXPECT_EQ(theHold.NumUndoSteps(), undo);
        EXPECT_EQ(theHold.NumRedoSteps(), 1) << "the redo history stays";
        EXPECT_FALSE(window->Document().Modified());
    }
    WaitForPreview();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(window->windowHandle()->title().contains(u'*'))
        << window->windowHandle()->title().toStdString();
    // The rows' tool tip tells what Space does.
    const QPoint row4 = point_in_row(*list, 3, 300);
    QHelpEvent help(QEvent::ToolTip, row4, list->input_widget()->mapToGlobal(row4));
    QApplication::sendEvent(list->input_widget(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Space toggles the check boxes of the selected rows");
    QToolTip::hideText();
    // Space toggles the selected row: that is a change, and one step, which forgets the redo.
    list->widget()->setFocus();
    QTest::keyClick(list->widget(), Qt::Key_Space);
    EXPECT_EQ(Eval(L"m.submap_on as array"), L"#(true, true, false, false)");
    EXPECT_EQ(theHold.NumUndoSteps(), undo + 1);
    EXPECT_EQ(theHold.NumRedoSteps(), 0);
    EXPECT_TRUE(window->Document().Modified());
    WaitForPreview();
}

// Ctrl+Z and Ctrl+Y pressed in the texture window undo and redo the editor's steps, on the list
// and in the weight spinner's text field alike.
TEST_F(EditorTextureWindow, UndoKeysInTheWindowUndoAndRedoTheMapsSteps) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    dotnet::forms::ControlObject* list = Control(L"m.ListView.m_theListView");
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, point_in_row(*list, 3, 300));
    QTest::mouseClick(Button(*form, "Remove"), Qt::LeftButton);
    ASSERT_EQ(Eval(L"m.submaps.count"), L"3");
    // A tool window counts as active while its owner is; the keys need it active itself.
    form->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form->widget(); }));
    const auto undoAndRedo = [&] {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Eval(L"#(m.submaps.count, m.ListView.m_theListView.Items.Count)"), L"#(4, 4)");
        QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Eval(L"#(m.submaps.count, m.ListView.m_theListView.Items.Count)"), L"#(3, 3)");
    };
    {
        SCOPED_TRACE("on the list");
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, point_in_row(*list, 0, 300));
        ASSERT_EQ(QApplication::focusWidget(), list->widget());
        undoAndRedo();
    }
    {
        SCOPED_TRACE("in the weight spinner");
        // A click on the selected row's weight pops the spinner there, with the focus.
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, point_in_row(*list, 0, 85));
        dotnet::forms::ControlObject* spinner = Control(L"m.ListView.m_valueSpinner");
        ASSERT_NE(spinner, nullptr);
        ASSERT_TRUE(spinner->widget()->isAncestorOf(QApplication::focusWidget()) ||
                    spinner->widget() == QApplication::focusWidget());
        undoAndRedo();
    }
    {
        SCOPED_TRACE("with typing in the weight spinner");
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus, QStringLiteral("7"));
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Eval(L"#(m.submaps.count, m.ListView.m_valueSpinner.Text)"), L"#(3, \"3\")")
            << "the typing is dropped, the map's step stays";
    }
    EXPECT_EQ(theHold.NumUndoSteps(), 1);
    WaitForPreview();
}

TEST_F(EditorTextureWindow, OpeningAnotherSceneClosesIt) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    QPointer<QWidget> manager = form->widget();
    window->askToSaveChanges = [] { return QMessageBox::Discard; };
    ASSERT_TRUE(
        window->OpenPath(QString::fromStdString((folder.path / "scene" / "floor.json").string())));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!manager || !manager->isVisible());
    WaitForPreview();
}

}  // namespace

namespace {

// The README's own scene: its second sub-map is a solid colour, which has no file name, so the
// window's script fails while it fills the list. The person sees the report, under the
// script's label, over the editor; once, and nothing on standard error. The box does not block
// the editor, and further reports join it instead of opening more boxes.
TEST_F(EditorTextureWindow, AScriptReportIsAMessageOverTheEditor) {
    OpenScene("scene/floor.json");
    testing::internal::CaptureStderr();
    ClickManageTextures();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("Kaleid BitmapList"), std::string::npos) << printed;
    std::vector<QMessageBox*> boxes = Boxes(QStringLiteral("scriptReport"));
    ASSERT_EQ(boxes.size(), 1u) << "one box per report";
    QMessageBox* box = boxes.front();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Kaleid BitmapList"));
    EXPECT_TRUE(box->text().contains(
        QStringLiteral("Unknown property: \"fileName\" in Brick red:Solid Color")))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("called from Kldx_PopulateList()")));
    EXPECT_EQ(box->parentWidget(), window.get());
    EXPECT_EQ(box->windowModality(), Qt::NonModal) << "the editor goes on taking input";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A click on the editor through the window system, which holds back input from windows
    // that a modal one blocks: "Manage Textures" runs again, and its report joins the box.
    auto* rollout = qobject_cast<DialogWindow*>(window->Rollout());
    ASSERT_NE(rollout, nullptr);
    QWidget* manage = rollout->Control(IDC_MANAGE_TEXTURES);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      manage->mapTo(window.get(), manage->rect().center()));
    boxes = Boxes(QStringLiteral("scriptReport"));
    ASSERT_EQ(boxes.size(), 1u) << "the report joined the open box";
    EXPECT_EQ(boxes.front(), box);
    EXPECT_EQ(box->informativeText(), QStringLiteral("This report came 2 times in a row."));
    EXPECT_TRUE(box->detailedText().isEmpty());

    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Boxes(QStringLiteral("scriptReport")).empty());
}

// A handler that fails again and again: one box, the newest report on show, the earlier ones
// in its details (newest first, the oldest beyond what is kept only counted).
TEST_F(EditorTextureWindow, ManyScriptReportsShareOneBox) {
    const auto report = [](int i) {
        RuntimeError e(L"report " + std::to_wstring(i) + L";", &undefined);
        ProcessMAXScriptException(e, i % 2 == 0 ? L"Even" : L"Odd", true, false, true, false);
    };
    for (int i = 1; i <= 30; ++i) {
        report(i);
    }
    const std::vector<QMessageBox*> boxes = Boxes(QStringLiteral("scriptReport"));
    ASSERT_EQ(boxes.size(), 1u);
    QMessageBox* box = boxes.front();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Even"));
    EXPECT_TRUE(box->text().contains(QStringLiteral("report 30;"))) << box->text().toStdString();
    EXPECT_EQ(box->informativeText(), QStringLiteral("29 earlier reports are under Show Details."));
    const QString details = box->detailedText();
    EXPECT_TRUE(details.startsWith(QStringLiteral("Odd\n"))) << details.toStdString();
    EXPECT_LT(details.indexOf(QStringLiteral("report 29;")),
              details.indexOf(QStringLiteral("report 28;")));
    EXPECT_TRUE(details.contains(QStringLiteral("report 10;")));
    EXPECT_FALSE(details.contains(QStringLiteral("report 9;")));
    EXPECT_TRUE(details.endsWith(QStringLiteral("(9 older reports are not kept.)")));
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A box opened after it starts afresh.
    report(31);
    ASSERT_EQ(Boxes(QStringLiteral("scriptReport")).size(), 1u);
    EXPECT_TRUE(Boxes(QStringLiteral("scriptReport")).front()->informativeText().isEmpty());
}

}  // namespace

namespace {

// The rows of the list of missing bitmaps: file, maps using it, texture-window rows, why.
std::vector<std::vector<QString>> Rows(QDialog& list) {
    std::vector<std::vector<QString>> rows;
    auto* table = list.findChild<QTreeWidget*>();
    for (int i = 0; table != nullptr && i < table->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = table->topLevelItem(i);
        rows.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return rows;
}

class MissingBitmaps : public EditorTextureWindow {
protected:
    // The parquet scene with Maple's file gone (its row 3 is switched off) and Birch's no image
    // (row 4, on).
    void SetUp() override {
        EditorTextureWindow::SetUp();
        const std::string parquet = (folder.path / "manager" / "parquet.json").string();
        const std::string once = EditedCopy(folder, parquet, "once.json", "textures/maple.png",
                                            "textures/maple-gone.png");
        WriteText((folder.path / "manager" / "textures" / "birch-notes.png").string(),
                  "notes about birch, no picture");
        std::filesystem::rename(EditedCopy(folder, once, "broken.json", "textures/birch.png",
                                           "textures/birch-notes.png"),
                                folder.path / "manager" / "broken.json");
        OpenScene("manager/broken.json");
    }
    // Selects a row of the texture window's list by a click on its file name.
    void ClickRow(dotnet::forms::ControlObject& list, int row) {
        QTest::mouseClick(list.input_widget(), Qt::LeftButton, {},
                          point_in_row(list, row - 1, 300));
    }
};

// A bitmap whose file does not read renders black, so the status bar says so instead of
// "Ready", and its list names each file, its map, the texture-window rows that show it and why;
// a row switched off renders nothing and counts only once switched on. The note and its list
// follow the edits made in the texture window, and their undo.
TEST_F(MissingBitmaps, AreInTheStatusBarAndItsListByTheirTextureWindowRows) {
    MissingBitmapsNote& note = window->MissingBitmaps();
    ASSERT_TRUE(note.isVisible());
    EXPECT_EQ(note.text(), QStringLiteral("1 bitmap missing")) << "Maple's row is off";
    EXPECT_NE(window->statusBar()->currentMessage(), QStringLiteral("Ready"));
    EXPECT_TRUE(note.toolTip().contains(
        QStringLiteral("textures/birch-notes.png (used by Birch; Wood planks: row 4)")))
        << note.toolTip().toStdString();
    EXPECT_FALSE(note.toolTip().contains(QStringLiteral("maple")));
    QTest::mouseClick(&note, Qt::LeftButton);
    auto* list = window->findChild<QDialog*>(QStringLiteral("missingBitmaps"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    std::vector<std::vector<QString>> rows = Rows(*list);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], QStringLiteral("textures/birch-notes.png"));
    EXPECT_EQ(rows[0][1], QStringLiteral("Birch"));
    EXPECT_EQ(rows[0][2], QStringLiteral("Wood planks: row 4"));
    EXPECT_FALSE(rows[0][3].isEmpty()) << "why it did not read";

    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    dotnet::forms::ControlObject* table = Control(L"m.ListView.m_theListView");
    ASSERT_NE(table, nullptr);
    // Maple's row switched on from the keyboard.
    ClickRow(*table, 3);
    table->widget()->setFocus();
    QTest::keyClick(table->widget(), Qt::Key_Space);
    ASSERT_EQ(Eval(L"m.submap_on[3]"), L"true");
    WaitForPreview();
    EXPECT_EQ(note.text(), QStringLiteral("2 bitmaps missing"));
    rows = Rows(*list);
    ASSERT_EQ(rows.size(), 2u) << "the open list follows";
    EXPECT_EQ(rows[0][0], QStringLiteral("textures/maple-gone.png"));
    EXPECT_EQ(rows[0][1], QStringLiteral("Maple"));
    EXPECT_EQ(rows[0][2], QStringLiteral("Wood planks: row 3"));
    EXPECT_FALSE(rows[0][3].isEmpty());
    EXPECT_EQ(rows[1][2], QStringLiteral("Wood planks: row 4"));

    // Oak's row removed: the rows after it move up.
    ClickRow(*table, 1);
    QTest::mouseClick(Button(*form, QStringLiteral("Remove")), Qt::LeftButton);
    WaitForPreview();
    rows = Rows(*list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], QStringLiteral("Wood planks: row 2"));
    EXPECT_EQ(rows[1][2], QStringLiteral("Wood planks: row 3"));

    window->Undo();
    WaitForPreview();
    EXPECT_EQ(Rows(*list)[0][2], QStringLiteral("Wood planks: row 3"));
    window->Undo();
    WaitForPreview();
    EXPECT_EQ(note.text(), QStringLiteral("1 bitmap missing"));
    EXPECT_EQ(Rows(*list).size(), 1u);
}

// What counts as used: an entry switched on, or a map that something else uses, however it is
// also listed switched off. Edits made one after the other by scripts; the note follows each.
TEST_F(MissingBitmaps, CountOnlyTheFilesOfMapsThatAreUsed) {
    struct Step {
        const char* what;
        const wchar_t* edit;
        int missing;
        // Maple's rows as "map:row" texts; empty when Maple's file is not counted.
        std::vector<std::string> mapleRows;
    };
    const Step steps[] = {
        {"Maple's only row switched off", L"m.submap_on[3] = false", 1, {}},
        {"the same texture again in a row switched on",
         L"append m.submaps m.submaps[3]",
         2,
         {"Wood planks:5"}},
        {"both its rows switched off", L"m.submap_on[5] = false", 1, {}},
        {"the texture switched on in another map, that map in a row switched on",
         L"k = Kaleidra(); k.submaps = #(m.submaps[3]); m.submaps[5] = k; m.submap_on[5] = true",
         2,
         {":1"}},
        {"in the other map switched off", L"k.submap_on[1] = false", 1, {}},
        {"in the other map on again, that map's row off",
         L"k.submap_on[1] = true; m.submap_on[5] = false",
         1,
         {}},
        {"both switched on",
         L"m.submap_on[5] = true; m.submap_on[3] = true",
         2,
         {"Wood planks:3", ":1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Eval(step.edit);
        WaitForPreview();
        const std::vector<MissingFile>& files = window->MissingBitmaps().Files();
        EXPECT_EQ(static_cast<int>(files.size()), step.missing);
        std::vector<std::string> mapleRows;
        for (const MissingFile& file : files) {
            if (file.path == "textures/maple-gone.png") {
                EXPECT_EQ(file.users, std::vector<std::string>{"Maple"});
                for (const TextureWindowRow& row : file.rows) {
                    mapleRows.push_back(row.map + ":" + std::to_string(row.row));
                }
                EXPECT_FALSE(file.rows.empty());
            }
        }
        EXPECT_EQ(mapleRows, step.mapleRows);
    }
}

// Every file of the parquet scene reads: nothing is missing, and the status bar is ready.
TEST_F(EditorTextureWindow, NothingMissingIsReady) {
    EXPECT_FALSE(window->MissingBitmaps().isVisible());
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

}  // namespace

namespace {

// "Add Bitmaps" with a scene file chosen in the file dialog: the file is no image, so it is not
// added, and the person is told which file and why.
TEST_F(EditorTextureWindow, AddBitmapsRefusesAFileThatIsNoImage) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    const int steps = theHold.NumUndoSteps();
    const std::filesystem::path file = folder.path / "manager" / "parquet.json";
    const QString scene = QString::fromStdString(file.string());
    AnswerNextFileDialog(file);
    QTest::mouseClick(Button(*form, QStringLiteral("Add Bitmaps")), Qt::LeftButton);

    const std::vector<QMessageBox*> boxes = Boxes(QStringLiteral("refusedFiles"));
    ASSERT_EQ(boxes.size(), 1u) << "the file dialog was answered, and the file refused";
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Select Textures to add to the Multi-Map"));
    EXPECT_TRUE(boxes[0]->text().contains(scene + QStringLiteral(": "))) << "names the file";
    EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("cannot be read as an image")));
    EXPECT_EQ(Eval(L"#(m.submaps.count, m.ListView.m_theListView.Items.Count)"), L"#(4, 4)");
    EXPECT_EQ(theHold.NumUndoSteps(), steps) << "nothing changed";
    QTest::mouseClick(boxes[0]->button(QMessageBox::Ok), Qt::LeftButton);
}

}  // namespace

namespace {

// The window's rows and the map's lists, each as one text: every row's check box, weight and
// file name; the map's switch, weight and file name per entry.
constexpr const wchar_t* kRowsShown =
    L"local lv = m.ListView.m_theListView\n"
    L"local rows = for i = 0 to lv.Items.Count - 1 collect (local r = lv.Items.Item[i]\n"
    L"  (r.Checked as string) + \" \" + r.SubItems.Item[1].Text + \" \" + "
    L"r.SubItems.Item[2].Text)\n"
    L"rows as string";
constexpr const wchar_t* kMapHolds =
    L"(for i = 1 to m.submaps.count collect (m.submap_on[i] as string) + \" \" + "
    L"(m.probability[i] as string) + \" \" + m.submaps[i].fileName) as string";

// Clicks in the list: a row's cell, or the empty area under the rows.
constexpr int kHeader = 24;
constexpr int kRow = 17;
QPoint WeightCell(int row) {
    return {85, kHeader + kRow * row + 8};
}
QPoint NameCell(int row) {
    return {300, kHeader + kRow * row + 8};
}
QPoint BelowRows(int rows) {
    return {300, kHeader + kRow * rows + 40};
}

class WindowFollowsTheMap : public EditorTextureWindow {
public:  // the table of actions below drives the window through these
    using EditorTextureWindow::AnswerNextFileDialog;
    using EditorTextureWindow::folder;
    using EditorTextureWindow::window;

    void SetUp() override {
        EditorTextureWindow::SetUp();
        form = OpenManager();
        ASSERT_NE(form, nullptr);
        list = Control(L"m.ListView.m_theListView");
        ASSERT_NE(list, nullptr);
    }
    std::wstring Rows() { return Eval(kRowsShown); }
    std::wstring MapState() { return Eval(kMapHolds); }
    void ExpectRowsShowTheMap(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Rows(), MapState());
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, modifiers, at);
    }
    // A click on a selected row's weight pops the field there; typing replaces its text. Keys
    // go to the active window: a tool window counts as active while its owner is, so the
    // window is activated itself first.
    void TypeWeight(int row, const QString& text) {
        form->widget()->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == form->widget(); }));
        Click(NameCell(row));
        Click(WeightCell(row));
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(form->widget()->isAncestorOf(field)) << "the weight field has the keys";
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    // The artist's plain look at a weight: its row, its field, then away. Changes nothing.
    void LookAtWeight(int row) {
        Click(NameCell(row));
        Click(WeightCell(row));
        Click(BelowRows(4));
    }

    dotnet::forms::ControlObject* form = nullptr;
    dotnet::forms::ControlObject* list = nullptr;
};

struct WindowAction {
    const char* name;
    std::function<void(WindowFollowsTheMap&)> perform;
};

// Every undoable action of the window and the rollout, by real input: afterwards, after its
// undo and after its redo, the rows show exactly what the map holds; and a plain look at a
// weight after the undo writes nothing and keeps the redo.
TEST_F(WindowFollowsTheMap, AfterEveryActionItsUndoAndRedoTheRowsShowTheMap) {
    const WindowAction actions[] = {
        {"weight typed",
         [](WindowFollowsTheMap& t) {
             t.TypeWeight(2, QStringLiteral("8"));
             t.Click(BelowRows(4));
         }},
        {"switch toggled with Space",
         [](WindowFollowsTheMap& t) {
             t.Click(NameCell(2));
             t.list->widget()->setFocus();
             QTest::keyClick(t.list->widget(), Qt::Key_Space);
         }},
        {"first row removed",
         [](WindowFollowsTheMap& t) {
             t.Click(NameCell(0));
             QTest::mouseClick(Button(*t.form, QStringLiteral("Remove")), Qt::LeftButton);
         }},
        {"rows 2 and 4 removed",
         [](WindowFollowsTheMap& t) {
             t.Click(NameCell(1));
             t.Click(NameCell(3), Qt::ControlModifier);
             QTest::mouseClick(Button(*t.form, QStringLiteral("Remove")), Qt::LeftButton);
         }},
        {"every row removed",
         [](WindowFollowsTheMap& t) {
             t.Click(NameCell(0));
             t.Click(NameCell(3), Qt::ShiftModifier);
             QTest::mouseClick(Button(*t.form, QStringLiteral("Remove")), Qt::LeftButton);
         }},
        {"a file added",
         [](WindowFollowsTheMap& t) {
             t.AnswerNextFileDialog(t.folder.path / "scene" / "textures" / "oak.png");
             QTest::mouseClick(Button(*t.form, QStringLiteral("Add Bitmaps")), Qt::LeftButton);
         }},
        {"seed raised on the rollout",
         [](WindowFollowsTheMap& t) {
             auto* rollout = qobject_cast<DialogWindow*>(t.window->Rollout());
             QWidget* spinner = rollout->Control(IDC_SEED_SPIN);
             QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, 2));
         }},
    };
    for (const WindowAction& action : actions) {
        SCOPED_TRACE(action.name);
        const std::wstring before = MapState();
        const int steps = theHold.NumUndoSteps();
        ExpectRowsShowTheMap("before");
        action.perform(*this);
        WaitForPreview();
        ASSERT_EQ(theHold.NumUndoSteps(), steps + 1) << "one step";
        const std::wstring after = MapState();
        ExpectRowsShowTheMap("after the action");
        window->Undo();
        EXPECT_EQ(MapState(), before);
        ExpectRowsShowTheMap("after undo");
        // Looking at a weight after the undo writes nothing: no step, the redo stays.
        if (Eval(L"m.submaps.count") != L"0") {
            LookAtWeight(0);
            EXPECT_EQ(MapState(), before);
            EXPECT_EQ(theHold.NumRedoSteps(), 1) << "a look is no edit";
        }
        window->Redo();
        EXPECT_EQ(MapState(), after);
        ExpectRowsShowTheMap("after redo");
        window->Undo();
        EXPECT_EQ(MapState(), before);
        ExpectRowsShowTheMap("back");
        WaitForPreview();
    }
}

// A weight the artist types is read as a Windows Forms number field reads it: text that is no
// number gives way to the weight the field showed, a number is held to the field's range, and
// a weight above that range that the artist leaves alone is not cut down to it.
TEST_F(WindowFollowsTheMap, ATypedWeightIsReadAsTheFieldReadsIt) {
    struct Case {
        const char* typed;
        const wchar_t* weights;
    };
    const Case cases[] = {
        {"abc", L"#(3, 1, 1, 2)"},
        {"150", L"#(3, 100, 1, 2)"},
        {"-4", L"#(3, 0, 1, 2)"},
        {"7", L"#(3, 7, 1, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Eval(L"m.probability[2] = 1");
        TypeWeight(1, QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Eval(L"m.probability as array"), c.weights);
        EXPECT_TRUE(Boxes(QStringLiteral("scriptReport")).empty()) << "no script error";
        ExpectRowsShowTheMap("after leaving the field");
    }
    Eval(L"m.probability[1] = 150");
    ExpectRowsShowTheMap("a script's edit shows at once");
    const int steps = theHold.NumUndoSteps();
    LookAtWeight(0);
    EXPECT_EQ(Eval(L"m.probability[1]"), L"150") << "left alone: not held to 100";
    EXPECT_EQ(theHold.NumUndoSteps(), steps);
}

// An undo that changes the weight under the open field shows in the field: leaving it then
// writes nothing the artist did not choose.
TEST_F(WindowFollowsTheMap, TheOpenWeightFieldFollowsAnUndo) {
    TypeWeight(1, QStringLiteral("9"));
    Click(BelowRows(4));
    ASSERT_EQ(Eval(L"m.probability[2]"), L"9");
    Click(NameCell(1));
    Click(WeightCell(1));
    ASSERT_EQ(Eval(L"m.ListView.m_valueSpinner.Visible"), L"true");
    window->Undo();
    EXPECT_EQ(Eval(L"m.ListView.m_valueSpinner.Value as integer"), L"1");
    Click(BelowRows(4));
    EXPECT_EQ(Eval(L"m.probability[2]"), L"1");
    EXPECT_EQ(theHold.NumRedoSteps(), 1);
}

}  // namespace

namespace {

// "Add Bitmaps" gives the map the dialog's full path. Saved, the scene names the file relative
// to its folder like its other bitmaps; saved as a scene of the parent folder, every name is
// rewritten for it, and the tree moved elsewhere opens with nothing missing.
TEST_F(EditorTextureWindow, AnAddedBitmapIsSavedRelativeToTheScenesFolder) {
    dotnet::forms::ControlObject* form = OpenManager();
    ASSERT_NE(form, nullptr);
    AnswerNextFileDialog(folder.path / "manager" / "textures" / "birch.png");
    QTest::mouseClick(Button(*form, QStringLiteral("Add Bitmaps")), Qt::LeftButton);
    WaitForPreview();
    ASSERT_EQ(Eval(L"m.submaps.count"), L"5");
    form->widget()->close();

    ASSERT_TRUE(window->Save());
    EXPECT_EQ(SavedBitmapNames(folder.File("manager/parquet.json")),
              (std::vector<std::string>{"../scene/textures/oak.png", "textures/walnut.png",
                                        "textures/maple.png", "textures/birch.png",
                                        "textures/birch.png"}));

    const std::string parent = folder.File("parquet.json");
    window->chooseSavePath = [&](const QString&) { return QString::fromStdString(parent); };
    ASSERT_TRUE(window->SaveAs());
    EXPECT_EQ(SavedBitmapNames(parent),
              (std::vector<std::string>{"scene/textures/oak.png", "manager/textures/walnut.png",
                                        "manager/textures/maple.png", "manager/textures/birch.png",
                                        "manager/textures/birch.png"}));

    std::filesystem::create_directory(folder.path / "moved");
    for (const char* name : {"manager", "scene", "parquet.json"}) {
        std::filesystem::rename(folder.path / name, folder.path / "moved" / name);
    }
    OpenScene("moved/parquet.json");
    EXPECT_EQ(Eval(L"m.submaps.count"), L"5");
    EXPECT_FALSE(window->MissingBitmaps().isVisible())
        << window->MissingBitmaps().toolTip().toStdString();
}

}  // namespace

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// A row that follows the map is drawn anew: its new weight is what the person sees.
TEST_F(WindowFollowsTheMap, ARowThatFollowsTheMapIsDrawnAgain) {
    QWidget* rows = list->input_widget();
    QTest::qWait(50);
    PaintCounter counter;
    rows->installEventFilter(&counter);
    Eval(L"m.probability[2] = 7");
    ASSERT_EQ(Eval(L"m.ListView.m_theListView.Items.Item[1].SubItems.Item[1].Text"), L"\"7\"");
    QTest::qWait(50);
    EXPECT_GT(counter.paints, 0);
    rows->removeEventFilter(&counter);
}

}  // namespace
