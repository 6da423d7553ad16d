// kaleidra script: runs a script against a loaded scene, the way the host's scripts reach it,
// and with -o saves the edited scene (atomically; nothing is written when the script fails).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/app/session/HostSession.h"
#include "host/classes/scene/SceneFile.h"
#include "host/scripting/SceneScripting.h"
#include "host/text/Utf8.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"
#include "tools/kaleidra/Commands.h"

namespace {

struct ScriptOptions {
    std::string scenePath;
    std::string scriptPath;
    std::string text;  // -e
    std::string outPath;
    double timeoutSeconds = 0.0;
};

// What scripts print goes to standard output.
class StdoutStream : public CharStream {
public:
    void puts(const MCHAR* text) override { std::cout << ToUtf8(text); }
    using CharStream::puts;
};

std::string ReadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read script file " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Raises the interrupt signal when the time runs out before the watch is dropped.
class Watchdog {
public:
    explicit Watchdog(double seconds) {
        if (seconds <= 0.0) {
            return;
        }
        thread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!done.wait_for(lock, std::chrono::duration<double>(seconds),
                               [this] { return finished; })) {
                MAXScript_signals = MAXScript_interrupt;
            }
        });
    }
    ~Watchdog() {
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                finished = true;
            }
            done.notify_one();
            thread.join();
        }
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

int RunScript(const std::string& plugin, const ScriptOptions& options) {
    if (options.scriptPath.empty() == options.text.empty()) {
        throw std::runtime_error("give either a script FILE or -e TEXT");
    }
    const std::string text = options.text.empty() ? ReadScript(options.scriptPath) : options.text;
    const std::string source = options.text.empty() ? options.scriptPath : "-e";
    HostSession session(plugin);
    std::unique_ptr<Scene> scene = session.OpenScene(options.scenePath);
    init_MAXScript();
    install_scene_script_globals(*scene, session.Classes());
    StdoutStream out;
    set_script_output(&out);
    try {
        Watchdog watch(options.timeoutSeconds);
        ScopedSaveCurrentFrames saved;
        execute_script_text(FromUtf8(text), FromUtf8(source));
    } catch (MAXScriptException& e) {
        set_script_output(nullptr);
        StringStream report;
        e.sprin1(&report);
        std::cout.flush();
        std::cerr << "kaleidra script: " << source << ": " << ToUtf8(report.text()) << '\n';
        return 1;
    }
    set_script_output(nullptr);
    if (!options.outPath.empty()) {
        SaveScene(options.outPath, *scene, session.Classes());
    }
    return 0;
}

}  // namespace

CommandAction AddScriptCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "script", "Runs a script against a scene; with -o saves the scene the script edited");
    auto options = std::make_shared<ScriptOptions>();
    command->add_option("SCENE", options->scenePath, "The scene file")->required();
    command->add_option("FILE", options->scriptPath, "The script file (or give -e TEXT)");
    command->add_option("-e", options->text, "Script text to run instead of a file");
    command->add_option("-o", options->outPath,
                        "Save the edited scene here (only when the script ran without error)");
    command
        ->add_option("--timeout", options->timeoutSeconds,
                     "Stop the script after this many seconds")
        ->check(CLI::PositiveNumber);
    return ActionOf(*command,
                    [options](const std::string& plugin) { return RunScript(plugin, *options); });
}
