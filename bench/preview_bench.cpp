// The editor's preview responsiveness on the demo floor (at 512×512 unless said otherwise), in
// the real window on Qt's offscreen platform:
// BM_PreviewAfterEdit: a click on the seed spinner's up arrow until the preview of the new seed
//   is on show (the edit, the clone, its update, the background render, the delivery).
// BM_PreviewAfterFrameChange: the same for a move of the frame slider.
// BM_PlainRender: one render of the same map and image without the editor.
// BM_PlainRenderOnAnotherThread: the same, started from a thread of its own as the preview's
//   renders are; tells the editor's own cost from what a render off the main thread costs.
// BM_FirstPictureAfterEdit: the same click, until the first picture of the new seed is on show
//   (the render's quick draft).
// BM_LongestWaitDuringDrag/SIDE/MS: the seed spinner dragged for 2 s in a preview of SIDE×SIDE,
//   a mouse move every MS ms (30 as a hand makes them, 10 for a quick hand); the time is the
//   longest stretch without a new picture on show (a draft or a full one), the mean over the
//   iterations; counters worst_ms the longest of all iterations, pictures how many were shown
//   per drag, ui_lag_ms the longest a move came late because the interface thread was busy (or
//   had no core), ui_share the interface thread's CPU time over the drag's.
// Counter ui_ms: the longest the interface thread computed at once during an iteration (the
// click's own handling, or one pass of the event loop: the clone, its update, the delivery),
// in thread CPU time; a person notices above about 50 ms.
// Counter vs_plain: the preview benchmarks also render the same image plainly right after each
// preview (outside the timing) and report the ratio of the two sums: measured side by side, it
// holds when the machine's load drifts during the run, which the ratios between separate
// benchmarks printed at the end do not.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

#include "bench/RatioReporter.h"
#include "hold.h"
#include "host/app/qt/editor/FrameBar.h"
#include "host/app/qt/editor/OpenEditor.h"
#include "host/app/qt/editor/PreviewRenderer.h"
#include "host/app/render/RenderScope.h"
#include "host/app/session/SceneMaps.h"
#include "host/ui/DialogWindow.h"
#include "resources/resource.h"

namespace {

constexpr int kSide = 512;

// CPU time of the calling thread, in ms.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Editor {
    Editor() : session(KALEIDRA_PLUGIN_2025) { Open(kSide); }
    ~Editor() { Close(); }

    // A window on the demo floor with a preview of side × side pixels, the one before closed.
    void Open(int previewSide) {
        Close();
        EditorOptions options;
        options.width = previewSide;
        options.height = previewSide;
        window =
            OpenEditorWindow(session, std::make_unique<EditorDocument>(session, "", ""), options);
        window->show();
        side = previewSide;
        WaitForPreview();  // the first preview loads the demo's textures
    }
    void Close() {
        if (window) {
            window->askToSaveChanges = [] { return QMessageBox::Discard; };
            window.reset();
        }
    }

    // Handles events until the newest preview is on show; the most CPU time of a single pass,
    // in ms (waiting for an event costs none).
    double WaitForPreview() {
        double longest = 0.0;
        while (window->PreviewPending()) {
            const double before = ThreadMilliseconds();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longest = std::max(longest, ThreadMilliseconds() - before);
        }
        return longest;
    }

    HostSession session;
    std::unique_ptr<EditorWindow> window;
    int side = 0;
};

// Made on first use; main ends it while Qt still runs.
std::unique_ptr<Editor>& EditorSlot() {
    static std::unique_ptr<Editor> editor;
    return editor;
}

