// RadioButton, ProgressBar and TrackBar driven by scripts and by the user on the offscreen
// platform, the clipboard's text, and the mouse pointer's Cursor members.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;

class ChoiceControls : public ::testing::Test {
protected:
    void SetUp() override {
        forms::install_forms_types();
        run(L"global form = dotNetObject \"Form\"; global seen = #()");
    }
    void TearDown() override {
        run(L"form.Close(); form = undefined; seen = undefined");
        Collectable::gc();
    }
    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    template <typename W>
    W* widget(const std::wstring& expression) {
        auto* c = dynamic_cast<forms::ControlObject*>(
            object_behind(execute_script_text(expression)).get());
        return c ? dynamic_cast<W*>(c->widget()) : nullptr;
    }
};

TEST_F(ChoiceControls, RadioButtonsOfOneContainerExcludeEachOther) {
    run(L"global r1 = dotNetObject \"RadioButton\"; global r2 = dotNetObject \"RadioButton\"\n"
        L"r1.Text = \"Wood\"; r2.Text = \"Stone\"; form.Controls.Add r1; form.Controls.Add r2\n"
        L"fn onChecked s e = append seen (s.Text + \"=\" + s.Checked as string)\n"
        L"dotNet.addEventHandler r2 \"CheckedChanged\" onChecked; form.Show()\n"
        L"r1.Checked = true");
    // The user's click on the second unchecks the first.
    auto* second = widget<QRadioButton>(L"r2");
    ASSERT_TRUE(second);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(6, second->height() / 2));
    EXPECT_EQ(run(L"#(r1.Checked, r2.Checked, seen)"), L"#(false, true, #(\"Stone=true\"))");
    run(L"r1.PerformClick()");
    EXPECT_EQ(run(L"#(r1.Checked, r2.Checked, seen.count)"), L"#(true, false, 2)");
}

TEST_F(ChoiceControls, ProgressBarAndTrackBarKeepTheirValueInRange) {
    run(L"global pb = dotNetObject \"ProgressBar\"; pb.Maximum = 30; pb.Step = 20\n"
        L"pb.PerformStep(); pb.PerformStep()");
    EXPECT_EQ(run(L"#(pb.Minimum, pb.Maximum, pb.Value)"), L"#(0, 30, 30)");
    const std::wstring error = run_script(L"pb.Value = 31").error;
    EXPECT_NE(error.find(L"Value of '31' is not valid for 'Value'."), std::wstring::npos)
        << narrow(error);
    run(L"pb.Increment -100");
    EXPECT_EQ(run(L"pb.Value"), L"0");

    run(L"global tb = dotNetObject \"TrackBar\"; tb.Maximum = 4; form.Controls.Add tb\n"
        L"fn onValue s e = append seen (\"value \" + s.Value as string)\n"
        L"fn onScroll s e = append seen \"scroll\"\n"
        L"dotNet.addEventHandler tb \"ValueChanged\" onValue\n"
        L"dotNet.addEventHandler tb \"Scroll\" onScroll; form.Show(); tb.Value = 2");
    auto* slider = widget<QSlider>(L"tb");
    ASSERT_TRUE(slider);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(run(L"#(tb.Value, seen)"), L"#(3, #(\"value 2\", \"value 3\", \"scroll\"))");
    // A value past the maximum is refused.
    EXPECT_NE(run_script(L"tb.Value = 5").error.find(L"is not valid for 'Value'"),
              std::wstring::npos);
}

TEST_F(ChoiceControls, ClipboardTextAndCursor) {
    run(L"global clip = dotNetClass \"Clipboard\"; clip.SetText \"diffuse_01.png\"");
    EXPECT_EQ(QApplication::clipboard()->text(), QString("diffuse_01.png"));
    QApplication::clipboard()->setText("from the host");
    EXPECT_EQ(run(L"#(clip.ContainsText(), clip.GetText())"), L"#(true, \"from the host\")");
    run(L"clip.Clear()");
    EXPECT_EQ(run(L"clip.ContainsText()"), L"false");
    EXPECT_NE(run_script(L"clip.SetText \"\"").error.find(L"Value cannot be null"),
              std::wstring::npos);

    run(L"global cur = dotNetClass \"System.Windows.Forms.Cursor\"\n"
        L"cur.Current = (dotNetClass \"Cursors\").WaitCursor");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(run(L"cur.Current.ToString()"), L"\"[Cursor: WaitCursor]\"");
    run(L"cur.Current = (dotNetClass \"Cursors\").Default");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(run(L"p = cur.Position; classOf p.X"), L"Integer");
}

}  // namespace
