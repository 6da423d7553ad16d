// `fileIn "file.ms" [quiet:bool]`: runs a script file, compiled at the global scope (the
// caller's locals are not visible to it). A relative name is looked for beside the script
// being run, then as given. The file's own getSourceFileName() names it while it runs.
#include <filesystem>
#include <system_error>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/FileText.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/ScriptPaths.h"
#include "host/maxscript/SourceFiles.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

std::filesystem::path find_script(const std::wstring& name) {
    const std::filesystem::path given = native_path(name);
    const std::wstring* running = running_source_file();
    if (given.is_relative() && running) {
        std::filesystem::path beside = native_path(*running).parent_path() / given;
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) {
            return beside;
        }
    }
    return given;
}

// The host documents no result; the value of the file's last expression is the useful one
// (a file that ends by defining a structure gives that definition).
Value* file_in_cf(Value** args, int count) {
    positional(L"fileIn", args, count, 1);
    // `quiet:false` lists the file in the listener as it loads; there is no listener to list
    // it in here, so the option is checked and has no effect.
    bool_key_arg(args, count, L"quiet", true, L"fileIn");
    const std::filesystem::path file = find_script(string_arg(args[0], L"fileIn")->text);
    std::wstring text;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !read_text_file(file, text, L"fileIn")) {
        throw RuntimeError(L"fileIn: cannot open the file: ", args[0]);
    }
    const std::wstring path = script_text(file);
    ScopedScriptSourceFile running(path);
    return execute_script_text(text, path);
}

}  // namespace

void define_script_file_builtins() {
    define_primitive(L"fileIn", file_in_cf);
}

}  // namespace mxs::detail
