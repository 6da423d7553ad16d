// System.IO: Path (text only, it touches no file), File and Directory. A file operation
// touches only the path the script names, and a failure reaches the script as .NET's
// exception naming the path, never a crash: reading or writing refuses what is not a regular
// file (a directory, a device, a pipe that would block), and nothing replaces a directory.
// Text is UTF-8 (a leading byte-order mark is dropped), as File's default encoding.
#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <filesystem>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/FileErrors.h"
#include "host/dotnet/StringLimit.h"
#include "host/dotnet/SystemTypes.h"
#include "host/files/FileLibraryPath.h"
#include "host/files/RegularFileReader.h"
#include "host/text/Utf8.h"

namespace dotnet {

namespace {

namespace fs = std::filesystem;
using Args = const std::vector<NetValue>&;

// Scripts written for the host use '\' as well as '/': both separate path parts here, as on
// the host's platform; paths built here join with '/', this platform's separator.
bool is_separator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// Scans from the end so the first hit is the last separator of either kind. For example, "a/b\c"
// gives 3; a path with no separator gives npos.
std::size_t last_separator(const std::wstring& p) {
    for (std::size_t i = p.size(); i > 0; --i) {
        if (is_separator(p[i - 1])) {
            return i - 1;
        }
    }
    return std::wstring::npos;
}

// Everything after the last separator, or the whole string when there is none. "dir/x.txt" gives
// "x.txt", and "dir/" gives the empty string.
std::wstring file_name(const std::wstring& p) {
    const std::size_t sep = last_separator(p);
    return sep == std::wstring::npos ? p : p.substr(sep + 1);
}

// The extension's dot in the file name part, or npos.
std::size_t extension_dot(const std::wstring& p) {
    // The last dot counts only when no separator follows it. "a.b/c" has its dot at 1 and its
    // separator at 3, so it has no extension.
    const std::size_t dot = p.rfind(L'.');
    const std::size_t sep = last_separator(p);
    if (dot == std::wstring::npos || (sep != std::wstring::npos && dot < sep)) {
        return std::wstring::npos;
    }
    return dot;
}

// Rooted means a leading separator or a second character ':' (a drive form such as "C:"). Any
// first character is accepted before the ':'.
bool is_rooted(const std::wstring& p) {
    return (!p.empty() && is_separator(p[0])) || (p.size() >= 2 && p[1] == L':');
}

// Empty parts are skipped, and a rooted part discards everything before it. A '/' is added only
// when the text so far does not already end in a separator. For example, {"a","b/","/c","d"} gives
// "a", then "a/b/", then "/c", then "/c/d".
std::wstring combine(const std::vector<NetValue>& parts) {
    std::wstring out;
    for (const NetValue& v : parts) {
        const std::wstring& part = string_of(v);
        if (part.empty()) {
            continue;
        }
        if (is_rooted(part) || out.empty()) {
            out = part;
        } else {
            out += (is_separator(out.back()) ? L"" : L"/") + part;
        }
    }
    return out;
}

// Lets the string members return null for a null argument while still computing from string_of's
// text.
NetValue null_or(const std::wstring& s, bool null) {
    return null ? NetValue{} : NetValue{s};
}

// The 2-, 3- and 4-string Combine overloads share one lambda, since combine takes the whole
// argument list.
void define_path() {
    const wchar_t* S = L"System.String";
    auto combine_fn = [](Object*, Args a) -> NetValue { return combine(a); };
    define_type(L"System.IO.Path", TypeKind::Class)
        .static_property(L"DirectorySeparatorChar", S,
                         [](Object*) -> NetValue { return std::wstring(L"/"); })
        .static_method(L"Combine", {S, S}, S, combine_fn)
        .static_method(L"Combine", {S, S, S}, S, combine_fn)
        .static_method(L"Combine", {S, S, S, S}, S, combine_fn)
        .static_method(
            L"Combine", {L"System.String[]"}, S,
            [](Object*, Args a) -> NetValue {
                // The String[] overload combines the array's items in order, by the same rules.
                return combine(self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items);
            })
        .static_method(
            L"GetFileName", {S}, S,
            [](Object*, Args a) { return null_or(file_name(string_of(a[0])), is_null(a[0])); })
        .static_method(L"GetFileNameWithoutExtension", {S}, S,
                       [](Object*, Args a) {
                           // substr with npos keeps the whole name. "a.tar.gz" gives "a.tar", and
                           // ".bashrc" gives the empty string because its dot is at 0.
                           const std::wstring name = file_name(string_of(a[0]));
                           return null_or(name.substr(0, extension_dot(name)), is_null(a[0]));
                       })
        .static_method(L"GetExtension", {S}, S,
                       [](Object*, Args a) {
                           const std::wstring& p = string_of(a[0]);
                           const std::size_t dot = extension_dot(p);
                           // "name." has no extension.
                           const bool none = dot == std::wstring::npos || dot + 1 == p.size();
                           // "x.txt" gives ".txt", while "x." and "x" both give the empty string.
                           // A null argument gives null.
                           return null_or(none ? L"" : p.substr(dot), is_null(a[0]));
                       })
        .static_method(L"HasExtension", {S}, L"System.Boolean",
                       [](Object*, Args a) -> NetValue {
                           const std::wstring& p = string_of(a[0]);
                           const std::size_t dot = extension_dot(p);
                           // Uses the same rule as GetExtension, so "x." has no extension.
                           return dot != std::wstring::npos && dot + 1 < p.size();
                       })
        .static_method(L"GetDirectoryName", {S}, S,
                       [](Object*, Args a) {
                           const std::wstring& p = string_of(a[0]);
                           const std::size_t sep = last_separator(p);
                           // A root ("/", "C:\") has no directory: null, as in .NET.
                           if (p.empty() || sep == std::wstring::npos) {
                               // An empty or null path gives null; a bare name such as "file.txt"
                               // gives the empty string.
                               return null_or(L"", p.empty());
                           }
                           std::wstring dir = p.substr(0, sep);
                           // The text before the last separator is dropped when it is nothing or
                           // only a drive. "/x" and "C:\x" give null, and "a/b/c" gives "a/b".
                           if (dir.empty() || (dir.size() == 2 && dir[1] == L':')) {
                               return NetValue{};
                           }
                           return NetValue{dir};
                       })
        .static_method(L"ChangeExtension", {S, S}, S,
                       [](Object*, Args a) -> NetValue {
                           if (is_null(a[0])) {
                               return NetValue{};
                           }
                           std::wstring p = string_of(a[0]);
                           // Cuts the old extension together with its dot; with no extension the
                           // path is kept whole.
                           p = p.substr(0, extension_dot(p));
                           if (is_null(a[1])) {
                               return p;
                           }
                           const std::wstring& ext = string_of(a[1]);
                           // A dot is inserted only when the new extension lacks one.
                           // ("a.txt","md") gives "a.md", and an empty extension gives "a".
                           return p + (ext.empty() || ext[0] == L'.' ? L"" : L".") + ext;
                       })
        .static_method(L"IsPathRooted", {S}, L"System.Boolean",
                       [](Object*, Args a) -> NetValue { return is_rooted(string_of(a[0])); })
        .static_method(L"GetFullPath", {S}, S,
                       [](Object*, Args a) -> NetValue {
                           std::error_code ec;
                           const fs::path full = fs::absolute(native(string_of(a[0])), ec);
                           // The path is made absolute against the current directory, and "." and
                           // ".." are then removed as text, without resolving links. If the lookup
                           // fails, the script's text comes back unchanged.
                           return ec ? string_of(a[0]) : script_name(full.lexically_normal());
                       })
        .static_method(L"GetTempPath", {}, S, [](Object*, Args) -> NetValue {
            std::error_code ec;
            // Falls back to /tmp when the system lookup fails or yields nothing. The result always
            // ends in '/', so "/var/tmp" becomes "/var/tmp/".
            std::wstring dir = script_name(fs::temp_directory_path(ec));
            if (ec || dir.empty()) {
                dir = L"/tmp";
            }
            return dir.back() == L'/' ? dir : dir + L"/";
        });
}

[[noreturn]] void not_found(const std::wstring& p) {
    throw file_exception(ENOENT, p);
}

[[noreturn]] void denied(const std::wstring& p) {
    throw file_exception(EACCES, p);
}

// The exception for a failed call on the path a script named.
[[noreturn]] void failed(const std::error_code& ec, const std::wstring& p) {
    throw file_exception(ec.value(), p, FromUtf8(ec.message()));
}

// Unlike the other helpers, this builds its text directly, for example "System.IO.IOException: Not
// a regular file: 'x'."
[[noreturn]] void io_error(const std::wstring& p, const std::wstring& what) {
    throw NetException{L"System.IO.IOException: " + what + L" '" + p + L"'."};
}

[[noreturn]] void no_directory(const std::wstring& p) {
    throw file_exception(ENOTDIR, p);
}

// An empty path is refused with ArgumentException before any file-system call is made.
fs::path path_of(const NetValue& v) {
    const std::wstring& p = string_of(v);
    if (p.empty()) {
        throw NetException{L"System.ArgumentException: The path is empty."};
    }
    return native(p);
}

// The status of a path, following a final link: a link is judged by what it points to. A path
// the system cannot even look at (a name too long, a folder on the way that cannot be read)
// raises the exception for it, unless nothing is there.
fs::file_status status_of(const fs::path& p, const std::wstring& name) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    // A missing entry, or a non-folder on the way (as in "file.txt/x"), comes back as "not found"
    // for the caller to judge. Every other error is thrown.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        failed(ec, name);
    }
    return st;
}

