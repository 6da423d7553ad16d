// Scripts ▸ Run Script… in the editor: the dialogs a script opens with createDialog are real
// windows over the editor, and clicking, typing and picking on their widgets runs the
// script's handlers.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <fstream>

#include "host/app/qt/editor/RolloutDialogs.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

const char* const kTool = R"(
global log = #()
rollout tool "Script Tool" width:220
(
    label status "Idle"
    edittext nameField "Name"
    listbox maps items:#("oak", "ash", "elm")
    button go "Go" width:80
    button done "Done"
    on go pressed do (status.text = "Pressed"; append log "pressed")
    on nameField changed t do append log ("typed " + t)
    on maps selected i do append log ("row " + i as string)
    on done pressed do destroyDialog tool
    on tool close do append log "closed"
)
createDialog tool
print "opened"
)";

class EditorScriptDialogs : public EditorTest {
protected:
    // Runs `text` as a script file through the menu, as a person picks it in the file dialog.
    bool RunThroughMenu(const std::string& text) {
        const std::filesystem::path path = folder.path / "tool.ms";
        std::ofstream(path, std::ios::binary) << text;
        window->chooseScriptPath = [path] { return QString::fromStdString(path.string()); };
        auto* action = window->findChild<QAction*>(QStringLiteral("runScriptAction"));
        EXPECT_NE(action, nullptr);
        if (action == nullptr) {
            return false;
        }
        const QString before = window->LastError();
        action->trigger();
        return window->LastError() == before;
    }
    std::string Log() { return narrow(run_script(L"log").result); }
    QDialog* Dialog() { return window->ScriptDialogs().Find(QStringLiteral("Script Tool")); }
};

TEST_F(EditorScriptDialogs, InputOnTheDialogRunsTheHandlers) {
    ASSERT_TRUE(RunThroughMenu(kTool));
    EXPECT_EQ(window->LastScriptOutput().toStdString(), "\"opened\"\n");
    QDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    auto* go = dialog->findChild<QPushButton*>(QStringLiteral("go"));
    ASSERT_NE(go, nullptr);
    // The button sits where the script reads its place.
    EXPECT_EQ(go->geometry().topLeft(),
              QPoint(std::stoi(run_script(L"tool.go.pos.x as integer").result),
                     std::stoi(run_script(L"tool.go.pos.y as integer").result)));
    QTest::mouseClick(go, Qt::LeftButton);
    auto* status = dialog->findChild<QLabel*>(QStringLiteral("status"));
    EXPECT_EQ(status->text(), QStringLiteral("Pressed"));
    // A longer text than the layout's place widens the label instead of being cut off.
    EXPECT_GE(status->width(), status->sizeHint().width());

    auto* field = dialog->findChild<QWidget*>(QStringLiteral("nameField"))->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("ab"));
    EXPECT_EQ(narrow(run_script(L"tool.nameField.text").result), "\"ab\"");

    auto* maps = dialog->findChild<QListWidget*>(QStringLiteral("maps"));
    ASSERT_NE(maps, nullptr);
    QTest::mouseClick(maps->viewport(), Qt::LeftButton, {},
                      maps->visualItemRect(maps->item(2)).center());
    EXPECT_EQ(narrow(run_script(L"tool.maps.selected").result), "\"elm\"");

    dialog->close();  // as the window's close box does
    EXPECT_EQ(Log(), R"(#("pressed", "typed a", "typed ab", "row 3", "closed"))");
    EXPECT_EQ(narrow(run_script(L"tool.open").result), "false");
}

TEST_F(EditorScriptDialogs, DestroyDialogInAHandlerClosesTheWindow) {
    ASSERT_TRUE(RunThroughMenu(kTool));
    QPointer<QDialog> dialog = Dialog();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("done")), Qt::LeftButton);
    EXPECT_EQ(Log(), R"(#("closed"))");
    EXPECT_EQ(Dialog(), nullptr);
    QTRY_VERIFY(dialog.isNull());
}

