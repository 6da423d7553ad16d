// A NumericUpDown's typed text as Windows Forms takes it: Text reads what was typed until the
// text is validated (Value read, Enter, the focus leaving); then a number is held to the range,
// anything else gives way to the value, an emptied box stays empty. The focus events come in
// Windows Forms' order for the mouse and for Tab. The Up and Down keys and the wheel step it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;
using forms::ControlObject;

// A spinner of 0..100 holding 40 above a button, in a shown form.
class NumericUpDownInput : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        run(L"global nudLog = #()\n"
            L"global cancelValidating = false\n"
            L"global theNudForm = dotNetObject \"Form\"\n"
            L"global theNud = dotNetObject \"NumericUpDown\"\n"
            L"global theNudOther = dotNetObject \"Button\"; theNudOther.Top = 40\n"
            L"theNudForm.Controls.Add theNud; theNudForm.Controls.Add theNudOther\n"
            L"theNud.Value = 40\n"
            L"theNudForm.Show()");
        form = object_behind(execute_script_text(L"theNudForm"));
        spinner = object_behind(execute_script_text(L"theNud"));
        other = object_behind(execute_script_text(L"theNudOther"));
        ASSERT_TRUE(form && spinner && other);
        QWidget* window = static_cast<ControlObject&>(*form).widget();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        form->dispose();
        run(L"theNudForm = undefined; theNud = undefined; theNudOther = undefined; "
            L"nudLog = undefined");
        Collectable::gc();
    }
    QLineEdit* edit() const {
        return static_cast<QLineEdit*>(static_cast<ControlObject&>(*spinner).input_widget());
    }
    QWidget* box() const { return static_cast<ControlObject&>(*spinner).widget(); }
    QWidget* other_widget() const { return static_cast<ControlObject&>(*other).widget(); }
    std::string run(const std::wstring& text) {
        const ScriptRun r = run_script(text);
        EXPECT_EQ(narrow(r.error), "") << narrow(text);
        return narrow(r.result);
    }
    // Focuses the spinner and types `text` over what it shows.
    void type(const QString& text) {
        run(L"theNud.Focus()");
        ASSERT_TRUE(edit()->hasFocus());
        edit()->selectAll();
        QTest::keyClick(edit(), Qt::Key_Backspace);
        QTest::keyClicks(edit(), text);
    }
    void wheel(int angle) {
        QWheelEvent e(QPointF(5, 5), box()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box(), &e);
    }

    ObjectRef form, spinner, other;
};

enum class Commit { ReadValue, Enter, ClickElsewhere, Tab };

struct TypedCase {
    const char* typed;
    Commit commit;
    const char* text_and_value;  // #(Text, Value) once the text is taken
};

TEST_F(NumericUpDownInput, TypedTextIsTakenAsWindowsFormsTakesIt) {
    const TypedCase cases[] = {
        {"150", Commit::ReadValue, "#(\"100\", 100)"},
        {"-5", Commit::Enter, "#(\"0\", 0)"},
        {"abc", Commit::ClickElsewhere, "#(\"40\", 40)"},
        {"", Commit::Tab, "#(\"\", 40)"},
        {"-", Commit::ClickElsewhere, "#(\"-\", 40)"},
        {" 42 ", Commit::Enter, "#(\"42\", 42)"},
        {"1,000", Commit::ReadValue, "#(\"100\", 100)"},
        {"7-", Commit::ClickElsewhere, "#(\"0\", 0)"},
        {"1e2", Commit::Enter, "#(\"40\", 40)"},
        {"0x10", Commit::ReadValue, "#(\"40\", 40)"},
        {"1.2.3", Commit::Tab, "#(\"40\", 40)"},
    };
    for (const TypedCase& c : cases) {
        run(L"theNud.Value = 40");
        type(QString::fromLatin1(c.typed));
        // Until it is taken, Text reads what the user typed.
        EXPECT_EQ(run(L"theNud.Text"), "\"" + std::string(c.typed) + "\"") << c.typed;
        switch (c.commit) {
            case Commit::ReadValue:
                run(L"theNud.Value");
                break;
            case Commit::Enter:
                QTest::keyClick(edit(), Qt::Key_Return);
                break;
            case Commit::ClickElsewhere:
                QTest::mouseClick(other_widget(), Qt::LeftButton);
                break;
            case Commit::Tab:
                QTest::keyClick(edit(), Qt::Key_Tab);
                ASSERT_TRUE(other_widget()->hasFocus()) << c.typed;
                break;
        }
        EXPECT_EQ(run(L"#(theNud.Text, theNud.Value)"), c.text_and_value) << c.typed;
    }
}