// The status of the path itself: a link is judged as a link.
fs::file_status link_status_of(const fs::path& p, const std::wstring& name) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        failed(ec, name);
    }
    return st;
}

// Whether a path names something, for the Exists members: any failure to look is "no".
fs::file_status quiet_status(const std::wstring& name) {
    std::error_code ec;
    // An empty name gives the default status, which is neither a file nor a folder, and lookup
    // errors are dropped. Exists therefore answers false rather than raising.
    return name.empty() ? fs::file_status{} : fs::status(native(name), ec);
}

// Files of 2 GiB and more are refused, as .NET's File.ReadAll* does.
constexpr std::uintmax_t kLongestFile = (std::uintmax_t{1} << 31) - 1;

// Writes only a regular file or a new one in an existing directory, whole or not at all;
// appending adds the new bytes, all or none, after the old ones.
void write_bytes(const NetValue& v, const std::string& bytes, bool append) {
    const fs::path p = path_of(v);
    const std::wstring& name = string_of(v);
    // The status follows links, so a link to a regular file is written through.
    const fs::file_status st = status_of(p, name);
    if (fs::is_directory(st)) {
        denied(name);
    }
    // An existing device, pipe or socket is refused before anything opens it, so a write cannot
    // block on a pipe.
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        io_error(name, L"Not a regular file:");
    }
    const fs::path dir = p.parent_path();
    // A bare name has no parent and skips this check. Otherwise a missing parent folder gives
    // DirectoryNotFoundException, named by the file's path.
    if (!dir.empty() && !fs::is_directory(status_of(dir, name))) {
        no_directory(name);
    }
    if (append) {
        append_file_bytes(name, bytes);
        return;
    }
    write_file_bytes(name, bytes);
}

