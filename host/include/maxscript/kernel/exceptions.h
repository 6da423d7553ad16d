// Script exceptions. Runtime errors carry the printed form of the offending value, the source
// location and the script call stack at the point of the error.
#pragma once

#include <string>
#include <vector>

#include "value.h"

// A place in a script. `source` names the script as its run was given it (a file name, "-e"),
// empty when it has none; the runtime keeps every such name for the life of the process, so a
// location is cheap to copy and stays valid. Lines and columns count from 1; line 0 means the
// place is not known.
struct SourceLocation {
    const MCHAR* source = L"";
    int line = 0;
    int column = 0;
};

class ScripterExport MAXScriptException : public MaxHeapOperators {
public:
    MAXScriptException() = default;
    explicit MAXScriptException(std::wstring msg) : message(std::move(msg)) {}
    virtual ~MAXScriptException() = default;

    // The report text, e.g. "-- Runtime error: Index out of range: 0".
    virtual void sprin1(CharStream* s) const;
    // Records the script call stack of the current thread (once, unless forced).
    void CaptureMXSCallstack(bool forceCapture = false, bool captureLocals = true);
    const std::vector<std::wstring>& MXSCallstack() const { return callstack; }
    // True for `return`, `exit` and `continue`, which unwind without being errors.
    virtual bool transfers_control() const { return false; }

    std::wstring message;
    // Where the error was raised; filled in by the interpreter as the error leaves the
    // expression that raised it.
    SourceLocation location;

public:
    virtual const MCHAR* kind() const { return L"Exception"; }

private:
    std::vector<std::wstring> callstack;
    bool captured = false;
};

class ScripterExport UnknownSystemException : public MAXScriptException {
public:
    UnknownSystemException() : MAXScriptException(L"Unknown system exception") {}

public:
    const MCHAR* kind() const override { return L"Unknown system exception"; }
};

// Raised when MAXScript_signals asks a running script to stop.
class ScripterExport SignalException : public MAXScriptException {
public:
    SignalException()
        : MAXScriptException(L"the script was stopped by an interrupt request or its time limit") {}

public:
    const MCHAR* kind() const override { return L"Interrupted"; }
};

class ScripterExport CompileError : public MAXScriptException {
public:
    CompileError(std::wstring msg, SourceLocation at);

public:
    const MCHAR* kind() const override { return L"Syntax error"; }
};

class ScripterExport RuntimeError : public MAXScriptException {
public:
    explicit RuntimeError(std::wstring msg);
    // The message followed by the offending value's printed form.
    RuntimeError(std::wstring msg, Value* offending);

public:
    const MCHAR* kind() const override { return L"Runtime error"; }
};

// Raised by `throw`. `thrown` is the thrown value (a string, or any value).
class ScripterExport UserThrownError : public MAXScriptException {
public:
    explicit UserThrownError(std::wstring msg) : MAXScriptException(std::move(msg)) {}

public:
    const MCHAR* kind() const override { return L""; }
};

class ScripterExport CallStackOverflowException : public MAXScriptException {
public:
    CallStackOverflowException()
        : MAXScriptException(L"calls nested too deeply (a recursion that does not end?)") {}
    // For a limit other than the depth of calls, named in `msg`.
    explicit CallStackOverflowException(std::wstring msg) : MAXScriptException(std::move(msg)) {}

public:
    const MCHAR* kind() const override { return L"Call stack overflow"; }
};

// Control transfers; never caught by a script's try/catch.
class ScripterExport FunctionReturn : public MAXScriptException {
public:
    explicit FunctionReturn(Value* v) : return_result(v) {}
    bool transfers_control() const override { return true; }
    Value* return_result;
};
class ScripterExport LoopExit : public MAXScriptException {
public:
    explicit LoopExit(Value* v) : loop_result(v) {}
    bool transfers_control() const override { return true; }
    Value* loop_result;
};
class ScripterExport LoopContinue : public MAXScriptException {
public:
    bool transfers_control() const override { return true; }
};
