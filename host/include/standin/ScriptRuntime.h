// Stand-in only: what the host application and tests see of the script runtime beyond the
// SDK surface. Plug-in code never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "maxscript/maxscript.h"

// The printed form of `v` (as `print` shows it) for an error message: at most a thousand
// characters, then "...". A value can print to far more text than a message should hold.
ScripterExport std::wstring printed_for_message(Value* v);

// Whether `name` (a Name) is spelled `text`, compared as names compare (without regard to
// case): what a look-up by name asks of each candidate, without interning the candidate.
ScripterExport bool is_name_spelled(Value* name, const MCHAR* text);

// Number of values on the collector's heap (permanent ones included, static ones not).
ScripterExport std::size_t live_value_count();

// Extra roots (for example values held by live .NET-side objects): `provider` is called at
// every collection and marks what it holds with Collectable::mark. Returns an id for removal.
ScripterExport int add_gc_root_provider(std::function<void()> provider);
ScripterExport void remove_gc_root_provider(int id);

// Called after every collection, once the collector is done: the place for work that must not
// run while values are being freed (for example deleting host objects whose last wrapper went).
ScripterExport void add_gc_finished_hook(std::function<void()> hook);

class ReferenceTarget;
// Makes the script value standing for a host object (never called with null).
using WrapperMaker = Value* (*)(ReferenceTarget* ref);
// Installs the host's wrapper maker behind MAXClass::make_wrapper_for. Until one is installed,
// make_wrapper_for answers null: a host without script wrappers of its objects.
ScripterExport void set_wrapper_maker(WrapperMaker maker);

// Every report made by ProcessMAXScriptException, oldest first.
ScripterExport const std::vector<std::wstring>& script_error_log();
ScripterExport void clear_script_error_log();
// Shows a report to the person: its label (the caption it was raised under, "Kaleid BitmapList")
// and its text (the error and the script call stack).
using ScriptReportPresenter =
    std::function<void(const std::wstring& label, const std::wstring& report)>;
// Where ProcessMAXScriptException shows each report, besides the log: standard error while no
// presenter is installed (empty), else the presenter, once per report. Returns the previous one.
ScripterExport ScriptReportPresenter set_script_report_presenter(ScriptReportPresenter presenter);

// Where `print` and `format` write when the thread's script state names no stream.
ScripterExport void set_script_output(CharStream* out);
// Writes `text` where `print` writes: the thread's stream (MAXScript_TLS::current_stdout), else
// the one set above, else standard output as UTF-8.
ScripterExport void write_script_output(const std::wstring& text);

// Stops the calling thread's scripts after `steps` more loop turns and calls, as an interrupt
// would; 0 removes the limit. A step limit bounds a run deterministically, where a timeout
// would depend on the machine.
ScripterExport void set_script_step_limit(std::uint64_t steps);

// Stops the scripts that run now for good: from now on every loop turn and call (and every
// check_script_interrupt) raises the interrupt, whatever a script's handler or a .NET event's
// caller does with the first one, until clear_script_stop(). A time limit, once reached, ends
// the script this way. Any thread may call both.
ScripterExport void stop_scripts_for_good();
ScripterExport void clear_script_stop();

// For native work of the script library that may run long (a loop over a long string or a
// large array): raises the interrupt a loop turn would, when one is pending or the time limit
// is reached. It collects nothing, so it is safe wherever values are held unrooted, and costs
// one atomic load: call it every turn or every few thousand.
ScripterExport void check_script_interrupt();
// Whether check_script_interrupt would raise now, without raising or taking the interrupt: for
// native work that must first return to a state where it can raise (a search unwinding).
ScripterExport bool script_interrupt_pending();

// The calling thread's stack: `low` is the lowest address a frame may take, `high` the end it
// grows down from; both 0 when the system does not say. Every check of how much stack is left
// (the script calls' floor, the parser's, the regular expressions') measures against these.
struct ThreadStackBounds {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};
ScripterExport ThreadStackBounds calling_thread_stack();

