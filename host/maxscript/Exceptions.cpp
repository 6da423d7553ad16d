#include "host/maxscript/CallFrame.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

using mxs::detail::CallFrame;

void MAXScriptException::sprin1(CharStream* s) const {
    std::wstring text = L"-- ";
    const std::wstring label = kind();
    if (!label.empty()) {
        text += label + L": ";
    }
    text += message;
    if (location.line > 0) {
        text += L"\n-- at line " + std::to_wstring(location.line);
        if (location.column > 0) {
            text += L", column " + std::to_wstring(location.column);
        }
        if (location.source[0] != L'\0') {
            text += L" in " + std::wstring(location.source);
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
    // A NUL (from the script's text or a string it made) would end the report where the
    // stream takes it as a C string, before its line and column.
    for (std::size_t at = text.find(L'\0'); at != std::wstring::npos;
         at = text.find(L'\0', at + 2)) {
        text.replace(at, 1, L"\\0");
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
        entry += L", line " + std::to_wstring(f->location.line);
        callstack.push_back(entry);
    }
}

CompileError::CompileError(std::wstring msg, SourceLocation at)
    : MAXScriptException(std::move(msg)) {
    location = at;
}

RuntimeError::RuntimeError(std::wstring msg) : MAXScriptException(std::move(msg)) {}

RuntimeError::RuntimeError(std::wstring msg, Value* offending)
    : MAXScriptException(std::move(msg)) {
    message += printed_for_message(offending);
}