// Each of \r, \n and \r\n ends one line. "a\r\nb\n" gives ["a","b"], "a\n\nb" gives ["a","","b"],
// and "" gives an empty array.
NetValue lines_of(const std::wstring& text) {
    std::vector<NetValue> lines;
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            lines.emplace_back(line);
            line.clear();
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
            continue;
        }
        line += text[i];
    }
    // An unterminated last line is kept, but a final newline adds no empty line after it.
    if (!line.empty()) {
        lines.emplace_back(line);
    }
    return make_array(type_named(L"System.String"), std::move(lines));
}

void copy_file(const NetValue& from, const NetValue& to, bool overwrite) {
    // The source is read whole, without dropping a byte-order mark, before the target is examined.
    // Its bytes are copied exactly, and a missing source is reported before any problem with the
    // target.
    const std::string bytes = read_file_bytes(from, false);
    const fs::file_status st = status_of(path_of(to), string_of(to));
    // Without overwrite, an existing target of any kind fails here. With overwrite, write_bytes
    // still refuses a folder or another non-regular target.
    if (fs::exists(st) && !overwrite) {
        io_error(string_of(to), L"The file already exists:");
    }
    write_bytes(to, bytes, false);
}

void define_file() {
    const wchar_t* S = L"System.String";
    const wchar_t* V = L"System.Void";
    define_type(L"System.IO.File", TypeKind::Class)
        .static_method(L"Exists", {S}, L"System.Boolean",
                       [](Object*, Args a) -> NetValue {
                           // Follows links and is true only for a regular file, so a folder
                           // answers false.
                           return fs::is_regular_file(quiet_status(string_of(a[0])));
                       })
        .static_method(L"ReadAllText", {S}, S,
                       [](Object*, Args a) -> NetValue { return read_file_text(a[0]); })
        .static_method(L"ReadAllLines", {S}, L"System.String[]",
                       [](Object*, Args a) -> NetValue { return lines_of(read_file_text(a[0])); })
        .static_method(L"WriteAllText", {S, S}, V,
                       [](Object*, Args a) -> NetValue {
                           write_bytes(a[0], ToUtf8(string_of(a[1])), false);
                           return std::monostate{};
                       })
        .static_method(L"AppendAllText", {S, S}, V,
                       [](Object*, Args a) -> NetValue {
                           write_bytes(a[0], ToUtf8(string_of(a[1])), true);
                           return std::monostate{};
                       })
        .static_method(
            L"WriteAllLines", {S, L"System.String[]"}, V,
            [](Object*, Args a) -> NetValue {
                std::wstring text;
                for (const NetValue& l :
                     self_as<ArrayObject>(object_of(a[1]).get(), L"System.Array").items) {
                    // Every line, the last one included, gets "\n", so ["a","b"] writes "a\nb\n"
                    // and an empty array writes an empty file.
                    text += string_of(l) + L"\n";
                }
                write_bytes(a[0], ToUtf8(text), false);
                return std::monostate{};
            })
        // Deleting a file that is not there is no error; a directory is not a file to delete.
        .static_method(L"Delete", {S}, V,
                       [](Object*, Args a) -> NetValue {
                           const fs::path p = path_of(a[0]);
                           const std::wstring& name = string_of(a[0]);
                           // The link status is used, so a link is deleted and its target is left
                           // alone; a link to a folder is not a folder here.
                           const fs::file_status st = link_status_of(p, name);
                           if (fs::is_directory(st)) {
                               denied(name);
                           }
                           std::error_code ec;
                           // Nothing happens when nothing is there; a failed removal raises the
                           // exception for its error.
                           if (fs::exists(st) && !fs::remove(p, ec)) {
                               failed(ec, name);
                           }
                           return std::monostate{};
                       })
        .static_method(L"Copy", {S, S}, V,
                       [](Object*, Args a) -> NetValue {
                           copy_file(a[0], a[1], false);
                           return std::monostate{};
                       })
        .static_method(L"Copy", {S, S, L"System.Boolean"}, V, [](Object*, Args a) -> NetValue {
            copy_file(a[0], a[1], bool_of(a[2]));
            return std::monostate{};
        });
}

