// Both timers scripts use, on the event loop of the user-interface thread: a started timer
// raises its event each interval until stopped; System.Timers.Timer without AutoReset raises
// it once; intervals that are not above zero are refused as .NET refuses them.
#include <gtest/gtest.h>

#include <QTest>

#include "host/dotnet/forms/FormsTypes.h"
#include "tests/support/script_test_support.h"
#include "tests/support/utf8_text.h"

namespace {

int ticks() {
    return std::stoi(run_without_error(L"ticks"));
}

TEST(Timers, AStartedTimerTicksUntilStopped) {
    dotnet::forms::install_forms_types();
    struct Case {
        const wchar_t* make;
        const wchar_t* event;
    };
    const Case cases[] = {
        {L"t = dotNetObject \"System.Windows.Forms.Timer\"; t.Interval = 5", L"Tick"},
        {L"t = dotNetObject \"System.Timers.Timer\" 5", L"Elapsed"},
    };
    for (const Case& c : cases) {
        run_without_error(std::wstring(L"global ticks = 0; global t; ") + c.make +
                          L"\nfn onTick s e = (ticks += 1; if ticks == 3 do s.Stop())\n"
                          L"dotNet.addEventHandler t \"" +
                          c.event + L"\" onTick");
        EXPECT_EQ(run_without_error(L"t.Enabled"), L"false");
        run_without_error(L"t.Start()");
        EXPECT_EQ(run_without_error(L"t.Enabled"), L"true");
        QTRY_COMPARE_WITH_TIMEOUT(ticks(), 3, 10000);
        // Stopped by its handler: no tick comes after.
        EXPECT_EQ(run_without_error(L"t.Enabled"), L"false");
        QTest::qWait(50);
        EXPECT_EQ(ticks(), 3) << narrow(c.event);
        run_without_error(L"t.Dispose(); t = undefined");
    }
}

TEST(Timers, WithoutAutoResetATimersTimerElapsesOnceWithItsSignalTime) {
    dotnet::forms::install_forms_types();
    run_without_error(
        L"global ticks = 0; global when = undefined\n"
        L"global t = dotNetObject \"System.Timers.Timer\"; t.Interval = 5.0; t.AutoReset = false\n"
        L"fn onElapsed e = (ticks += 1; when = e.SignalTime.Year)\n"
        L"dotNet.addEventHandler t \"Elapsed\" onElapsed; t.Enabled = true");
    QTRY_COMPARE_WITH_TIMEOUT(ticks(), 1, 10000);
    QTest::qWait(50);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(run_without_error(L"#(t.Enabled, when > 2000)"), L"#(false, true)");
    run_without_error(L"t = undefined");
}

TEST(Timers, IntervalsNotAboveZeroAreRefused) {
    dotnet::forms::install_forms_types();
    struct Case {
        const wchar_t* script;
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"(dotNetObject \"System.Windows.Forms.Timer\").Interval = 0",
         L"Interval value '0' is not a valid value for Interval."},
        {L"(dotNetObject \"System.Timers.Timer\").Interval = -1.5",
         L"Invalid value '-1.5' for parameter 'interval'."},
        {L"dotNetObject \"System.Timers.Timer\" 0", L"Invalid value '0' for parameter 'interval'."},
    };
    for (const Case& c : cases) {
        const std::wstring error = run_script(c.script).error;
        EXPECT_NE(error.find(c.error), std::wstring::npos) << narrow(error);
    }
    EXPECT_EQ(run_without_error(L"(dotNetObject \"System.Windows.Forms.Timer\").Interval"), L"100");
}

}  // namespace
