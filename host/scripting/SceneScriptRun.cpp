#include "host/scripting/SceneScriptRun.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "host/scripting/SceneScripting.h"
#include "standin/ScriptRuntime.h"

namespace {

// Stops the script for good when the time runs out before the watch is dropped.
class Watchdog {
public:
    // Nothing to watch without a limit (0, not a number, or too long for the clock: a
    // duration past what it holds wraps round to one in the past and would stop the script
    // at once).
    explicit Watchdog(double seconds) {
        if (!(seconds > 0.0 && seconds <= kLongestScriptTimeoutSeconds)) {
            return;
        }
        const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
        thread = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!done.wait_for(lock, limit, [this] { return finished; })) {
                // Held, not raised once: a script's catch or a .NET event's handler that
                // swallows the first stop must not let the script run on.
                stop_scripts_for_good();
                fired = true;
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
            if (fired) {
                clear_script_stop();
            }
        }
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool fired = false;  // written by the thread, read after it is joined
    std::thread thread;
};

// Sends the runtime's output to a stream for as long as it lives.
class OutputTo {
public:
    explicit OutputTo(CharStream& out) { set_script_output(&out); }
    ~OutputTo() { set_script_output(nullptr); }
    OutputTo(const OutputTo&) = delete;
    OutputTo& operator=(const OutputTo&) = delete;
};

}  // namespace

std::optional<std::wstring> RunSceneScript(Scene& scene, const ClassDirectory& classes,
                                           const SceneScript& script, CharStream& output) {
    init_MAXScript();
    install_scene_script_globals(scene, classes);
    OutputTo redirect(output);
    try {
        Watchdog watch(script.timeoutSeconds);
        ScopedSaveCurrentFrames saved;
        std::optional<ScopedScriptSourceFile> file;
        if (script.fromFile) {
            file.emplace(script.sourceName);
        }
        execute_script_utf8(script.text, script.sourceName);
    } catch (MAXScriptException& e) {
        StringStream report;
        e.sprin1(&report);
        return report.text();
    }
    return std::nullopt;
}