// Directory.GetFiles' search pattern: '*' any run of characters, '?' one character, without
// regard to case as on the host's platform.
bool matches_pattern(const std::wstring& name, const std::wstring& pattern) {
    // `star` is the position of the last '*' seen, and `resume` is the name position it started
    // from. On a mismatch, the '*' swallows one more character and matching retries. For example,
    // "abc.txt" against "*.txt" retries from n=1, 2, 3 until the '.' lines up.
    std::size_t n = 0, p = 0, star = std::wstring::npos, resume = 0;
    auto same = [](wchar_t a, wchar_t b) {
        return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (star != std::wstring::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "a*" matches "a". An empty pattern matches only an empty
    // name.
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

// The entries of a directory (and its subdirectories when `deep`), sorted by path so that
// scripts see the same order on every run (.NET promises none).
NetValue entries(const NetValue& dir, const std::wstring& pattern, bool deep, bool directories) {
    const fs::path root = path_of(dir);
    // A missing path, or one that names a file, gives DirectoryNotFoundException.
    if (!fs::is_directory(status_of(root, string_of(dir)))) {
        no_directory(string_of(dir));
    }
    std::vector<std::wstring> found;
    std::error_code ec;
    // The folder itself must be readable; folders below it that are not are passed over.
    fs::directory_iterator opened(root, ec);
    if (ec) {
        failed(ec, string_of(dir));
    }
    auto take = [&](const fs::directory_entry& e) {
        std::error_code type_ec;
        const bool is_dir = e.is_directory(type_ec);
        // directory_entry's tests follow links, so a link to a file or folder counts as what it
        // points to. Devices and pipes are skipped in file mode.
        const bool wanted = directories ? is_dir : (!is_dir && e.is_regular_file(type_ec));
        // The pattern is matched against the entry's name alone, never its folder part.
        if (wanted && matches_pattern(script_name(e.path().filename()), pattern)) {
            // The path as the script wrote the directory, then the entry's name.
            std::wstring rel = script_name(e.path().lexically_relative(root));
            found.push_back(combine({string_of(dir), rel}));
        }
    };
    if (deep) {
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            ec);
        // With the default options, links to folders are listed but not descended into. Unreadable
        // subfolders are skipped rather than raised.
        for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
            take(*it);
        }
    } else {
        fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            take(*it);
        }
    }
    // Any other error ends the walk, and no partial list is returned.
    if (ec) {
        failed(ec, string_of(dir));
    }
    // The sort compares character codes, so it is case-sensitive: "B.txt" comes before "a.txt".
    std::sort(found.begin(), found.end());
    std::vector<NetValue> out(found.begin(), found.end());
    return make_array(type_named(L"System.String"), std::move(out));
}

