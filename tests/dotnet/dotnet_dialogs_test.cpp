// Modal dialogs answered by the stand-in's scripted queue (message boxes and the file dialog),
// the interface colours, and the keyboard state scripts read through Control.ModifierKeys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <string>

#include "standin/InterfaceColors.h"
#include "tests/support/dotnet_test_types.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace dotnet;

class DotNetDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        install_test_types();
        reset_scripted_dialogs();
        set_modifier_keys(0);
    }
    void TearDown() override {
        reset_scripted_dialogs();
        set_modifier_keys(0);
        SetInterfaceColor(L"window", saved_window);
    }
    std::wstring run(const std::wstring& text) { return run_without_error(text); }
    InterfaceColor saved_window = GetInterfaceColor(L"window");
};

TEST_F(DotNetDialogs, ScriptMessageBoxesTakeQueuedAnswersAndAreRecorded) {
    // Every box takes the oldest answer, the plain message box too; the last has none queued.
    queue_message_box_answer(DialogAnswer::OK);
    queue_message_box_answer(DialogAnswer::No);
    queue_message_box_answer(DialogAnswer::Cancel);
    EXPECT_EQ(
        run(L"#(messageBox \"ERROR: Unable to load file \\\"a.png\\\"\", "
            L"queryBox \"Sure?\" title:\"Ask\", yesNoCancelBox \"Save?\", queryBox \"Again?\")"),
        L"#(OK, false, #cancel, true)");
    const auto& shown = shown_message_boxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(narrow(shown[0].text), "ERROR: Unable to load file \"a.png\"");
    EXPECT_EQ(shown[0].buttons, 0);
    EXPECT_EQ(narrow(shown[1].title), "Ask");
    EXPECT_EQ(shown[1].buttons, 4);
    EXPECT_EQ(shown[2].buttons, 3);
}

TEST_F(DotNetDialogs, FormsMessageBoxGivesADialogResult) {
    queue_message_box_answer(DialogAnswer::Cancel);
    EXPECT_EQ(run(L"r = (dotNetClass \"MessageBox\").Show \"Text\" \"Title\" "
                  L"(dotNetClass \"MessageBoxButtons\").OKCancel\n"
                  L"#(r == (dotNetClass \"DialogResult\").Cancel, r.ToString())"),
              L"#(true, \"Cancel\")");
    ASSERT_EQ(shown_message_boxes().size(), 1u);
    EXPECT_EQ(narrow(shown_message_boxes()[0].title), "Title");
    EXPECT_EQ(shown_message_boxes()[0].buttons, 1);
}

// The file selection as the texture window's script makes it.
const wchar_t* kSelectFiles =
    L"fn selectFiles = (\n"
    L"  local dlg = dotNetObject \"System.Windows.Forms.OpenFileDialog\"\n"
    L"  dlg.title = \"Pick\"\n"
    L"  dlg.Multiselect = true\n"
    L"  dlg.Filter = \"Bitmap(*.bmp)|*.bmp|All Files|*.*\"\n"
    L"  dlg.FilterIndex = 2\n"
    L"  local result = dlg.showDialog()\n"
    L"  if (result.Equals (dotNetClass \"System.Windows.Forms.DialogResult\").OK) then\n"
    L"    dlg.fileNames\n"
    L"  else -1\n"
    L")\n";

TEST_F(DotNetDialogs, FileDialogReturnsTheQueuedFilesInOrder) {
    queue_file_dialog_answer(FileDialogAnswer{DialogAnswer::OK, {L"/tmp/b.png", L"/tmp/a.png"}});
    EXPECT_EQ(run(std::wstring(kSelectFiles) +
                  L"f = selectFiles(); #(f.Length, f.GetValue 0, f.GetValue 1)"),
              L"#(2, \"/tmp/b.png\", \"/tmp/a.png\")");
    ASSERT_EQ(shown_file_dialogs().size(), 1u);
    const FileDialogRequest& r = shown_file_dialogs()[0];
    EXPECT_EQ(narrow(r.title), "Pick");
    EXPECT_EQ(narrow(r.filter), "Bitmap(*.bmp)|*.bmp|All Files|*.*");
    EXPECT_EQ(r.filter_index, 2);
    EXPECT_TRUE(r.multiselect);
}

TEST_F(DotNetDialogs, CancelledOrUnansweredFileDialogGivesNoFiles) {
    queue_file_dialog_answer(FileDialogAnswer{DialogAnswer::Cancel, {L"/tmp/ignored.png"}});
    EXPECT_EQ(run(std::wstring(kSelectFiles) + L"#(selectFiles(), selectFiles())"), L"#(-1, -1)");
    EXPECT_EQ(shown_file_dialogs().size(), 2u);
}

TEST_F(DotNetDialogs, SingleSelectionKeepsTheFirstFile) {
    queue_file_dialog_answer(FileDialogAnswer{DialogAnswer::OK, {L"/x/1.png", L"/x/2.png"}});
    EXPECT_EQ(run(L"d = dotNetObject \"OpenFileDialog\"; d.ShowDialog(); #(d.FileName, "
                  L"d.FileNames.Length)"),
              L"#(\"/x/1.png\", 1)");
}

