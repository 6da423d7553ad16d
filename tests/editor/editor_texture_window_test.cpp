// The texture-manager window in the editor: "Manage Textures" on the editor's rollout opens it
// as a tool window of the editor, on the screen, where it was last closed; its file dialog
// starts beside the scene; what it changes reaches the preview and is one undo step, undone
// with the list refilled; opening another scene closes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "hold.h"
#include "host/app/qt/editor/OpenEditor.h"
#include "host/dotnet/DotNet.h"
#include "host/dotnet/forms/ControlObject.h"
#include "host/ui/DialogWindow.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "resources/resource.h"
#include "tests/support/LoadedPluginFixture.h"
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
    static QPushButton* Button(const dotnet::forms::ControlObject& form, const char* caption) {
        for (QPushButton* b : form.widget()->findChildren<QPushButton*>()) {
            if (b->text() == QLatin1String(caption)) {
                return b;
            }
        }
        return nullptr;
    }
    dotnet::forms::ControlObject* OpenManager() {
        auto* rollout = qobject_cast<DialogWindow*>(window->Rollout());
        EXPECT_NE(rollout, nullptr);
        if (rollout == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(qobject_cast<QAbstractButton*>(rollout->Control(IDC_MANAGE_TEXTURES)),
                          Qt::LeftButton);
        return Control(L"m.ListView.m_form");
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

TEST_F(EditorTextureWindow, ReopensWhereItWasLastClosedKeptOnTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint movedTo;
        QPoint reopensAt;
    };
    const Case cases[] = {
        {"moved on the screen", screen.topLeft() + QPoint(40, 30),
         screen.topLeft() + QPoint(40, 30)},
        // The screen shrank, or the window was dragged half off it: back whole on the screen.
        {"moved half off the bottom right", screen.bottomRight() - QPoint(100, 100), QPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dotnet::forms::ControlObject* form = OpenManager();
        ASSERT_NE(form, nullptr);
        form->widget()->move(c.movedTo);
        ASSERT_TRUE(form->widget()->close()) << "by its close box";
        form = OpenManager();
        ASSERT_NE(form, nullptr);
        const QRect placed = form->widget()->frameGeometry();
        if (!c.reopensAt.isNull()) {
            EXPECT_EQ(placed.topLeft(), c.reopensAt);
        } else {
            EXPECT_EQ(placed.bottomRight(), screen.bottomRight());
        }
        EXPECT_TRUE(screen.contains(placed));
        form->widget()->close();
    }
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
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, QPoint(300, 24 + 17 + 8));
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(300, 24 + 34 + 8));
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
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, QPoint(300, 24 + 51 + 8));
    QTest::mouseClick(Button(*form, "Remove"), Qt::LeftButton);
    window->Undo();
    WaitForPreview();
    const int undo = theHold.NumUndoSteps();
    ASSERT_EQ(theHold.NumRedoSteps(), 1);
    ASSERT_FALSE(window->Document().Modified());
    // Check boxes of rows 1, 3 and 1 again, then row 4's name (which selects it).
    for (const QPoint at : {QPoint(8, 32), QPoint(8, 66), QPoint(8, 32), QPoint(300, 83)}) {
        SCOPED_TRACE(at.y());
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Eval(L"m.submap_on as array"), L"#(true, true, false, true)");
        EXPECT_EQ(theHold.NumUndoSteps(), undo);
        EXPECT_EQ(theHold.NumRedoSteps(), 1) << "the redo history stays";
        EXPECT_FALSE(window->Document().Modified());
    }
    WaitForPreview();
    EXPECT_FALSE(window->windowTitle().contains(u'*')) << window->windowTitle().toStdString();
    // The rows' tool tip tells what Space does.
    QHelpEvent help(QEvent::ToolTip, QPoint(300, 83),
                    list->input_widget()->mapToGlobal(QPoint(300, 83)));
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
    QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, QPoint(300, 24 + 51 + 8));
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
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, QPoint(300, 24 + 8));
        ASSERT_EQ(QApplication::focusWidget(), list->widget());
        undoAndRedo();
    }
    {
        SCOPED_TRACE("in the weight spinner");
        // A click on the selected row's weight pops the spinner there, with the focus.
        QTest::mouseClick(list->input_widget(), Qt::LeftButton, {}, QPoint(85, 24 + 8));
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