void delete_directory(const NetValue& dir, bool recursive) {
    const fs::path p = path_of(dir);
    // A link to a folder is judged as a link, so it gives "directory name is invalid" and its
    // target is never touched.
    const fs::file_status st = link_status_of(p, string_of(dir));
    if (!fs::is_directory(st)) {
        if (fs::exists(st)) {
            io_error(string_of(dir), L"The directory name is invalid:");
        }
        no_directory(string_of(dir));
    }
    std::error_code ec;
    if (!recursive && !fs::is_empty(p, ec)) {
        io_error(string_of(dir), L"The directory is not empty:");
    }
    // remove_all removes the folder and everything in it. Links inside it are removed without
    // being followed.
    fs::remove_all(p, ec);
    if (ec) {
        failed(ec, string_of(dir));
    }
}

void define_directory() {
    const wchar_t* S = L"System.String";
    const wchar_t* A = L"System.String[]";
    const wchar_t* O = L"System.IO.SearchOption";
    // Only the value 1 (AllDirectories) makes GetFiles and GetDirectories recurse; any other value
    // searches the top folder only.
    define_type(O, TypeKind::Enum)
        .enum_member(L"TopDirectoryOnly", 0)
        .enum_member(L"AllDirectories", 1);
    define_type(L"System.IO.DirectoryInfo", TypeKind::Class)
        .property(L"FullName", S,
                  [](Object* s) { return self_as<RecordObject>(s, L"DirectoryInfo").fields[0]; })
        .property(L"Name", S, [](Object* s) -> NetValue {
            // Name is the part after the last separator of FullName; "/a/b" gives "b".
            return file_name(string_of(self_as<RecordObject>(s, L"DirectoryInfo").fields[0]));
        });
    define_type(L"System.IO.Directory", TypeKind::Class)
        .static_method(L"Exists", {S}, L"System.Boolean",
                       [](Object*, Args a) -> NetValue {
                           return fs::is_directory(quiet_status(string_of(a[0])));
                       })
        .static_method(L"GetFiles", {S}, A,
                       [](Object*, Args a) { return entries(a[0], L"*", false, false); })
        .static_method(L"GetFiles", {S, S}, A,
                       [](Object*, Args a) { return entries(a[0], string_of(a[1]), false, false); })
        .static_method(L"GetFiles", {S, S, O}, A,
                       [](Object*, Args a) {
                           return entries(a[0], string_of(a[1]), enum_of(a[2]) == 1, false);
                       })
        .static_method(L"GetDirectories", {S}, A,
                       [](Object*, Args a) { return entries(a[0], L"*", false, true); })
        .static_method(L"GetDirectories", {S, S}, A,
                       [](Object*, Args a) { return entries(a[0], string_of(a[1]), false, true); })
        .static_method(L"GetDirectories", {S, S, O}, A,
                       [](Object*, Args a) {
                           return entries(a[0], string_of(a[1]), enum_of(a[2]) == 1, true);
                       })
        // Delete(path, true) removes the folder with everything in it; a link is not followed.
        .static_method(L"Delete", {S}, L"System.Void",
                       [](Object*, Args a) -> NetValue {
                           delete_directory(a[0], false);
                           return std::monostate{};
                       })
        .static_method(L"Delete", {S, L"System.Boolean"}, L"System.Void",
                       [](Object*, Args a) -> NetValue {
                           delete_directory(a[0], bool_of(a[1]));
                           return std::monostate{};
                       })
        // Creating what exists already is no error; a file in the way is.
        .static_method(
            L"CreateDirectory", {S}, L"System.IO.DirectoryInfo", [](Object*, Args a) -> NetValue {
                const fs::path p = path_of(a[0]);
                const std::wstring& name = string_of(a[0]);
                std::error_code ec;
                // Success is judged by the status afterwards, not by `ec`, so an existing folder
                // is no error. A file in the way fails here, and its error is raised below.
                fs::create_directories(p, ec);
                if (!fs::is_directory(status_of(p, name))) {
                    if (ec) {
                        failed(ec, name);
                    }
                    // Reached only when no folder exists afterwards and the system reported no
                    // error.
                    io_error(name, L"Cannot create the directory");
                }
                return make_record(L"System.IO.DirectoryInfo",
                                   {script_name(fs::absolute(p, ec).lexically_normal())});
            });
}

}  // namespace

