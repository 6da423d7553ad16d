// Fuzzes the script runtime on one input: the bytes are script text (each byte one character),
// compiled and run with a step budget, so that no input runs for long. A script error is a
// normal outcome; a crash, a sanitizer report or a leak is a finding. The globals a script
// defines are removed afterwards and the collector runs, so every input starts from the same
// state and anything left unreachable is freed; built-in globals that scripts may assign get
// their values back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

constexpr std::uint64_t kStepBudget = 20000;

// Discards what scripts print.
class NullStream : public CharStream {
public:
    void puts(const MCHAR*) override {}
    using CharStream::puts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NullStream sink;
    static const ScriptGlobalsSnapshot builtins;
    set_script_output(&sink);

    const std::wstring text(data, data + size);
    set_script_step_limit(kStepBudget);
    try {
        ScopedSaveCurrentFrames saved;
        execute_script_text(text, L"fuzz.ms");
    } catch (MAXScriptException&) {
        // Compile and runtime errors, the step budget's stop: all expected.
    }
    set_script_step_limit(0);
    MAXScript_signals = 0;

    builtins.restore();
    Collectable::gc();
    return 0;
}