class RecordingPresenter : public DialogPresenter {
public:
    DialogAnswer message_box(const MessageBoxRequest&) override { return DialogAnswer::No; }
    FileDialogAnswer open_file_dialog(const FileDialogRequest&) override {
        return FileDialogAnswer{DialogAnswer::OK, {L"/from/presenter.png"}};
    }
};

TEST_F(DotNetDialogs, AnInstalledPresenterAnswersInsteadOfTheQueue) {
    queue_message_box_answer(DialogAnswer::Yes);
    auto previous = set_dialog_presenter(std::make_unique<RecordingPresenter>());
    const std::wstring answer =
        run(std::wstring(kSelectFiles) + L"#(queryBox \"q\", (selectFiles()).GetValue 0)");
    set_dialog_presenter(std::move(previous));
    EXPECT_EQ(answer, L"#(false, \"/from/presenter.png\")");
    EXPECT_EQ(shown_message_boxes().size(), 1u);
}

struct ModifierCase {
    std::int64_t keys;
    const wchar_t* text;
    bool is_shift;
    bool is_control;
};

TEST_F(DotNetDialogs, ModifierKeysFollowTheInputState) {
    const ModifierCase cases[] = {
        {0, L"None", false, false},
        {0x10000, L"Shift", true, false},
        {0x20000, L"Control", false, true},
        {0x30000, L"Shift, Control", false, false},
        {0x50000, L"Shift, Alt", false, false},
    };
    for (const ModifierCase& c : cases) {
        set_modifier_keys(c.keys);
        const std::wstring expected = std::wstring(L"#(\"") + c.text + L"\", " +
                                      (c.is_shift ? L"true" : L"false") + L", " +
                                      (c.is_control ? L"true" : L"false") + L")";
        EXPECT_EQ(run(L"m = (dotNetClass \"System.Windows.Forms.Control\").ModifierKeys\n"
                      L"k = dotNetClass \"System.Windows.Forms.Keys\"\n"
                      L"#(m.ToString(), m == k.Shift, m.Equals k.Control)"),
                  expected)
            << c.keys;
    }
    // A live source (the window system's keyboard) adds to the state set here.
    set_input_state_source([] { return std::int64_t{0x40000}; }, nullptr);
    set_modifier_keys(0);
    EXPECT_EQ(run(L"((dotNetClass \"Control\").ModifierKeys).ToString()"), L"\"Alt\"");
    set_modifier_keys(0x10000);
    EXPECT_EQ(run(L"((dotNetClass \"Control\").ModifierKeys).ToString()"), L"\"Shift, Alt\"");
    set_input_state_source(nullptr, nullptr);
}

TEST_F(DotNetDialogs, InterfaceColourBecomesAnOpaqueDotNetColour) {
    SetInterfaceColor(L"Window", InterfaceColor{128, 64, 255});
    EXPECT_EQ(run(L"p = colorMan.getColor #window\n"
                  L"c = (dotNetClass \"System.Drawing.Color\").FromArgb (p.x * 255) (p.y * 255) "
                  L"(p.z * 255)\n"
                  L"#(p.x == 128.0 / 255, c.A, c.R, c.G, c.B)"),
              L"#(true, 255, 128, 64, 255)");
}

// The window's script colours its list with `(c.x * 255) as integer`, which truncates: every
// channel must come back as the colour manager holds it, or the list is a shade darker than the
// widgets the palette colours from the same table.
TEST_F(DotNetDialogs, EveryChannelSurvivesTheScriptsTruncatingConversion) {
    std::wstring failures;
    for (int channel = 0; channel < 256; ++channel) {
        const auto value = static_cast<std::uint8_t>(channel);
        SetInterfaceColor(L"window", InterfaceColor{value, value, value});
        const std::wstring back = run(L"((colorMan.getColor #window).x * 255) as integer");
        if (back != std::to_wstring(channel)) {
            failures += std::to_wstring(channel) + L" -> " + back + L"; ";
        }
    }
    EXPECT_EQ(failures, L"");
}

TEST_F(DotNetDialogs, EveryColourOfTheTableIsThereByItsNameInAnyCase) {
    for (const std::wstring& name : InterfaceColorNames()) {
        const InterfaceColor held = GetInterfaceColor(name);
        std::wstring upper = name;
        for (wchar_t& c : upper) {
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        }
        EXPECT_EQ(
            run(L"p = colorMan.getColor #" + upper +
                L"\n#((p.x * 255) as integer, (p.y * 255) as integer, (p.z * 255) as integer)"),
            L"#(" + std::to_wstring(held.r) + L", " + std::to_wstring(held.g) + L", " +
                std::to_wstring(held.b) + L")")
            << narrow(name);
    }
}

}  // namespace
