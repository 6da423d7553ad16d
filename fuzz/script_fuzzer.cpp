// Fuzzes the script runtime on one input: the bytes are script text (each byte one character),
// compiled and run with a step budget, so that no input runs for long. A script error is a
// normal outcome; a crash, a sanitizer report or a leak is a finding. The globals a script
// defines are removed afterwards and the collector runs, so every input starts from the same
// state and anything left unreachable is freed; built-in globals that scripts may assign get
// their values back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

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

std::unordered_set<Value*> GlobalNames() {
    std::unordered_set<Value*> names;
    globals->map_keys_and_vals([&](Value* key, Value*) { names.insert(key); });
    return names;
}

// The assignable built-in globals' cells and their first values.
std::vector<std::pair<GlobalThunk*, Value*>> AssignableBuiltins() {
    std::vector<std::pair<GlobalThunk*, Value*>> cells;
    globals->map_keys_and_vals([&](Value*, Value* entry) {
        if (is_globalthunk(entry)) {
            auto* thunk = static_cast<GlobalThunk*>(entry);
            cells.emplace_back(thunk, thunk->cell);
        }
    });
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NullStream sink;
    static const std::unordered_set<Value*> builtins = [] {
        init_MAXScript();
        set_script_output(&sink);
        return GlobalNames();
    }();
    static const std::vector<std::pair<GlobalThunk*, Value*>> assignable = AssignableBuiltins();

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

    std::vector<Value*> added;
    globals->map_keys_and_vals([&](Value* key, Value*) {
        if (builtins.count(key) == 0) {
            added.push_back(key);
        }
    });
    for (Value* key : added) {
        globals->remove(key);
    }
    for (const auto& builtin : assignable) {
        builtin.first->cell = builtin.second;
    }
    Collectable::gc();
    return 0;
}
