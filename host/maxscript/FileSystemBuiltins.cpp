// Files and folders: existence, listing by wildcard, making folders, deleting and renaming
// files, path manipulation (`pathConfig`) and the temporary folder (`sysInfo.tempdir`). Each
// function touches only the path it is given: nothing is replaced (renameFile and copyFile
// refuse an existing target) and deleteFile deletes only regular files.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/DateTimes.h"
#include "host/maxscript/FileText.h"
#include "host/maxscript/FunctionGroup.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/ScriptPaths.h"
#include "host/maxscript/Wildcards.h"

namespace mxs::detail {

namespace fs = std::filesystem;

namespace {

// The folder part of a path as written (with its trailing separator) and the last part.
std::size_t leaf_start(const std::wstring& s) {
    const std::size_t sep = s.find_last_of(L"\\/:");
    return sep == std::wstring::npos ? 0 : sep + 1;
}

// The separator a script's path uses: its last one, else the platform's.
wchar_t separator_of(const std::wstring& s) {
    const std::size_t sep = s.find_last_of(L"\\/");
    if (sep != std::wstring::npos) {
        return s[sep];
    }
#ifdef _WIN32
    return L'\\';
#else
    return L'/';
#endif
}

Value* does_file_exist_cf(Value** args, int count) {
    positional(L"doesFileExist", args, count, 1);
    std::error_code ec;
    return bool_result(fs::exists(native_path(string_arg(args[0], L"doesFileExist")->text), ec));
}

Value* does_directory_exist_cf(Value** args, int count) {
    positional(L"doesDirectoryExist", args, count, 1);
    std::error_code ec;
    return bool_result(
        fs::is_directory(native_path(string_arg(args[0], L"doesDirectoryExist")->text), ec));
}

// Names in `pattern`'s folder whose last part matches its wildcards (case-insensitively, as on
// the host's file system), in name order, written with the pattern's folder part as given.
// Folders get a trailing separator.
Array* listing(const std::wstring& pattern, bool want_directories) {
    const std::size_t leaf = leaf_start(pattern);
    const std::wstring folder = pattern.substr(0, leaf);
    const std::wstring wanted = fold_case(pattern.substr(leaf));
    std::vector<std::wstring> names;
    std::error_code ec;
    fs::directory_iterator it(native_path(folder.empty() ? L"." : folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code status_ec;
        const bool is_dir = it->is_directory(status_ec);
        if (status_ec || is_dir != want_directories ||
            (!want_directories && !it->is_regular_file(status_ec))) {
            continue;
        }
        const std::wstring name = script_text(it->path().filename());
        if (wildcard_match(fold_case(name), wanted)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    auto* out = new Array(0);
    for (const std::wstring& name : names) {
        std::wstring full = folder + name;
        if (want_directories) {
            full += separator_of(pattern);
        }
        out->append(new String(full));
    }
    return out;
}

Value* get_files_cf(Value** args, int count) {
    positional(L"getFiles", args, count, 1);
    return listing(string_arg(args[0], L"getFiles")->text, false);
}

Value* get_directories_cf(Value** args, int count) {
    positional(L"getDirectories", args, count, 1);
    return listing(string_arg(args[0], L"getDirectories")->text, true);
}

// `makeDir path all:false`: true when the folder exists afterwards and was made, or already was
// a folder; all:true makes missing parents too.
Value* make_dir_cf(Value** args, int count) {
    positional(L"makeDir", args, count, 1);
    const fs::path p = native_path(string_arg(args[0], L"makeDir")->text);
    std::error_code ec;
    if (bool_key_arg(args, count, L"all", false, L"makeDir")) {
        fs::create_directories(p, ec);
    } else {
        fs::create_directory(p, ec);
    }
    return bool_result(!ec && fs::is_directory(p, ec));
}

Value* delete_file_cf(Value** args, int count) {
    positional(L"deleteFile", args, count, 1);
    const fs::path p = native_path(string_arg(args[0], L"deleteFile")->text);
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(p, ec))) {
        return &false_value;
    }
    return bool_result(fs::remove(p, ec) && !ec);
}

Value* rename_file_cf(Value** args, int count) {
    positional(L"renameFile", args, count, 2);
    const fs::path from = native_path(string_arg(args[0], L"renameFile")->text);
    const fs::path to = native_path(string_arg(args[1], L"renameFile")->text);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)) || fs::exists(fs::symlink_status(to, ec))) {
        return &false_value;
    }
    fs::rename(from, to, ec);
    return bool_result(!ec);
}