// A plain render of the image the window's preview shows now: a copy of its map, updated and
// rendered on this thread with the preview's settings; its time in ms.
double PlainRenderMilliseconds(EditorWindow& window) {
    const RenderSettings settings = window.PreviewSettings();
    theHold.Suspend();
    RemapDir& remap = NewRemapDir();
    auto* map = static_cast<Texmap*>(remap.CloneRef(&window.Document().Map()));
    remap.DeleteThis();
    double milliseconds = 0.0;
    {
        RenderScope scope(*map, ReachableMaps({map}), settings.time);
        const auto start = std::chrono::steady_clock::now();
        FloatImage image = RenderMap(scope, settings);
        benchmark::DoNotOptimize(image.rgba.data());
        milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    map->DeleteThis();
    theHold.Resume();
    return milliseconds;
}

// The editor with a preview of side × side pixels.
Editor& TheEditor(int side = kSide) {
    if (!EditorSlot()) {
        EditorSlot() = std::make_unique<Editor>();
    }
    if (EditorSlot()->side != side) {
        EditorSlot()->Open(side);
    }
    return *EditorSlot();
}

// Times `change` to the new preview on show, against a plain render of the same image after
// each turn: counters ui_ms (the longest the interface thread was busy at once) and vs_plain.
template <typename Change>
void MeasurePreviewAfter(benchmark::State& state, Editor& editor, Change change) {
    double longest = 0.0;
    double previewMs = 0.0, plainMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double before = ThreadMilliseconds();
        change();
        longest = std::max(longest, ThreadMilliseconds() - before);
        longest = std::max(longest, editor.WaitForPreview());
        previewMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.PauseTiming();
        plainMs += PlainRenderMilliseconds(*editor.window);
        state.ResumeTiming();
    }
    state.counters["ui_ms"] = longest;
    state.counters["vs_plain"] = previewMs / plainMs;
}

void BM_PreviewAfterEdit(benchmark::State& state) {
    Editor& editor = TheEditor();
    auto* dialog = qobject_cast<DialogWindow*>(editor.window->Rollout());
    QWidget* spinner = dialog->Control(IDC_SEED_SPIN);
    const int generations = editor.window->Preview().LatestGeneration();
    MeasurePreviewAfter(state, editor, [spinner] {
        QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, 1));
    });
    state.counters["renders"] =
        benchmark::Counter(editor.window->Preview().LatestGeneration() - generations,
                           benchmark::Counter::kAvgIterations);
    theHold.ClearUndoStack();
}
BENCHMARK(BM_PreviewAfterEdit)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PreviewAfterFrameChange(benchmark::State& state) {
    Editor& editor = TheEditor();
    QSlider* slider = editor.window->Frames().Slider();
    MeasurePreviewAfter(state, editor,
                        [slider] { slider->setValue(slider->value() == 0 ? 1 : 0); });
}
BENCHMARK(BM_PreviewAfterFrameChange)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The number of pictures the window's preview has put on show so far: drafts and full ones.
int PicturesShown(EditorWindow& window) {
    return window.Preview().ShownDrafts() + window.Preview().ShownGeneration();
}

