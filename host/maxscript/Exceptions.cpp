#include "host/maxscript/CallFrame.h"
#include "maxscript/maxscript.h"

void MAXScriptException::sprin1(CharStream* s) const {
    std::wstring text = L"-- ";
    const std::wstring label = kind();
    if (!label.empty()) {
        text += label + L": ";
    }
    text += message;
    if (line > 0) {
        text += L"\n-- at line " + std::to_wstring(line);
        if (column > 0) {
            text += L", column " + std::to_wstring(column);
        }
        if (!source.empty()) {
            text += L" in " + source;
        }
    }
    // A runaway recursion would list a thousand identical calls: the innermost ones and the
    // outermost ones say where it happened, the rest are counted.
    constexpr std::size_t kInnermost = 8;
    constexpr std::size_t kOutermost = 4;
    const std::size_t n = callstack.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (n > kInnermost + kOutermost + 1 && i == kInnermost) {
            text += L"\n-- ... " + std::to_wstring(n - kInnermost - kOutermost) + L" more calls";
            i = n - kOutermost - 1;
            continue;
        }
        text += L"\n-- called from " + callstack[i];
    }
    s->puts(text);
}

void MAXScriptException::CaptureMXSCallstack(bool forceCapture, bool) {
    if (captured && !forceCapture) {
        return;
    }
    captured = true;
    callstack.clear();
    MAXScript_TLS* tls = get_MAXScript_TLS();
    for (auto* f = static_cast<CallFrame*>(tls->current_frame); f; f = f->caller) {
        std::wstring entry;
        if (f->function_name) {
            StringStream name;
            f->function_name->sprint(&name);
            entry = name.text() + L"()";
        } else {
            entry = L"top level";
        }
        entry += L", line " + std::to_wstring(f->line);
        callstack.push_back(entry);
    }
}

CompileError::CompileError(std::wstring msg, int at_line, int at_column)
    : MAXScriptException(std::move(msg)) {
    line = at_line;
    column = at_column;
}

RuntimeError::RuntimeError(std::wstring msg) : MAXScriptException(std::move(msg)) {}

RuntimeError::RuntimeError(std::wstring msg, Value* offending)
    : MAXScriptException(std::move(msg)) {
    StringStream printed;
    offending->sprin1(&printed);
    message += printed.text();
}