Value* copy_file_cf(Value** args, int count) {
    positional(L"copyFile", args, count, 2);
    const fs::path from = native_path(string_arg(args[0], L"copyFile")->text);
    const fs::path to = native_path(string_arg(args[1], L"copyFile")->text);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec) || fs::exists(fs::symlink_status(to, ec))) {
        return &false_value;
    }
    // Through the host's atomic writer: a copy cut short by a full disk leaves no half file.
    const std::optional<std::string> bytes = read_file_bytes(from, L"copyFile");
    return bool_result(bytes && replace_file_bytes(to, *bytes));
}

Value* get_file_size_cf(Value** args, int count) {
    positional(L"getFileSize", args, count, 1);
    std::error_code ec;
    const auto size = fs::file_size(native_path(string_arg(args[0], L"getFileSize")->text), ec);
    return ec ? Integer64::intern(0) : Integer64::intern(static_cast<long long>(size));
}

// pathConfig: paths as text, with the separator the path already uses.
Value* append_path_cf(Value** args, int count) {
    positional(L"pathConfig.appendPath", args, count, 2);
    std::wstring a = string_arg(args[0], L"pathConfig.appendPath")->text;
    std::wstring b = string_arg(args[1], L"pathConfig.appendPath")->text;
    const wchar_t sep = separator_of(a + b);
    while (!a.empty() && is_separator(a.back())) {
        a.pop_back();
    }
    std::size_t skip = 0;
    while (skip < b.size() && is_separator(b[skip])) {
        ++skip;
    }
    if (a.empty()) {
        return new String(b.substr(skip));
    }
    return new String(a + sep + b.substr(skip));
}

std::wstring without_trailing_separators(std::wstring s) {
    while (s.size() > 1 && is_separator(s.back())) {
        s.pop_back();
    }
    return s;
}

Value* remove_path_leaf_cf(Value** args, int count) {
    positional(L"pathConfig.removePathLeaf", args, count, 1);
    const std::wstring s =
        without_trailing_separators(string_arg(args[0], L"pathConfig.removePathLeaf")->text);
    const std::size_t leaf = leaf_start(s);
    std::wstring parent = s.substr(0, leaf);
    // The parent without its trailing separator, except for a root ("/", "c:\\").
    if (parent.size() > 1 && is_separator(parent.back()) &&
        !(parent.size() == 3 && parent[1] == L':')) {
        parent.pop_back();
    }
    return new String(parent);
}

Value* strip_path_to_leaf_cf(Value** args, int count) {
    positional(L"pathConfig.stripPathToLeaf", args, count, 1);
    const std::wstring s =
        without_trailing_separators(string_arg(args[0], L"pathConfig.stripPathToLeaf")->text);
    return new String(s.substr(leaf_start(s)));
}

// The path without its first part: "c:\\a\\b" gives "a\\b".
Value* remove_path_top_parent_cf(Value** args, int count) {
    positional(L"pathConfig.removePathTopParent", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"pathConfig.removePathTopParent")->text;
    std::size_t i = 0;
    while (i < s.size() && is_separator(s[i])) {
        ++i;
    }
    const std::size_t sep = s.find_first_of(L"\\/", i);
    if (sep == std::wstring::npos) {
        return new String(L"");
    }
    return new String(s.substr(sep + 1));
}

bool absolute(const std::wstring& s) {
    return (!s.empty() && is_separator(s[0])) ||
           (s.size() >= 3 && s[1] == L':' && is_separator(s[2]));
}

Value* is_absolute_path_cf(Value** args, int count) {
    positional(L"pathConfig.isAbsolutePath", args, count, 1);
    return bool_result(absolute(string_arg(args[0], L"pathConfig.isAbsolutePath")->text));
}

