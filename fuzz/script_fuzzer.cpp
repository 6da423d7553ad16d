// Fuzzes scripts the way `kaleidra script` runs them: the full script library (files, INI,
// streams, the .NET bridge with Windows Forms on Qt's offscreen platform), the plug-in's classes
// loaded from the built plug-in files, and a scene whose maps scripts can reach.
//
// One input is one script: bytes that are UTF-8 run as a script file does (a byte-order mark at
// the start skipped); other bytes are taken one character each, so that the lexer sees every
// character too. A script error is a normal outcome; a crash, a sanitizer report, a leak or a
// C++ exception past the interpreter is a finding.
//
// Every input starts from the same state: a freshly loaded scene, an empty working folder, the
// random generator seeded, the globals an earlier input defined removed (built-in ones get their
// values back) and what it left unreachable collected. A step budget bounds the interpreter's
// own work deterministically; the script clock, as `--timeout` sets it, stops the native calls
// that run long, so only an input that outlasts both (libFuzzer's -timeout) is a hang.
//
// The script library has no folder it could be confined to, so the harness confines the whole
// process (see WriteConfinement.h): its working folder is a scratch folder emptied after every
// input, and the kernel refuses every write outside that folder and libFuzzer's own output
// folders, whatever path, `..` or working-folder change an input comes up with.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/WriteConfinement.h"
#include "host/classes/ClassDirectory.h"
#include "host/classes/PluginFolder.h"
#include "host/classes/images/ImageCache.h"
#include "host/classes/scene/HostClasses.h"
#include "host/classes/scene/SceneFile.h"
#include "host/dotnet/FormsProvider.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/scripting/SceneScriptRun.h"
#include "host/text/Utf8.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

constexpr std::uint64_t kStepBudget = 20000;
// Far above what the step budget allows the interpreter, far below libFuzzer's -timeout.
constexpr double kScriptSeconds = 2.0;

// Discards what scripts print.
class NullStream : public CharStream {
public:
    void puts(const MCHAR*) override {}
    using CharStream::puts;
};

// What the command's headless forms provider does, without the application's windows: Qt on
// the offscreen platform, started the first time a script names a control.
void StartOffscreenForms() {
    static QApplication* const qt = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "script_fuzzer";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)qt;
    dotnet::forms::install_forms_types();
}

// The plug-ins, the host's classes and the scratch folder, made once per process.
struct FuzzHost {
    FuzzHost()
        : scratch("kaleidra-script-fuzz-"), plugins(PluginLoader(2025), KALEIDRA_PLUGIN_2025) {
        RegisterHostClasses(directory);
        plugins.RegisterClasses(directory);
        ImageCache::Global().AddSearchFolder(
            std::filesystem::path(KALEIDRA_FUZZ_SCENE).parent_path().string());
        dotnet::set_forms_provider(&StartOffscreenForms);
    }

    ScratchFolder scratch;
    PluginFolder plugins;
    ClassDirectory directory;
};

FuzzHost* host = nullptr;
const ScriptGlobalsSnapshot* builtins = nullptr;

// `hostile`: the inputs are the fuzzer's own, which must never run unconfined. A replay of the
// seeds and of inputs that once failed runs known scripts; where the kernel cannot confine it,
// they run in the scratch folder as the suite's own scripts run, and the replay says so.
void StartHost(const std::vector<std::filesystem::path>& writable, bool hostile) {
    host = new FuzzHost();
    std::vector<std::filesystem::path> folders = writable;
    folders.push_back(host->scratch.Path());
    if (hostile || KernelCanConfineWrites()) {
        ConfineWritesBeneath(folders);
    } else {
        std::fprintf(stderr,
                     "script replay: this kernel cannot confine writes (Landlock); "
                     "replaying the known inputs unconfined in a scratch folder\n");
    }
    init_MAXScript();
    builtins = new ScriptGlobalsSnapshot();
}

// The exit code scripts/fuzz reads as "skipped here" (the automake convention for a test
// that cannot run on this machine).
constexpr int kCannotConfineExitCode = 77;

// The script's text as UTF-8: bytes that are not are taken one character each.
std::string ScriptText(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(data, data + size);
    std::size_t invalid = kUtf8AllValid;
    FromUtf8(bytes, &invalid);
    return invalid == kUtf8AllValid ? bytes : ToUtf8(std::wstring(data, data + size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::vector<std::string> arguments(*argv + 1, *argv + *argc);
    if (!KernelCanConfineWrites()) {
        // Not a finding and not a pass: scripts/fuzz reports the target as skipped.
        std::fprintf(stderr,
                     "script_fuzzer: this kernel cannot confine the fuzzer's writes "
                     "(Landlock), so it does not run hostile scripts here\n");
        std::exit(kCannotConfineExitCode);
    }
    try {
        StartHost(FuzzerOutputFolders(arguments, std::filesystem::current_path()), true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "script_fuzzer: %s\n", e.what());
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (host == nullptr) {
        StartHost({}, false);  // a replay: nothing of its own to write
    }
    static NullStream sink;
    host->scratch.Reset();
    {
        std::unique_ptr<Scene> scene = LoadScene(KALEIDRA_FUZZ_SCENE, host->directory);
        execute_script_text(L"seed 1", L"fuzz setup");
        SceneScript script;
        script.text = ScriptText(data, size);
        script.sourceName = L"fuzz.ms";
        script.timeoutSeconds = kScriptSeconds;
        set_script_step_limit(kStepBudget);
        const std::optional<std::wstring> error =
            RunSceneScript(*scene, host->directory, script, sink);
        // For whoever writes seeds: how far each one gets.
        if (error && std::getenv("KALEIDRA_FUZZ_SHOW_ERRORS") != nullptr) {
            std::fprintf(stderr, "%s\n", ToUtf8(*error).c_str());
        }
        set_script_step_limit(0);
        MAXScript_signals = 0;

        // Nothing of the script may point into the scene when it goes.
        builtins->restore();
        Collectable::gc();
    }
    host->scratch.Reset();
    return 0;
}
