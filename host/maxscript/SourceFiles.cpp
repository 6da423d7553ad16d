// The script file being run, for getSourceFileName().
#include "host/maxscript/SourceFiles.h"

#include <optional>

#include "standin/ScriptRuntime.h"

namespace {

thread_local std::optional<std::wstring> running_file;

}  // namespace

ScopedScriptSourceFile::ScopedScriptSourceFile(std::wstring path)
    : outer(running_file.value_or(L"")), had_outer(running_file.has_value()) {
    running_file = std::move(path);
}

ScopedScriptSourceFile::~ScopedScriptSourceFile() {
    if (had_outer) {
        running_file = outer;
    } else {
        running_file.reset();
    }
}

namespace mxs::detail {

const std::wstring* running_source_file() {
    return running_file ? &*running_file : nullptr;
}

Value* get_source_file_name_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getSourceFileName", 0, count_positional_args(args, count));
    if (!running_file) {
        return &undefined;
    }
    return new String(*running_file);
}

}  // namespace mxs::detail
