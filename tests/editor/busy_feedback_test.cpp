// The editor shows a person that it is busy: an action that keeps the interface thread from the
// event loop for 0.3 s brings the busy cursor, one of a second or more a progress note in the
// status bar (with what a script reports through progressStart and progressUpdate), and both go
// as soon as the thread is back in the event loop.
#include <QGuiApplication>
#include <QTimer>

#include "host/app/qt/editor/BusyFeedback.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"
#include "tests/editor/editor_fixture.h"

namespace {

struct LongAction {
    const char* name;
    const wchar_t* script;
    const char* note;  // what the note says, as it starts
};

TEST_F(EditorTest, ALongActionShowsTheBusyCursorThenItsProgress) {
    // Each action keeps the thread busy for two seconds, as a handler of a window's event would.
    const LongAction actions[] = {
        {"a script that reports its progress",
         L"progressStart \"Sorting planks\"\n"
         L"local t0 = timeStamp()\n"
         L"while timeStamp() - t0 < 2000 do progressUpdate (100.0 * (timeStamp() - t0) / 2000)\n"
         L"progressEnd()",
         "Sorting planks"},
        {"a script that reports nothing",
         L"local t0 = timeStamp()\nwhile timeStamp() - t0 < 2000 do ()", "Working…"},
    };
    BusyFeedback& busy = window->Busy();
    auto* note = window->findChild<QWidget*>(QStringLiteral("busyNote"));
    ASSERT_NE(note, nullptr);
    for (const LongAction& action : actions) {
        SCOPED_TRACE(action.name);
        const int cursors = busy.CursorsShown();
        const int notes = busy.ProgressShown();
        bool done = false;
        QTimer::singleShot(0, window.get(), [&] {
            execute_script_text(action.script);
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        EXPECT_EQ(busy.CursorsShown(), cursors + 1);
        EXPECT_EQ(busy.ProgressShown(), notes + 1);
        EXPECT_TRUE(busy.ProgressText().startsWith(QString::fromUtf8(action.note)))
            << busy.ProgressText().toStdString();
        QTest::qWait(20);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "back in the event loop";
        EXPECT_FALSE(note->isVisible());
    }
}

}  // namespace
