// The texture-manager window's big actions in the editor, done as an artist does them, on the
// parquet scene's map (4 entries) with 1,000 more image files at hand:
// BM_AddFiles: "Add Bitmaps", the 1,000 files chosen in the real file dialog (Ctrl+A in its
//   list of the folder, then Open);
// BM_UndoAdd, BM_RedoAdd: Edit > Undo (then Redo) after that add, as Ctrl+Z and Ctrl+Y run them;
// BM_RemoveRows: every row of the window on 1,004 entries selected, then "Remove";
// BM_UndoRemove: Edit > Undo after that.
// Each is timed from the person's last input (Open in the dialog, the menu item, the click) until
// the editor is free again: the window's handlers have run and the editor has taken in the change
// (its title, menus, missing-bitmap note, and the preview's request: the clone of the map and
// its update); the preview then renders in the background (counter until_preview_ms: from the
// input to the new state's full preview on show). The state each starts from is made outside
// the timing. Run with interleaved repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "hold.h"
#include "host/app/qt/editor/OpenEditor.h"
#include "host/dotnet/DotNet.h"
#include "host/dotnet/forms/ControlObject.h"
#include "host/ui/DialogWindow.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "resources/resource.h"

namespace {

constexpr int kFiles = 1000;
using Clock = std::chrono::steady_clock;

// The scene and 1,000 small image files in a folder of their own.
struct Files {
    Files() {
        std::filesystem::copy(std::filesystem::path(KALEIDRA_EXAMPLES_DIR) / "manager",
                              Folder() / "manager", std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(KALEIDRA_EXAMPLES_DIR) / "scene",
                              Folder() / "scene", std::filesystem::copy_options::recursive);
        std::filesystem::create_directory(Folder() / "many");
        QImage image(4, 4, QImage::Format_RGB32);
        for (int i = 0; i < kFiles; ++i) {
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            const QString name = QStringLiteral("image%1.png").arg(i, 4, 10, QLatin1Char('0'));
            image.save(QString::fromStdString((Folder() / "many").string()) + u'/' + name);
        }
    }
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()); }
    QTemporaryDir dir;
};

