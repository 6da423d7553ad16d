// Fuzzes the script runtime on one input: bytes that are UTF-8 run as a script file does
// (decoded, a byte-order mark at the start skipped); other bytes are script text with each byte
// one character, so that the lexer sees every character too. The script is compiled and run
// with a step budget, so that no input runs for long. A script error is a
// normal outcome; a crash, a sanitizer report or a leak is a finding. The globals a script
// defines are removed afterwards and the collector runs, so every input starts from the same
// state and anything left unreachable is freed; built-in globals that scripts may assign get
// their values back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/text/Utf8.h"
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

    const std::string bytes(data, data + size);
    std::size_t invalid = kUtf8AllValid;
    FromUtf8(bytes, &invalid);
    set_script_step_limit(kStepBudget);
    try {
        ScopedSaveCurrentFrames saved;
        if (invalid == kUtf8AllValid) {
            execute_script_utf8(bytes, L"fuzz.ms");
        } else {
            execute_script_text(std::wstring(data, data + size), L"fuzz.ms");
        }
    } catch (MAXScriptException&) {
        // Compile and runtime errors, the step budget's stop: all expected.
    }
    set_script_step_limit(0);
    MAXScript_signals = 0;

    builtins.restore();
    Collectable::gc();
    return 0;
}
