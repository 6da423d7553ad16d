// Starting the engine and running script text.
#include <algorithm>
#include <cwchar>

#include "host/maxscript/Builtins.h"
#include "host/maxscript/Compiler.h"
#include "host/maxscript/SourceNames.h"
#include "host/maxscript/StackRoot.h"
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

Value* execute_script_text(const std::wstring& text, const std::wstring& source_name) {
    init_MAXScript();
    MAXScript_TLS* tls = get_MAXScript_TLS();
    const std::vector<ast::NodePtr> expressions =
        parse_script(text, intern_source_name(source_name));
    // Each top-level expression is compiled when the ones before it have run, so that
    // globals they define are known to it.
    Value* result = &ok;
    ScriptScope scope;
    scope.cells = new Array(0);
    StackRoot keep_cells(scope.cells);
    for (const ast::NodePtr& expression : expressions) {
        FunctionCode* code = compile_top_level(*expression, &scope);
        StackRoot keep(code);
        result = run_code(code, nullptr, nullptr, 0, nullptr);
        tls->current_result = result;
    }
    return result;
}

Value* execute_script_utf8(const std::string& bytes, const std::wstring& source_name) {
    std::size_t invalid = kUtf8AllValid;
    std::wstring text = FromUtf8(bytes, &invalid);
    if (invalid != kUtf8AllValid) {
        // Lines and columns count characters, as the lexer counts them in the decoded text.
        const std::wstring before = FromUtf8(bytes.substr(0, invalid));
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
    return execute_script_text(text, source_name);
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