void BM_FirstPictureAfterEdit(benchmark::State& state) {
    Editor& editor = TheEditor();
    auto* dialog = qobject_cast<DialogWindow*>(editor.window->Rollout());
    QWidget* spinner = dialog->Control(IDC_SEED_SPIN);
    for (auto _ : state) {
        const int before = PicturesShown(*editor.window);
        QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, 1));
        while (PicturesShown(*editor.window) == before) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.PauseTiming();
        editor.WaitForPreview();
        state.ResumeTiming();
    }
    theHold.ClearUndoStack();
}
BENCHMARK(BM_FirstPictureAfterEdit)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The moves come from a timer and the window's event loop waits for events between them, as
// it does in the kaleidra command: a loop that polled instead would take a core from the
// renders.
void BM_LongestWaitDuringDrag(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Editor& editor = TheEditor(static_cast<int>(state.range(0)));
    const std::chrono::milliseconds interval(state.range(1));
    auto* dialog = qobject_cast<DialogWindow*>(editor.window->Rollout());
    QWidget* spinner = dialog->Control(IDC_SEED_SPIN);
    const QPoint start(spinner->width() / 2, spinner->height() / 2);
    PreviewRenderer& preview = editor.window->Preview();
    int pictures = 0;
    double worst = 0.0;
    double lag = 0.0;
    double uiMilliseconds = 0.0, dragMilliseconds = 0.0;
    for (auto _ : state) {
        QTest::mousePress(spinner, Qt::LeftButton, {}, start);
        const auto begin = Clock::now();
        auto lastPicture = begin;
        double longest = 0.0;
        auto onPicture = [&] {
            const auto now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - lastPicture).count());
            lastPicture = now;
            ++pictures;
        };
        const auto drafted =
            QObject::connect(&preview, &PreviewRenderer::previewDrafted, onPicture);
        const auto shown = QObject::connect(&preview, &PreviewRenderer::previewShown, onPicture);
        int dy = -1;
        auto lastMove = begin;
        QTimer moves;
        moves.setTimerType(Qt::PreciseTimer);
        QObject::connect(&moves, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            lag = std::max(
                lag, std::chrono::duration<double, std::milli>(now - lastMove - interval).count());
            lastMove = now;
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy)),
                             spinner->mapToGlobal(QPointF(start + QPoint(0, dy))), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(spinner, &move);
            dy = dy == -1 ? -3 : -1;  // up and down: the seed keeps changing
        });
        QEventLoop drag;
        QTimer::singleShot(2000, Qt::PreciseTimer, &drag, &QEventLoop::quit);
        const double cpuBefore = ThreadMilliseconds();
        moves.start(interval);
        drag.exec();
        moves.stop();
        uiMilliseconds += ThreadMilliseconds() - cpuBefore;
        dragMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        QObject::disconnect(drafted);
        QObject::disconnect(shown);
        longest =
            std::max(longest, std::chrono::duration<double>(Clock::now() - lastPicture).count());
        QTest::mouseRelease(spinner, Qt::LeftButton, {}, start);
        state.SetIterationTime(longest);
        worst = std::max(worst, longest * 1e3);
        editor.WaitForPreview();
    }
    state.counters["pictures"] = benchmark::Counter(pictures, benchmark::Counter::kAvgIterations);
    state.counters["worst_ms"] = worst;
    state.counters["ui_lag_ms"] = lag;
    state.counters["ui_share"] = uiMilliseconds / dragMilliseconds;
    theHold.ClearUndoStack();
}
BENCHMARK(BM_LongestWaitDuringDrag)
    ->ArgNames({"side", "ms"})
    ->ArgsProduct({{256, 512, 1024, 2048}, {10, 30}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A copy of the window's map, so that its update changes nothing the window watches. Made with
// undo recording suspended.
Texmap* CopyOfWindowMap(Editor& editor) {
    RemapDir& remap = NewRemapDir();
    auto* map = static_cast<Texmap*>(remap.CloneRef(&editor.window->Document().Map()));
    remap.DeleteThis();
    return map;
}

void BM_PlainRender(benchmark::State& state) {
    Editor& editor = TheEditor();
    const RenderSettings settings = editor.window->PreviewSettings();
    theHold.Suspend();
    Texmap* map = CopyOfWindowMap(editor);
    {
        RenderScope scope(*map, ReachableMaps({map}), settings.time);
        for (auto _ : state) {
            FloatImage image = RenderMap(scope, settings);
            benchmark::DoNotOptimize(image.rgba.data());
        }
    }
    map->DeleteThis();
    theHold.Resume();
}
BENCHMARK(BM_PlainRender)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainRenderOnAnotherThread(benchmark::State& state) {
    Editor& editor = TheEditor();
    const RenderSettings settings = editor.window->PreviewSettings();
    theHold.Suspend();
    Texmap* map = CopyOfWindowMap(editor);
    {
        RenderScope scope(*map, ReachableMaps({map}), settings.time);
        scope.Update(settings.time);
        for (auto _ : state) {
            std::thread render([&] {
                FloatImage image = RenderUpdatedMap(scope, settings);
                benchmark::DoNotOptimize(image.rgba.data());
            });
            render.join();
        }
    }
    map->DeleteThis();
    theHold.Resume();
}
BENCHMARK(BM_PlainRenderOnAnotherThread)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Qt's offscreen platform warns on every drag step that it keeps no size hints; the table
// would drown in it.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints"))) {
        return;
    }
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietOffscreenWarnings);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const int code = RunWithRatios(
        argc, argv,
        {{"preview after an edit / plain render", "BM_PreviewAfterEdit/iterations:5/real_time",
          "BM_PlainRender/real_time"},
         {"preview after a frame change / plain render",
          "BM_PreviewAfterFrameChange/iterations:5/real_time", "BM_PlainRender/real_time"},
         {"first picture after an edit / plain render (at most 0.125)",
          "BM_FirstPictureAfterEdit/iterations:5/real_time", "BM_PlainRender/real_time"},
         {"longest wait for a picture during a drag at 512² / plain render",
          "BM_LongestWaitDuringDrag/side:512/ms:30/iterations:3/manual_time",
          "BM_PlainRender/real_time"},
         {"longest wait for a picture during a quick drag, 2048² / 256²",
          "BM_LongestWaitDuringDrag/side:2048/ms:10/iterations:3/manual_time",
          "BM_LongestWaitDuringDrag/side:256/ms:10/iterations:3/manual_time"},
         {"plain render on another thread / plain render",
          "BM_PlainRenderOnAnotherThread/real_time", "BM_PlainRender/real_time"}});
    EditorSlot().reset();
    return code;
}