TEST_F(NumericUpDownInput, EnterTakesTheTextOnceAndRaisesValueChanged) {
    run(L"dotNet.addEventHandler theNud \"ValueChanged\" (fn v s e = append nudLog s.Value)");
    type(QStringLiteral("150"));
    QTest::keyClick(edit(), Qt::Key_Return);
    QTest::keyClick(edit(), Qt::Key_Enter);
    EXPECT_EQ(run(L"#(nudLog, theNud.Text)"), "#(#(100), \"100\")");
}

// Control.Leave: by the mouse (or Focus()) LostFocus comes first, and the spinner has taken its
// text before Leave; by Tab Leave, Validating and Validated come first, while the text is still
// as typed. Cancelling Validating drops Validated.
TEST_F(NumericUpDownInput, FocusEventsComeInWindowsFormsOrder) {
    run(L"dotNet.addEventHandler theNud \"Leave\" (fn l s e = append nudLog #(\"Leave\", s.Text))\n"
        L"dotNet.addEventHandler theNud \"Validating\" (fn v s e = (append nudLog "
        L"#(\"Validating\", s.Text); e.Cancel = cancelValidating))\n"
        L"dotNet.addEventHandler theNud \"Validated\" (fn v s e = append nudLog \"Validated\")\n"
        L"dotNet.addEventHandler theNud \"LostFocus\" (fn l s e = append nudLog \"LostFocus\")");
    type(QStringLiteral("150"));
    QTest::mouseClick(other_widget(), Qt::LeftButton);
    EXPECT_EQ(run(L"nudLog"),
              "#(\"LostFocus\", #(\"Leave\", \"100\"), #(\"Validating\", \"100\"), "
              "\"Validated\")");

    run(L"nudLog = #()");
    type(QStringLiteral("150"));
    QTest::keyClick(edit(), Qt::Key_Tab);
    EXPECT_EQ(run(L"#(nudLog, theNud.Text)"),
              "#(#(#(\"Leave\", \"150\"), #(\"Validating\", \"150\"), \"Validated\", "
              "\"LostFocus\"), \"100\")");

    run(L"nudLog = #(); cancelValidating = true");
    type(QStringLiteral("7"));
    QTest::mouseClick(other_widget(), Qt::LeftButton);
    EXPECT_EQ(run(L"nudLog"), "#(\"LostFocus\", #(\"Leave\", \"7\"), #(\"Validating\", \"7\"))");
}

TEST_F(NumericUpDownInput, ArrowKeysAndTheWheelStepAFocusedSpinnerWithinItsRange) {
    type(QStringLiteral("abc"));
    QTest::keyClick(edit(), Qt::Key_Up);  // takes the text (not a number), then steps
    EXPECT_EQ(run(L"#(theNud.Text, theNud.Value)"), "#(\"41\", 41)");
    QTest::keyClick(edit(), Qt::Key_PageUp);
    QTest::keyClick(edit(), Qt::Key_PageDown);
    EXPECT_EQ(run(L"theNud.Value"), "41");

    // A notch steps once per line the wheel scrolls (three by default).
    const int lines = QApplication::wheelScrollLines();
    ASSERT_GT(lines, 0);
    wheel(120);
    EXPECT_EQ(run(L"theNud.Value"), std::to_string(41 + lines));
    wheel(-240);
    EXPECT_EQ(run(L"theNud.Value"), std::to_string(41 - lines));
    run(L"theNud.Value = 99");
    wheel(120);
    EXPECT_EQ(run(L"theNud.Value"), "100");
    // Without the focus the wheel leaves it alone.
    other_widget()->setFocus(Qt::MouseFocusReason);
    wheel(120);
    wheel(-120);
    EXPECT_EQ(run(L"theNud.Value"), "100");
}

}  // namespace