TEST_F(EditorScriptDialogs, AScriptPropertyChangeShowsAtOnce) {
    ASSERT_TRUE(RunThroughMenu(kTool));
    run_script(
        L"tool.status.text = \"From script\"; tool.maps.items = #(\"x\"); tool.go.enabled = false");
    QDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("status"))->text(),
              QStringLiteral("From script"));
    EXPECT_EQ(dialog->findChild<QListWidget*>(QStringLiteral("maps"))->count(), 1);
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("go"))->isEnabled());
}

TEST_F(EditorScriptDialogs, AFloaterShowsItsRolloutsAndClosesThem) {
    ASSERT_TRUE(RunThroughMenu(R"(
global log = #()
rollout first "First" (button one "One"; on one pressed do append log "one")
rollout second "Second" (checkbox flag "Flag"; on flag changed on do append log on)
f = newRolloutFloater "Floater" 220 300
addRollout first f
addRollout second f
)"));
    QPointer<QDialog> floater = window->ScriptDialogs().Find(QStringLiteral("Floater"));
    ASSERT_TRUE(floater);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floater));
    QTest::mouseClick(floater->findChild<QPushButton*>(QStringLiteral("one")), Qt::LeftButton);
    QTest::mouseClick(floater->findChild<QAbstractButton*>(QStringLiteral("flag")), Qt::LeftButton);
    EXPECT_EQ(narrow(run_script(L"second.flag.checked").result), "true");
    run_script(L"removeRollout first f");
    EXPECT_EQ(floater->findChild<QPushButton*>(QStringLiteral("one")), nullptr);
    floater->close();
    EXPECT_EQ(Log(), R"(#("one", true))");
    EXPECT_EQ(narrow(run_script(L"#(f.open, first.open, second.open)").result),
              "#(false, false, false)");
}

TEST_F(EditorScriptDialogs, ADotNetControlIsTheBridgesControl) {
    ASSERT_TRUE(RunThroughMenu(R"(
rollout net "Net" (dotNetControl lv "System.Windows.Forms.ListView" height:80)
createDialog net
)"));
    EXPECT_EQ(narrow(run_script(L"net.lv.View").result), "dotNetObject:System.Windows.Forms.View");
    EXPECT_FALSE(RunThroughMenu("rollout bad \"Bad\" (dotNetControl x \"No.Such.Control\")\n"));
}

TEST_F(EditorScriptDialogs, ResizingAndMovingTheWindowRunTheirHandlersOnlyWhenTheyChange) {
    ASSERT_TRUE(RunThroughMenu(R"(
global log = #()
rollout sized "Sized" width:150 height:80
(
    timer clock interval:10
    on sized resized s do append log s
    on sized moved p do append log p
    on clock tick do (if log.count < 10 do append log #tick; clock.active = false)
)
createDialog sized pos:[100, 120]
)"));
    QDialog* dialog = window->ScriptDialogs().Find(QStringLiteral("Sized"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->geometry(), QRect(100, 120, 150, 80));
    // The timer ticks once: its handler stops it.
    QTRY_COMPARE(Log(), std::string("#(#tick)"));
    QTest::qWait(50);
    EXPECT_EQ(Log(), "#(#tick)");
    dialog->resize(200, 90);  // as the person drags the window's edge
    dialog->move(dialog->pos() + QPoint(30, 0));
    EXPECT_EQ(Log(), "#(#tick, [200,90], [130,120])");
    EXPECT_EQ(narrow(run_script(L"GetDialogSize sized").result), "[200,90]");
}

TEST_F(EditorScriptDialogs, AScriptThatFailsShowsItsReport) {
    EXPECT_FALSE(RunThroughMenu("rollout broken \"Broken\"\n(\n    buton b \"B\"\n)\n"));
    EXPECT_TRUE(window->LastError().contains(QStringLiteral("Unknown rollout control type")))
        << window->LastError().toStdString();
}

}  // namespace
