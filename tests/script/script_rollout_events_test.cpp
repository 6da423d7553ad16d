// Rollout events raised from outside the script, as the host raises them on user input, and
// the display that shows open dialogs: what it is told, and that an open dialog's rollout stays
// alive while its window shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/ScriptRollouts.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

// The value of a script expression; the globals the script set keep what it returns alive.
Value* eval(const std::wstring& text) {
    init_MAXScript();
    ScopedSaveCurrentFrames saved;
    return execute_script_text(text, L"test.ms");
}

std::string printed(Value* v) {
    StringStream s;
    v->sprin1(&s);
    return narrow(s.text());
}

const wchar_t* const kPicker =
    LR"(
global picked = #()
rollout picker "Picker"
(
    listbox lst items:#("oak", "ash")
    spinner amount range:[0, 10, 2]
    button b "Go"
    on lst selected i do append picked ("row " + i as string + " " + lst.items[i])
    on amount changed val spinning do append picked #(val, spinning)
    on picker open do append picked "open"
)
picker)";

TEST(RolloutEvents, RunTheHandlerWithTheArgumentsItDeclares) {
    Value* ro = eval(kPicker);
    ASSERT_TRUE(is_rollout(ro));
    ASSERT_NE(fire_rollout_event(ro, L"LST", L"Selected", {Integer::intern(2), &true_value}),
              nullptr);
    fire_rollout_event(ro, L"amount", L"changed", {Float::intern(4.5f)});
    fire_rollout_event(ro, nullptr, L"open");
    EXPECT_EQ(printed(eval(L"picked")), R"(#("row 2 ash", #(4.5, undefined), "open"))");
}

TEST(RolloutEvents, AnEventWithoutHandlerRunsNothing) {
    Value* ro = eval(kPicker);
    EXPECT_EQ(fire_rollout_event(ro, L"b", L"pressed"), nullptr);
    EXPECT_EQ(fire_rollout_event(ro, L"nosuch", L"pressed"), nullptr);
    EXPECT_EQ(fire_rollout_event(ro, nullptr, L"close"), nullptr);
    EXPECT_EQ(printed(eval(L"picked")), "#()");
}

// What a display was told, in order.
class RecordingDisplay : public RolloutDisplay {
public:
    std::vector<std::string> calls;
    Value* last_opened = nullptr;
    void DialogOpened(Value* rollout) override {
        last_opened = rollout;
        calls.push_back("opened " + narrow(rollout_title(rollout)));
    }
    void DialogClosed(Value* rollout) override {
        calls.push_back("closed " + narrow(rollout_title(rollout)));
    }
    void PropertyChanged(Value* rollout, Value* control) override {
        (void)rollout;
        calls.push_back(control ? "changed " + printed(control) : "changed rollout");
    }
};

class RolloutDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { before = set_rollout_display(&display); }
    void TearDown() override { set_rollout_display(before); }
    RecordingDisplay display;
    RolloutDisplay* before = nullptr;
};

TEST_F(RolloutDisplayTest, HearsDialogsOpenChangeAndClose) {
    Value* ro = eval(
        LR"(
rollout shown "Shown"
(
    label lbl "Idle"
    group "Box" (button b "Go" width:60)
    on b pressed do lbl.text = "Busy"
)
shown.lbl.text = "Not shown yet"
createDialog shown 220 90 pos:[40, 30]
shown)");
    ASSERT_EQ(display.calls, std::vector<std::string>{"opened Shown"});
    fire_rollout_event(ro, L"b", L"pressed");
    eval(L"SetDialogPos shown [5, 6]");
    const RolloutDialogRect rect = rollout_dialog_rect(ro);
    EXPECT_EQ(rect.x, 5);
    EXPECT_EQ(rect.y, 6);
    EXPECT_EQ(rect.width, 220);
    EXPECT_EQ(rect.height, 90);
    const std::vector<RolloutControlView> views = rollout_control_views(ro);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(narrow(views[0].caption), "Busy");
    EXPECT_EQ(narrow(views[1].type), "group");
    EXPECT_EQ(views[1].control, nullptr);
    EXPECT_EQ(narrow(views[2].type), "button");
    EXPECT_EQ(views[2].x, (220 - 60) / 2);
    close_rollout_dialog(ro);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"opened Shown", "changed LabelControl:lbl",
                                                       "changed rollout", "closed Shown"}));
    EXPECT_EQ(printed(eval(L"shown.open")), "false");
}

TEST_F(RolloutDisplayTest, AnOpenDialogOutlivesItsVariable) {
    eval(
        LR"(
rollout kept "Kept" (button b "Go"; on b pressed do print "pressed")
createDialog kept
kept = undefined
ok)");
    ASSERT_NE(display.last_opened, nullptr);
    eval(L"gc()");
    const std::size_t open = live_value_count();
    // The window still shows the rollout: its title and handlers are all there.
    EXPECT_EQ(narrow(rollout_title(display.last_opened)), "Kept");
    EXPECT_EQ(rollout_control_views(display.last_opened).size(), 1u);
    close_rollout_dialog(display.last_opened);
    eval(L"gc()");
    EXPECT_LT(live_value_count(), open);
}

}  // namespace
