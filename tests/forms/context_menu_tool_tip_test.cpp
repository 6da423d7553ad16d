// A control's ContextMenuStrip opens where the user asks for the control's menu (unless an
// Opening handler cancels), its items raise Click when chosen; ToolTip texts show as the
// widgets' tool tips while the ToolTip is active.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

class MenusAndTips : public ::testing::Test {
protected:
    void SetUp() override {
        dotnet::forms::install_forms_types();
        run(L"global form = dotNetObject \"Form\"; global seen = #()\n"
            L"global b = dotNetObject \"Button\"; b.Text = \"Maps\"; form.Controls.Add b\n"
            L"form.Show()");
    }
    void TearDown() override {
        run(L"form.Close(); form = b = seen = undefined");
        Collectable::gc();
    }
    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    template <typename W>
    W* widget(const std::wstring& expression) {
        auto* c = dynamic_cast<dotnet::forms::ControlObject*>(
            dotnet::object_behind(execute_script_text(expression)).get());
        return c ? dynamic_cast<W*>(c->widget()) : nullptr;
    }
    // The user asks for the button's context menu with the mouse.
    void ask_for_menu() {
        QWidget* button = widget<QWidget>(L"b");
        ASSERT_TRUE(button);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                            button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(button, &e);
    }
};

TEST_F(MenusAndTips, TheContextMenuOpensOnRequestAndItsItemsClick) {
    run(L"global cm = dotNetObject \"ContextMenuStrip\"\n"
        L"global reload = cm.Items.Add \"Reload\"\n"
        L"cm.Items.Add (dotNetObject \"ToolStripSeparator\")\n"
        L"cm.Items.Add (dotNetObject \"ToolStripMenuItem\" \"Remove\")\n"
        L"fn onClick s e = append seen s.Text\n"
        L"dotNet.addEventHandler reload \"Click\" onClick\n"
        L"dotNet.addEventHandler (cm.Items.Item[2]) \"Click\" onClick\n"
        L"fn onOpening s e = append seen \"opening\"\n"
        L"dotNet.addEventHandler cm \"Opening\" onOpening\n"
        L"b.ContextMenuStrip = cm");
    EXPECT_EQ(run(L"#(cm.Items.Count, b.ContextMenuStrip == cm)"), L"#(3, true)");
    auto* menu = widget<QMenu>(L"cm");
    ASSERT_TRUE(menu);
    ask_for_menu();
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    menu->actions()[2]->trigger();
    menu->close();
    run(L"reload.PerformClick()");
    EXPECT_EQ(run(L"seen"), L"#(\"opening\", \"Remove\", \"Reload\")");

    // A handler that cancels Opening keeps the menu shut.
    run(L"fn cancelOpening s e = e.Cancel = true\n"
        L"dotNet.addEventHandler cm \"Opening\" cancelOpening");
    ask_for_menu();
    EXPECT_FALSE(menu->isVisible());
    run(L"cm.Items.RemoveAt 0");
    EXPECT_EQ(menu->actions().size(), 2);
    run(L"cm = reload = undefined");
}

TEST_F(MenusAndTips, ToolTipTextsShowWhileActive) {
    run(L"global tip = dotNetObject \"ToolTip\"; tip.SetToolTip b \"Reload the maps\"; "
        L"tip.AutoPopDelay = 9000");
    QWidget* button = widget<QWidget>(L"b");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), QString("Reload the maps"));
    EXPECT_EQ(run(L"#(tip.GetToolTip b, tip.AutoPopDelay, tip.InitialDelay)"),
              L"#(\"Reload the maps\", 9000, 500)");
    run(L"tip.Active = false");
    EXPECT_TRUE(button->toolTip().isEmpty());
    run(L"tip.Active = true");
    EXPECT_EQ(button->toolTip(), QString("Reload the maps"));
    run(L"tip.RemoveAll()");
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_EQ(run(L"tip.GetToolTip b"), L"\"\"");
    run(L"tip = undefined");
}

}  // namespace