struct Editor {
    Editor() : session(KALEIDRA_PLUGIN_2025) {
        EditorOptions options;
        options.width = 256;
        options.height = 256;
        const std::string scene = (files.Folder() / "manager" / "parquet.json").string();
        window = OpenEditorWindow(session, std::make_unique<EditorDocument>(session, scene, ""),
                                  options);
        window->show();
        QApplication::setActiveWindow(window.get());
        WaitForPreview();
        Value* key = Name::intern(L"m");
        globals->put(key,
                     new GlobalThunk(key, MAXClass::make_wrapper_for(&window->Document().Map())));
        auto* rollout = qobject_cast<DialogWindow*>(window->Rollout());
        QTest::mouseClick(qobject_cast<QAbstractButton*>(rollout->Control(IDC_MANAGE_TEXTURES)),
                          Qt::LeftButton);
        form = Control(L"m.ListView.m_form")->widget();
        list = Control(L"m.ListView.m_theListView");
    }
    ~Editor() {
        window->askToSaveChanges = [] { return QMessageBox::Discard; };
        window.reset();
    }
    static dotnet::forms::ControlObject* Control(const wchar_t* expression) {
        const dotnet::ObjectRef o = dotnet::object_behind(execute_script_text(expression));
        return dynamic_cast<dotnet::forms::ControlObject*>(o.get());
    }
    void WaitForPreview() {
        while (window->PreviewPending()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    QPushButton* Button(const QString& text) const {
        for (QPushButton* b : form->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    int Rows() const {
        return execute_script_text(L"m.ListView.m_theListView.Items.Count")->to_int();
    }
    // Back to the scene as it was opened, with nothing to undo, outside any timing.
    void Reset() {
        while (theHold.Undo()) {
        }
        theHold.ClearUndoStack();
        WaitForPreview();
    }
    // The editor takes in what the input set off: what it posted for itself runs now.
    void Settle() {
        QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
        while (events->processEvents(QEventLoop::AllEvents)) {
        }
    }

    // "Add Bitmaps": in the real file dialog, the folder of the files, every file selected
    // with Ctrl+A in its list, then Open. Timed from the click on Open.
    double AddFiles() {
        Clock::time_point opened;
        auto* poll = new QTimer(window.get());
        poll->setInterval(5);
        bool inFolder = false;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* shown = dialog != nullptr
                              ? dialog->findChild<QListView*>(QStringLiteral("listView"))
                              : nullptr;
            if (shown == nullptr) {
                return;
            }
            if (!inFolder) {
                dialog->setDirectory(
                    QString::fromStdString((this->files.Folder() / "many").string()));
                inFolder = true;
            }
            // The dialog lists a folder in the background; the person waits for it.
            if (shown->model()->rowCount(shown->rootIndex()) < kFiles) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            shown->setFocus();
            QTest::keyClick(shown, Qt::Key_A, Qt::ControlModifier);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            opened = Clock::now();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        poll->start();
        QTest::mouseClick(Button(QStringLiteral("Add Bitmaps")), Qt::LeftButton);
        Settle();
        return std::chrono::duration<double>(Clock::now() - opened).count();
    }
    // Edit > Undo or Redo, as Ctrl+Z and Ctrl+Y run them.
    double Trigger(QAction& action) {
        const Clock::time_point start = Clock::now();
        action.trigger();
        Settle();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    double Undo() { return Trigger(window->UndoAction()); }
    double Redo() { return Trigger(window->RedoAction()); }
    double RemoveAll() {
        execute_script_text(
            L"local rows = m.ListView.m_theListView.Items\n"
            L"for i = 0 to rows.Count - 1 do rows.Item[i].Selected = true");
        const Clock::time_point start = Clock::now();
        QTest::mouseClick(Button(QStringLiteral("Remove")), Qt::LeftButton);
        Settle();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    Files files;
    HostSession session;
    std::unique_ptr<EditorWindow> window;
    QWidget* form = nullptr;
    dotnet::forms::ControlObject* list = nullptr;
};

std::unique_ptr<Editor>& EditorSlot() {
    static std::unique_ptr<Editor> editor;
    return editor;
}

Editor& TheEditor() {
    if (!EditorSlot()) {
        EditorSlot() = std::make_unique<Editor>();
    }
    return *EditorSlot();
}

// Runs `prepare` untimed, then `act`, timed by the seconds it returns; checks the rows.
template <typename Prepare, typename Act>
void Measure(benchmark::State& state, Prepare prepare, Act act, int rowsAfter) {
    Editor& editor = TheEditor();
    double untilPreview = 0.0;
    for (auto _ : state) {
        editor.Reset();
        prepare(editor);
        editor.WaitForPreview();
        const double seconds = act(editor);
        state.SetIterationTime(seconds);
        if (editor.Rows() != rowsAfter) {
            state.SkipWithError("the window does not show what the map holds");
            break;
        }
        const Clock::time_point free = Clock::now();
        editor.WaitForPreview();
        untilPreview += seconds + std::chrono::duration<double>(Clock::now() - free).count();
    }
    // From the input to the new state's full preview on show (rendered in the background).
    state.counters["until_preview_ms"] =
        benchmark::Counter(untilPreview * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_AddFiles(benchmark::State& state) {
    Measure(
        state, [](Editor&) {}, [](Editor& e) { return e.AddFiles(); }, 4 + kFiles);
}
BENCHMARK(BM_AddFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_UndoAdd(benchmark::State& state) {
    Measure(
        state, [](Editor& e) { e.AddFiles(); }, [](Editor& e) { return e.Undo(); }, 4);
}
BENCHMARK(BM_UndoAdd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_RedoAdd(benchmark::State& state) {
    Measure(
        state,
        [](Editor& e) {
            e.AddFiles();
            e.Undo();
        },
        [](Editor& e) { return e.Redo(); }, 4 + kFiles);
}
BENCHMARK(BM_RedoAdd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_RemoveRows(benchmark::State& state) {
    Measure(
        state, [](Editor& e) { e.AddFiles(); }, [](Editor& e) { return e.RemoveAll(); }, 0);
}
BENCHMARK(BM_RemoveRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_UndoRemove(benchmark::State& state) {
    Measure(
        state,
        [](Editor& e) {
            e.AddFiles();
            e.RemoveAll();
        },
        [](Editor& e) { return e.Undo(); }, 4 + kFiles);
}
BENCHMARK(BM_UndoRemove)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EditorSlot().reset();
    return 0;
}
