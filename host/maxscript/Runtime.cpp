// Starting the engine and running script text.
#include <algorithm>
#include <cwchar>

#include "host/maxscript/Builtins.h"
#include "host/maxscript/Compiler.h"
#include "host/maxscript/Lexer.h"
#include "host/maxscript/SourceNames.h"
#include "host/maxscript/StackRoot.h"
#include "host/text/SourceText.h"
#include "host/text/Utf8.h"
#include "ifnpub.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

using namespace mxs::detail;

void init_MAXScript() {
    if (globals) {
        return;
    }
    globals = new HashTable(512);
    globals->make_static();
    define_builtins();
}

namespace {

// Raises the first syntax error of the script, if it has one, before any of it runs.
void check_syntax(const std::wstring& text, const MCHAR* source) {
    ScriptParser parser(text, source);
    while (parser.next()) {
    }
}

// Runs one compiled top-level expression and frees its code. Code runs once and nothing
// refers to it afterwards (the functions it defined keep code of their own), so it goes at
// once rather than waiting for a collection: a script of many statements would otherwise
// hold the code of all of them.
Value* run_once(FunctionCode* code) {
    struct Free {
        FunctionCode* code;
        ~Free() { delete code; }
    } free_after{code};
    StackRoot keep(code);
    return run_code(code, nullptr, nullptr, 0, nullptr);
}

}  // namespace

Value* execute_script_text(const std::wstring& text, const std::wstring& source_name) {
    init_MAXScript();
    MAXScript_TLS* tls = get_MAXScript_TLS();
    const MCHAR* source = intern_source_name(source_name);
    check_syntax(text, source);
    // Each top-level expression is read and compiled when the ones before it have run, so
    // that globals they define are known to it; its tree is freed once compiled.
    Value* result = &ok;
    ScriptScope scope;
    scope.cells = new Array(0);
    StackRoot keep_cells(scope.cells);
    ScriptParser parser(text, source);
    while (ast::NodePtr expression = parser.next()) {
        FunctionCode* code = compile_top_level(*expression, &scope);
        expression.reset();
        result = run_once(code);
        tls->current_result = result;
    }
    return result;
}

Value* execute_script_utf8(const std::string& bytes, const std::wstring& source_name) {
    DecodedSource decoded = DecodeSourceText(bytes);
    const std::size_t invalid = decoded.firstInvalid;
    if (invalid != std::string::npos) {
        // Lines and columns count characters, as the lexer counts them in the decoded text
        // (where a byte-order mark at the start takes no column).
        std::wstring before = FromUtf8(bytes.substr(0, invalid));
        if (!before.empty() && before[0] == kByteOrderMark) {
            before.erase(0, 1);
        }
        const std::size_t line_start = before.rfind(L'\n');
        const auto line = std::count(before.begin(), before.end(), L'\n') + 1;
        const std::size_t column =
            before.size() - (line_start == std::wstring::npos ? 0 : line_start + 1) + 1;
        wchar_t hex[8];
        std::swprintf(hex, 8, L"0x%02X", static_cast<unsigned char>(bytes[invalid]));
        throw CompileError(
            std::wstring(L"Not valid UTF-8 text: byte ") + hex,
            {intern_source_name(source_name), static_cast<int>(line), static_cast<int>(column)});
    }
    // The lexer skips one mark at the start of any text; the file's own mark is gone already,
    // so it is given back for the lexer to skip, and a second one stays an error.
    if (decoded.encoding != SourceEncoding::Utf8 && decoded.encoding != SourceEncoding::CodePage) {
        decoded.text.insert(decoded.text.begin(), kByteOrderMark);
    }
    return execute_script_text(decoded.text, source_name);
}

BOOL ExecuteMAXScriptScript(const MCHAR* s, MAXScript::ScriptSource, BOOL quietErrors, FPValue* fpv,
                            BOOL logQuietErrors) {
    init_MAXScript();
    ScopedMaxScriptEvaluationContext context;
    ScopedSaveCurrentFrames saved(context.Get_TLS());
    try {
        Value* result = execute_script_text(s ? s : L"");
        if (fpv) {
            fpv->type = TYPE_VALUE;
            fpv->v = result;
        }
        return TRUE;
    } catch (MAXScriptException& e) {
        if (!quietErrors) {
            throw;
        }
        if (logQuietErrors) {
            ProcessMAXScriptException(e, L"MAXScript", false, true, true, true);
        }
    } catch (std::exception&) {
        if (!quietErrors) {
            throw;
        }
        if (logQuietErrors) {
            UnknownSystemException e;
            ProcessMAXScriptException(e, L"MAXScript", false, true, true, true);
        }
    }
    return FALSE;
}