std::string read_file_bytes(const NetValue& v, bool drop_mark) {
    const fs::path p = path_of(v);
    const std::wstring& name = string_of(v);
    const fs::file_status st = status_of(p, name);
    if (!fs::exists(st)) {
        // A bare name has its parent taken as ".". If the parent is missing, the error is
        // DirectoryNotFoundException; otherwise it is FileNotFoundException. "nodir/a.txt" with
        // nodir absent gives the former.
        const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
        if (!fs::exists(status_of(parent, name))) {
            no_directory(name);
        }
        not_found(name);
    }
    // A folder gives UnauthorizedAccessException, matching write_bytes.
    if (fs::is_directory(st)) {
        denied(name);
    }
    if (!fs::is_regular_file(st)) {
        io_error(name, L"Not a regular file:");
    }
    std::string text;
    try {
        // The reader is given kLongestFile as its limit. Its FileReadError is turned into the
        // exception for its errno, with the reader's message as detail.
        text = ReadRegularFile(FileLibraryPath(p), kLongestFile, "a file .NET reads");
    } catch (const FileReadError& e) {
        throw file_exception(e.error(), name, FromUtf8(e.what()));
    }
    // The three bytes are the UTF-8 byte-order mark. A text shorter than three bytes simply fails
    // the comparison and is kept as is.
    if (drop_mark && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    return text;
}

std::string read_text_file_bytes(const NetValue& v) {
    // The file's size is checked through its path before anything is read. The decoded length is
    // then checked on the bytes actually read.
    check_file_text_size(path_of(v));
    std::string bytes = read_file_bytes(v);
    check_utf8_text_length(bytes);
    return bytes;
}

std::wstring read_file_text(const NetValue& v) {
    return FromUtf8(read_text_file_bytes(v));
}

// All three groups register their types here; Directory's group also defines SearchOption and
// DirectoryInfo, which its members use.
void define_file_system_types() {
    define_path();
    define_file();
    define_directory();
}

}  // namespace dotnet