// Asks the thread running a script to call the poll handler at its next loop turn or call;
// any thread may ask. The host uses it to show that a long script keeps its interface thread
// busy. The handler runs on the script's thread, must not throw, and is called once per request
// (requests made before it runs merge).
ScripterExport void request_script_poll();
ScripterExport void set_script_poll_handler(std::function<void()> handler);

// Compiles and runs `text`; returns the value of the last expression. Raises the script's
// exceptions. `source_name` names the text in error reports.
ScripterExport Value* execute_script_text(const std::wstring& text,
                                          const std::wstring& source_name = L"");
// Runs a script file's bytes as execute_script_text does, read as the host reads script files:
// UTF-16 or UTF-8 by their byte-order mark, UTF-8 when valid, else the system code page
// (Windows-1252). A file marked as UTF-8 whose bytes are not raises a syntax error at the line
// and column of the first faulty byte, before any of the script runs.
ScripterExport Value* execute_script_utf8(const std::string& bytes,
                                          const std::wstring& source_name = L"");

// While it lives, the scripts the calling thread runs come from the file at `path`:
// getSourceFileName() gives the path (in `execute`d text too, as in the host) instead of
// undefined. Nested ones name the innermost file.
class ScripterExport ScopedScriptSourceFile {
public:
    explicit ScopedScriptSourceFile(std::wstring path);
    ~ScopedScriptSourceFile();
    ScopedScriptSourceFile(const ScopedScriptSourceFile&) = delete;
    ScopedScriptSourceFile& operator=(const ScopedScriptSourceFile&) = delete;

private:
    std::wstring outer;
    bool had_outer;
};

// The number of positional parameters of a function defined by a script, or -1 for any other
// value (a native function takes what it is given).
ScripterExport int script_function_arity(Value* fn);

// The script globals as they are when it is made. restore() removes every global defined since
// and gives the assignable ones back the values they had then, so that of many scripts run in
// one process (the language's test scripts, the fuzzer's inputs) none sees what another left.
// The values it would give back stay alive as long as it exists.
class ScripterExport ScriptGlobalsSnapshot {
public:
    ScriptGlobalsSnapshot();  // starts the runtime when it has not started yet
    ~ScriptGlobalsSnapshot();
    ScriptGlobalsSnapshot(const ScriptGlobalsSnapshot&) = delete;
    ScriptGlobalsSnapshot& operator=(const ScriptGlobalsSnapshot&) = delete;

    void restore() const;

private:
    struct Entry {
        Value* name;
        Value* entry;  // the global's cell object
        Value* value;  // what that cell held, when scripts may assign it
    };
    std::vector<Entry> entries;
    std::unordered_set<Value*> names;
    int root_provider = 0;
};

// A Point3 value `[x,y,z]`, as the runtime makes them.
ScripterExport Value* make_point3(float x, float y, float z);

// A Color value of the given components, on the script's 0..255 scale.
ScripterExport Value* make_script_color(float r, float g, float b, float a);
// The components of a Color value (on its 0..255 scale); false for any other value.
ScripterExport bool script_color_components(Value* v, float (&rgba)[4]);

// The host's answers to classOf, superClassOf and isKindOf about its own values (the wrappers
// of its objects, its classes): the runtime knows no host class, so it asks these first. Each
// answers null (or, for is_kind_of, -1) to leave the runtime's own answer.
struct HostClassQueries {
    Value* (*class_of)(Value* v) = nullptr;
    Value* (*super_class_of)(Value* v) = nullptr;
    int (*is_kind_of)(Value* v, Value* cls) = nullptr;  // 1 yes, 0 no, -1 not the host's
};
ScripterExport void set_host_class_queries(const HostClassQueries& queries);
ScripterExport const HostClassQueries& host_class_queries();
