// Script exceptions. Runtime errors carry the printed form of the offending value, the source
// line and the script call stack at the point of the error.
#pragma once

#include <string>
#include <vector>

#include "value.h"

class MAXScriptException : public MaxHeapOperators {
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
    // Source position, 0 when unknown.
    int line = 0;
    int column = 0;
    std::wstring source;

public:
    virtual const MCHAR* kind() const { return L"Exception"; }

private:
    std::vector<std::wstring> callstack;
    bool captured = false;
};

class UnknownSystemException : public MAXScriptException {
public:
    UnknownSystemException() : MAXScriptException(L"Unknown system exception") {}

public:
    const MCHAR* kind() const override { return L"Unknown system exception"; }
};

// Raised when MAXScript_signals asks a running script to stop.
class SignalException : public MAXScriptException {
public:
    SignalException()
        : MAXScriptException(L"the script was stopped by an interrupt request or its time limit") {}

public:
    const MCHAR* kind() const override { return L"Interrupted"; }
};

class CompileError : public MAXScriptException {
public:
    CompileError(std::wstring msg, int at_line, int at_column);

public:
    const MCHAR* kind() const override { return L"Syntax error"; }
};

class RuntimeError : public MAXScriptException {
public:
    explicit RuntimeError(std::wstring msg);
    // The message followed by the offending value's printed form.
    RuntimeError(std::wstring msg, Value* offending);

public:
    const MCHAR* kind() const override { return L"Runtime error"; }
};

// Raised by `throw`. `thrown` is the thrown value (a string, or any value).
class UserThrownError : public MAXScriptException {
public:
    explicit UserThrownError(std::wstring msg) : MAXScriptException(std::move(msg)) {}

public:
    const MCHAR* kind() const override { return L""; }
};

class CallStackOverflowException : public MAXScriptException {
public:
    CallStackOverflowException()
        : MAXScriptException(L"calls nested too deeply (a recursion that does not end?)") {}

public:
    const MCHAR* kind() const override { return L"Call stack overflow"; }
};

// Control transfers; never caught by a script's try/catch.
class FunctionReturn : public MAXScriptException {
public:
    explicit FunctionReturn(Value* v) : return_result(v) {}
    bool transfers_control() const override { return true; }
    Value* return_result;
};
class LoopExit : public MAXScriptException {
public:
    explicit LoopExit(Value* v) : loop_result(v) {}
    bool transfers_control() const override { return true; }
    Value* loop_result;
};
class LoopContinue : public MAXScriptException {
public:
    bool transfers_control() const override { return true; }
};