// Resolves "." and ".." and repeated separators in the text alone (the file system is not
// asked), keeping the path's separator.
Value* normalize_path_cf(Value** args, int count) {
    positional(L"pathConfig.normalizePath", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"pathConfig.normalizePath")->text;
    const wchar_t sep = separator_of(s);
    std::wstring root;
    std::size_t i = 0;
    if (s.size() >= 2 && s[1] == L':') {
        root = s.substr(0, 2);
        i = 2;
    }
    if (i < s.size() && is_separator(s[i])) {
        root += sep;
    }
    std::vector<std::wstring> parts;
    std::wstring part;
    for (; i <= s.size(); ++i) {
        if (i == s.size() || is_separator(s[i])) {
            if (part == L"..") {
                if (!parts.empty() && parts.back() != L"..") {
                    parts.pop_back();
                } else if (root.empty()) {
                    parts.push_back(part);
                }
            } else if (!part.empty() && part != L".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += s[i];
        }
    }
    std::wstring out = root;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        out += (k ? std::wstring(1, sep) : L"") + parts[k];
    }
    return new String(out);
}

// The temporary folder without a trailing separator: $TMPDIR where set, else the system's.
std::wstring temp_folder() {
    std::error_code ec;
    fs::path dir;
    if (const char* env = std::getenv("TMPDIR"); env && *env) {
        dir = fs::path(env);
    } else {
        dir = fs::temp_directory_path(ec);
    }
    std::wstring text = script_text(dir);
    while (text.size() > 1 && is_separator(text.back())) {
        text.pop_back();
    }
    return text;
}

// `sysInfo.tempdir`: the temporary folder with a trailing separator.
Value* temp_dir_cf(Value**, int) {
    const std::wstring text = temp_folder();
    return new String(text + separator_of(text));
}

// The host's folders, without a trailing separator. This host has no installation of its own:
// #temp is the temporary folder and every other folder the host names is a folder of that name
// under "<temp>/kaleidra", which is not made until a script makes it. Empty for a name the
// host does not have.
std::wstring host_folder(const std::wstring& name) {
    static const MCHAR* const known[] = {L"autoback",
                                         L"defaults",
                                         L"drivers",
                                         L"export",
                                         L"expression",
                                         L"font",
                                         L"help",
                                         L"image",
                                         L"import",
                                         L"matlib",
                                         L"maxData",
                                         L"maxroot",
                                         L"plugcfg",
                                         L"plugcfg_ln",
                                         L"preview",
                                         L"privateExchangeStoreInstallPath",
                                         L"publicExchangeStoreInstallPath",
                                         L"renderPresets",
                                         L"renderassets",
                                         L"scene",
                                         L"scripts",
                                         L"sound",
                                         L"startupScripts",
                                         L"ui",
                                         L"ui_ln",
                                         L"userIcons",
                                         L"userMacros",
                                         L"userScripts",
                                         L"userStartupScripts",
                                         L"vpost",
                                         L"web",
                                         L"systemImage",
                                         L"maxStart",
                                         L"animations",
                                         L"archives",
                                         L"photometric",
                                         L"proxies",
                                         L"cfd",
                                         L"downloads",
                                         L"temp"};
    const std::wstring temp = temp_folder();
    const std::wstring wanted = fold_case(name);
    if (wanted == L"temp") {
        return temp;
    }
    for (const MCHAR* folder : known) {
        if (fold_case(folder) == wanted) {
            const wchar_t sep = separator_of(temp);
            return temp + sep + L"kaleidra" + sep + folder;
        }
    }
    return L"";
}

// `getDir #temp`: unknown names are an error.
Value* get_dir_cf(Value** args, int count) {
    positional(L"getDir", args, count, 1);
    if (!is_name(args[0])) {
        throw RuntimeError(L"getDir needs a name, got: ", args[0]);
    }
    const std::wstring folder = host_folder(static_cast<String*>(args[0])->text);
    if (folder.empty()) {
        throw RuntimeError(L"getDir: unknown folder name: ", args[0]);
    }
    return new String(folder);
}

// `symbolicPaths.getPathValue "$scripts"`: the folder a symbolic path stands for (the
// getDir folders, by their names with a "$"), or undefined for one the host does not have.
Value* get_path_value_cf(Value** args, int count) {
    positional(L"symbolicPaths.getPathValue", args, count, 1);
    const std::wstring& name = string_arg(args[0], L"symbolicPaths.getPathValue")->text;
    if (name.size() < 2 || name[0] != L'$') {
        return &undefined;
    }
    const std::wstring folder = host_folder(name.substr(1));
    return folder.empty() ? static_cast<Value*>(&undefined) : new String(folder);
}

