// The texture-manager window on a map with many bitmap entries, in one run, outside the editor:
// BM_OpenWindow/N: "Manage Textures" on a map of N entries, until the window is shown with its N
// rows (closing it again is not timed);
// BM_AddFilesInOneAction/N: Add Bitmaps clicked on an empty map's window, N image files chosen
// in its file dialog, until the window lists them all (the rows follow once, when the add is
// done).
// BM_RemoveRowsInOneAction/N: every row of a window on N entries selected and Remove clicked,
// until the window lists none.
// BM_RefillAfterAdd/N: one bitmap appended to the map by a script while its window is open, until
// the list shows N + 1 rows again (the rows follow the map: each is compared, one is added;
// removing the entry again is not timed). BM_OpenWindow and BM_RefillAfterAdd report the time
// per row, flat when the ratios printed at the end, 1,000 rows against 100, are near 1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "host/classes/PluginLoader.h"
#include "host/classes/images/ImageFileModule.h"
#include "host/dotnet/Dialogs.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/scripting/HostScriptClasses.h"
#include "iparamm2.h"
#include "map/MultiMapParamIDs.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "resources/resource.h"
#include "standin/ScriptRuntime.h"
#include "winuser.h"

namespace {

struct WindowHost {
    WindowHost() : plugin(PluginLoader(2025).Load(KALEIDRA_PLUGIN_2025)) {
        init_MAXScript();
        install_host_script_classes();
        dotnet::forms::install_forms_types();
        // As the editor does while its window opens.
        const ImageFilesPreload imageFiles;
    }
    std::unique_ptr<LoadedPlugin> plugin;
};

WindowHost& Host() {
    static WindowHost host;
    return host;
}

// A map of the plug-in with `rows` bitmap entries, bound to the script global `m`.
Texmap* MapWithRows(int rows) {
    auto* map = static_cast<Texmap*>(Host().plugin->Classes().at(0)->Create(FALSE));
    Value* key = Name::intern(L"m");
    globals->put(key, new GlobalThunk(key, MAXClass::make_wrapper_for(map)));
    execute_script_text(L"for i = 1 to " + std::to_wstring(rows) +
                        L" do append m.submaps (BitmapTex filename:(\"textures/plank\" + i as "
                        L"string + \".png\"))");
    return map;
}

// "Manage Textures" through the procedure the map installs on its block description.
void PressManageTextures(Texmap* map) {
    IMtlParams editor;
    ParamDlg* dlg = map->CreateParamDlg(nullptr, &editor);
    if (dlg != nullptr) {
        dlg->DeleteThis();
    }
    auto* desc = static_cast<ClassDesc2*>(Host().plugin->Classes().at(0));
    ParamMap2UserDlgProc* proc = desc->GetParamBlockDescByID(0)->GetUserDlgProc(0);
    proc->DlgProc(0, nullptr, nullptr, WM_COMMAND, MAKEWPARAM(IDC_MANAGE_TEXTURES, BN_CLICKED), 0);
}

int ShownRows() {
    Value* count = execute_script_text(L"m.ListView.m_theListView.Items.Count");
    return count->to_int();
}

void CountRows(benchmark::State& state, int rows) {
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OpenWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Texmap* map = MapWithRows(rows);
    for (auto _ : state) {
        PressManageTextures(map);
        state.PauseTiming();
        if (ShownRows() != rows) {
            state.SkipWithError("the window does not show every row");
            break;
        }
        execute_script_text(L"m.ListView.m_form.Close()");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    CountRows(state, rows);
    map->DeleteThis();
}
BENCHMARK(BM_OpenWindow)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefillAfterAdd(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Texmap* map = MapWithRows(rows);
    PressManageTextures(map);
    IParamBlock2* block = map->GetParamBlock(0);
    for (auto _ : state) {
        execute_script_text(L"append m.submaps (BitmapTex filename:\"textures/added.png\")");
        state.PauseTiming();
        if (ShownRows() != rows + 1) {
            state.SkipWithError("the window was not refilled");
            break;
        }
        block->Delete(pb_submaps, rows, 1);
        state.ResumeTiming();
    }
    CountRows(state, rows + 1);
    map->DeleteThis();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_RefillAfterAdd)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// N small image files in a folder of their own, made once per run.
std::vector<std::wstring> ImageFiles(int count) {
    static QTemporaryDir folder;
    static std::vector<std::wstring> files;
    QImage image(4, 4, QImage::Format_RGB32);
    for (int i = static_cast<int>(files.size()); i < count; ++i) {
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
        const QString path = folder.filePath(QStringLiteral("image%1.png").arg(i));
        image.save(path);
        files.push_back(path.toStdWString());
    }
    return {files.begin(), files.begin() + count};
}

// A script function that finds a window's button by its caption.
constexpr const wchar_t* kFindButton =
    L"fn kaleidraFindButton c caption = (\n"
    L"  local found = undefined\n"
    L"  for x in c.Controls while found == undefined do\n"
    L"    found = if x.Text == caption then x else kaleidraFindButton x caption\n"
    L"  found)";

void BM_AddFilesInOneAction(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<std::wstring> files = ImageFiles(count);
    Texmap* map = MapWithRows(0);
    PressManageTextures(map);
    execute_script_text(kFindButton);
    IParamBlock2* block = map->GetParamBlock(0);
    for (auto _ : state) {
        state.PauseTiming();
        dotnet::reset_scripted_dialogs();
        dotnet::queue_file_dialog_answer({dotnet::DialogAnswer::OK, files});
        state.ResumeTiming();
        execute_script_text(
            L"(kaleidraFindButton m.ListView.m_form \"Add Bitmaps\").PerformClick()");
        state.PauseTiming();
        if (ShownRows() != count) {
            state.SkipWithError("the window does not list every file added");
            break;
        }
        block->Delete(pb_submaps, 0, count);
        state.ResumeTiming();
    }
    map->DeleteThis();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_AddFilesInOneAction)
    ->Arg(1000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RemoveRowsInOneAction(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Texmap* map = MapWithRows(count);
        PressManageTextures(map);
        execute_script_text(kFindButton);
        execute_script_text(
            L"local rows = m.ListView.m_theListView.Items\n"
            L"for i = 0 to rows.Count - 1 do rows.Item[i].Selected = true");
        state.ResumeTiming();
        execute_script_text(L"(kaleidraFindButton m.ListView.m_form \"Remove\").PerformClick()");
        state.PauseTiming();
        const bool emptied = ShownRows() == 0;
        execute_script_text(L"m.ListView.m_form.Close()");
        map->DeleteThis();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        if (!emptied) {
            state.SkipWithError("the window still lists rows");
            break;
        }
    }
}
BENCHMARK(BM_RemoveRowsInOneAction)
    ->Arg(1000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunWithRatios(
        argc, argv,
        {{"opening, time per row, 1,000 vs 100 rows", "BM_OpenWindow/1000/real_time",
          "BM_OpenWindow/100/real_time", 0.1},
         {"refilling after an add, time per row, 1,000 vs 100 rows",
          "BM_RefillAfterAdd/1000/real_time", "BM_RefillAfterAdd/100/real_time", 0.1}});
}
