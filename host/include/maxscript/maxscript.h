// The script runtime's entry points: thread state, evaluation contexts, running script text,
// error reports and interrupt signals.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>
#include "compiler/thunks.h"
#include "foundation/arrays.h"
#include "foundation/functions.h"
#include "foundation/hashtable.h"
#include "foundation/name.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "foundation/structs.h"
#include "kernel/exceptions.h"
#include "kernel/hostvalue.h"
#include "kernel/value.h"
#include "macros/value_locals.h"

class FPValue;

namespace MAXScript {
enum class ScriptSource : int { NotSpecified, Embedded, NonEmbedded, Dynamic };
}

// The thread's script state. Frames and slots listed here are roots of the collector.
struct MAXScript_TLS {
    ValueLocalsHeader* current_locals_frame = nullptr;
    // The interpreter's innermost call (opaque outside the interpreter), or null.
    void* current_frame = nullptr;
    Value* current_result = nullptr;
    CharStream* current_stdout = nullptr;
    // Where the last script error was raised (cleared by clear_error_source_data).
    std::wstring source_file;
    int source_line = 0;
    int source_column = 0;
    int alloc_frame_depth = 0;
    int evaluation_depth = 0;
    int call_depth = 0;  // active script calls
    // A call whose frame lies below this address raises a stack overflow (0: no such check):
    // it keeps room on the thread's real stack for native work at the deepest call.
    std::uintptr_t native_stack_floor = 0;
    // Safe points left before the thread's scripts are stopped, when a step limit is set.
    std::uint64_t steps_left = 0;
    bool steps_limited = false;
    // Slots of the interpreter's calls: locals and temporaries of every active call. The
    // storage never moves; the slots below stack_top are in use.
    std::vector<Value*> value_stack;
    std::size_t stack_top = 0;
    MAXScript_TLS* next_thread = nullptr;
};

// The TLS slot that holds each thread's MAXScript_TLS.
extern ScripterExport DWORD thread_locals_index;
// Creates the calling thread's script state when it has none.
ScripterExport void init_thread_locals();

#define push_alloc_frame() Collectable::push_alloc_stack_frame()
#define pop_alloc_frame() Collectable::pop_alloc_stack_frame()

// Interrupt and exit requests; a running script checks them at every loop turn and call.
extern ScripterExport std::atomic<int> MAXScript_signals;
#define MAXScript_interrupt 0x0001

// One-time start of the engine: the globals and the built-in functions. Further calls do
// nothing.
ScripterExport void init_MAXScript();

// Saves the thread's current script frames and source position; restores them when left.
class ScripterExport ScopedSaveCurrentFrames {
public:
    explicit ScopedSaveCurrentFrames(MAXScript_TLS* tls = nullptr);
    ~ScopedSaveCurrentFrames();
    ScopedSaveCurrentFrames(const ScopedSaveCurrentFrames&) = delete;
    ScopedSaveCurrentFrames& operator=(const ScopedSaveCurrentFrames&) = delete;

private:
    MAXScript_TLS* tls;
    void* frame;
    ValueLocalsHeader* locals_frame;
    std::size_t stack_size;
    std::wstring source_file;
    int source_line;
    int source_column;
};

// Brackets native code that evaluates scripts: makes sure the thread has its script state.
class ScripterExport ScopedMaxScriptEvaluationContext {
public:
    explicit ScopedMaxScriptEvaluationContext(bool initThreadLocals = true,
                                              MAXScript_TLS* _tls = nullptr);
    ~ScopedMaxScriptEvaluationContext();
    ScopedMaxScriptEvaluationContext(const ScopedMaxScriptEvaluationContext&) = delete;
    ScopedMaxScriptEvaluationContext& operator=(const ScopedMaxScriptEvaluationContext&) = delete;

    MAXScript_TLS* Get_TLS() const { return tls; }
    void ExitContext();
    void ExitContext(Value*& result);

private:
    MAXScript_TLS* tls;
    bool open = true;
};

ScripterExport void clear_error_source_data();

// Reports a script error under `caption`: appended to the host's script log and shown once,
// on standard error or, in a host with windows, as a message titled with the caption.
ScripterExport void ProcessMAXScriptException(MAXScriptException& e, const MCHAR* caption,
                                              bool displayErrorMessageBox, bool showSourcePosition,
                                              bool isTerminalHandling, bool quietErrors = false);

// Compiles and runs `s`. Returns TRUE when it ran without error. With quiet errors an error is
// logged (when logQuietErrors) instead of raised; otherwise the error is raised. When it ran
// and fpv is given, fpv receives the last expression's value as TYPE_VALUE; like every new
// value it is collectable, so the caller protects it before anything may collect.
ScripterExport BOOL ExecuteMAXScriptScript(const MCHAR* s, MAXScript::ScriptSource scriptSource,
                                           BOOL quietErrors = FALSE, FPValue* fpv = nullptr,
                                           BOOL logQuietErrors = TRUE);