// `filenameFromPath "c:\\a\\b.txt"`: the last part of the path, "b.txt".
Value* filename_from_path_cf(Value** args, int count) {
    positional(L"filenameFromPath", args, count, 1);
    const std::wstring& s = string_arg(args[0], L"filenameFromPath")->text;
    return new String(s.substr(leaf_start(s)));
}

// `getFileModDate name`: when the file or folder was last changed, as `localTime` writes
// dates; an empty string for a path that does not exist (scripts compare it as text).
Value* get_file_mod_date_cf(Value** args, int count) {
    positional(L"getFileModDate", args, count, 1);
    std::error_code ec;
    const auto changed =
        fs::last_write_time(native_path(string_arg(args[0], L"getFileModDate")->text), ec);
    if (ec) {
        return new String(L"");
    }
    const auto system_time = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        changed - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    return new String(date_time_text(std::chrono::system_clock::to_time_t(system_time)));
}

// `isDirectoryWriteable path`: whether files can be made in the folder.
Value* is_directory_writeable_cf(Value** args, int count) {
    positional(L"isDirectoryWriteable", args, count, 1);
    const fs::path p = native_path(string_arg(args[0], L"isDirectoryWriteable")->text);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) {
        return &false_value;
    }
#ifdef _WIN32
    return bool_result(_waccess(p.c_str(), 2) == 0);
#else
    return bool_result(access(p.c_str(), W_OK | X_OK) == 0);
#endif
}

// `sysInfo.username` and `sysInfo.computername`, from the environment (and the host name
// where the environment does not say).
Value* user_name_cf(Value**, int) {
    for (const char* var : {"USERNAME", "USER", "LOGNAME"}) {
        if (const char* v = std::getenv(var); v && *v) {
            return new String(script_text(fs::path(v)));
        }
    }
    return new String(L"");
}

Value* computer_name_cf(Value**, int) {
    if (const char* v = std::getenv("COMPUTERNAME"); v && *v) {
        return new String(script_text(fs::path(v)));
    }
#ifndef _WIN32
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) {
        return new String(script_text(fs::path(name)));
    }
#endif
    return new String(L"");
}

}  // namespace

void define_file_system_builtins() {
    define_function(L"doesFileExist", does_file_exist_cf);
    define_function(L"doesDirectoryExist", does_directory_exist_cf);
    define_function(L"getFiles", get_files_cf);
    define_function(L"getDirectories", get_directories_cf);
    define_function(L"makeDir", make_dir_cf);
    define_function(L"deleteFile", delete_file_cf);
    define_function(L"renameFile", rename_file_cf);
    define_function(L"copyFile", copy_file_cf);
    define_function(L"getFileSize", get_file_size_cf);
    define_function(L"getDir", get_dir_cf);
    define_function(L"filenameFromPath", filename_from_path_cf);
    define_function(L"getFileModDate", get_file_mod_date_cf);
    define_function(L"isDirectoryWriteable", is_directory_writeable_cf);

    FunctionGroup* symbolic_paths = define_function_group(L"symbolicPaths");
    symbolic_paths->add_function(L"getPathValue", get_path_value_cf);

    FunctionGroup* path_config = define_function_group(L"pathConfig");
    path_config->add_function(L"appendPath", append_path_cf);
    path_config->add_function(L"removePathLeaf", remove_path_leaf_cf);
    path_config->add_function(L"removePathTopParent", remove_path_top_parent_cf);
    path_config->add_function(L"stripPathToLeaf", strip_path_to_leaf_cf);
    path_config->add_function(L"isAbsolutePath", is_absolute_path_cf);
    path_config->add_function(L"normalizePath", normalize_path_cf);

    FunctionGroup* sys_info = define_function_group(L"sysInfo");
    sys_info->add_property(L"tempdir", temp_dir_cf);
    sys_info->add_property(L"username", user_name_cf);
    sys_info->add_property(L"computername", computer_name_cf);
}

}  // namespace mxs::detail
