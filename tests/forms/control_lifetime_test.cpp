// What becomes of controls scripts make by the thousand: a control goes, widget and all, once
// nothing reaches it, even in a script that runs outside any event loop (`kaleidra script`);
// an open form and the controls inside a live control stay; a control a script still holds
// keeps its widget when the form it was in goes. Many controls added to a hidden form lie in
// the collection's order (the first on top) once it shows, and Controls.Clear lets them all go
// at once, each still usable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;
using forms::ControlObject;

class ControlLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        run(L"global openForms = #(); global keep = undefined");
        Collectable::gc();
        baseline = QApplication::allWidgets().size();
    }
    void TearDown() override {
        run(L"for f in openForms do f.Close(); openForms = undefined; keep = undefined");
        Collectable::gc();
    }

    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    QWidget* widget(const std::wstring& expression) {
        auto* c =
            dynamic_cast<ControlObject*>(object_behind(execute_script_text(expression)).get());
        return c ? c->widget() : nullptr;
    }
    // Widgets that exist beyond those there before the test.
    qsizetype widgets_made() const { return QApplication::allWidgets().size() - baseline; }

    qsizetype baseline = 0;
};

// Without an event loop, the widgets of controls nothing reaches are gone after a collection,
// however the controls were let go.
TEST_F(ControlLifetime, ControlsNothingReachesGoWithTheirWidgets) {
    const struct {
        const char* what;
        const wchar_t* script;
    } cases[] = {
        {"dropped", L"for i = 1 to 500 do b = dotNetObject \"Button\"; b = undefined"},
        {"disposed",
         L"for i = 1 to 500 do (b = dotNetObject \"Button\"; b.Dispose()); "
         L"b = undefined"},
        {"in a disposed form",
         L"f = dotNetObject \"Form\"; for i = 1 to 500 do f.Controls.Add (dotNetObject "
         L"\"Button\"); f.Dispose(); f = undefined"},
        {"in a form dropped unshown",
         L"f = dotNetObject \"Form\"; p = dotNetObject \"Panel\"; f.Controls.Add p; "
         L"for i = 1 to 500 do p.Controls.Add (dotNetObject \"Label\"); f = p = undefined"},
        {"cleared from a kept form",
         L"global keep = dotNetObject \"Form\"; for i = 1 to 500 do keep.Controls.Add "
         L"(dotNetObject \"CheckBox\"); keep.Controls.Clear()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.script);
        Collectable::gc();
        EXPECT_LE(widgets_made(), 1);  // at most the kept form's own
        run(L"keep = undefined");
        Collectable::gc();
        EXPECT_EQ(widgets_made(), 0);
    }
}

// Rounds of many buttons made and disposed leave no widget behind: what a long script makes
// stays bounded.
TEST_F(ControlLifetime, RoundsOfButtonsLeaveNothingBehind) {
    for (int round = 0; round < 4; ++round) {
        run(L"for i = 1 to 2000 do (b = dotNetObject \"Button\"; b.Text = i as string; "
            L"b.Dispose()); b = undefined; gc()");
        EXPECT_EQ(widgets_made(), 0) << "round " << round;
    }
}

// An open form is the user's: it stays, with its controls, whatever the scripts hold; closed,
// it goes.
TEST_F(ControlLifetime, AnOpenFormStaysUntilClosed) {
    run(L"f = dotNetObject \"Form\"; f.Text = \"open\"; b = dotNetObject \"Button\"; "
        L"b.Name = \"inside\"; f.Controls.Add b; f.Show(); "
        L"global openForms = #(f); b = undefined");
    QPointer<QWidget> window = widget(L"openForms[1]");
    run(L"f = undefined; openForms = #()");
    Collectable::gc();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("inside")), nullptr);
    // Closed by the user (its close box), nothing holds it any more.
    window->close();
    Collectable::gc();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// A control a script holds outlives the form it was in (collected without being disposed):
// its widget stays, and it can join another form.
TEST_F(ControlLifetime, AHeldControlKeepsItsWidgetWhenItsFormGoes) {
    run(L"global keep = dotNetObject \"Button\"; keep.Text = \"kept\"; "
        L"f = dotNetObject \"Form\"; f.Controls.Add keep; f = undefined");
    Collectable::gc();
    QPointer<QWidget> button = widget(L"keep");
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(button->parentWidget(), nullptr);
    EXPECT_EQ(run(L"keep.Text"), L"\"kept\"");
    EXPECT_EQ(run(L"g = dotNetObject \"Form\"; g.Controls.Add keep; "
                  L"global openForms = #(g); keep.Parent == g"),
              L"true");
    EXPECT_EQ(button->parentWidget(), widget(L"openForms[1]"));
}

// Thousands of overlapping controls added to a hidden form lie, once it shows, in collection
// order: the first on top, as Windows Forms stacks them. Clear then lets all go at once.
TEST_F(ControlLifetime, ManyControlsAddedHiddenStackInOrderAndClearAtOnce) {
    run(L"f = dotNetObject \"Form\"; f.Size = dotNetObject \"System.Drawing.Size\" 300 300\n"
        L"global openForms = #(f)\n"
        L"global keep = #()\n"
        L"for i = 1 to 3000 do (b = dotNetObject \"Button\"; b.Name = \"b\" + i as string; "
        L"b.Left = mod i 7; b.Top = mod i 5; b.Width = 100; b.Height = 40; f.Controls.Add b; "
        L"append keep b)\n"
        L"d = dotNetObject \"Panel\"; d.Name = \"docked\"; d.Height = 30; "
        L"d.Dock = d.Dock.Bottom; f.Controls.Add d\n"
        L"f.Show()");
    QWidget* window = widget(L"openForms[1]");
    const QWidget* hit = window->childAt(QPoint(50, 20));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->objectName().toStdString(), "b1");
    // Siblings in the window: the first control last (on top), the second before it.
    std::vector<std::string> names;
    for (QObject* o : window->children()) {
        if (o->isWidgetType()) {
            names.push_back(o->objectName().toStdString());
        }
    }
    ASSERT_EQ(names.size(), 3001u);
    EXPECT_EQ(names.back(), "b1");
    EXPECT_EQ(names[names.size() - 2], "b2");
    EXPECT_EQ(names.front(), "docked");
    EXPECT_EQ(run(L"d.Top + d.Height == f.ClientSize.Height"), L"true");

    EXPECT_EQ(run(L"f.Controls.Clear(); f.Controls.Count"), L"0");
    EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty());
    // Each still works on its own and can join a form again.
    EXPECT_EQ(run(L"k = keep[2]; #(k.Parent, k.Name, k.Left, k.Top)"),
              L"#(undefined, \"b2\", 2, 2)");
    EXPECT_EQ(run(L"f.Controls.Add keep[2]; keep[2].Parent == f"), L"true");
}

}  // namespace
