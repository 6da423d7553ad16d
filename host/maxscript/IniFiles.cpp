// Profile (INI) files: getINISetting, setINISetting, hasINISetting and delIniSetting. The
// format is the Windows profile file's: `[section]` lines, then `key=value` lines; section and
// key names compare without regard to case; names and values are trimmed of surrounding blanks
// and a value in matching quotes loses them, as the Windows profile functions read them.
// A missing file, section or key reads as empty; a file that is there but cannot be read is a
// script error. A change replaces the whole file through the host's atomic writer (a symbolic
// link is followed), in the file's own encoding (IniText.h), keeping every other line's bytes,
// and touches nothing but a regular file (or a new one in an existing folder).
#include <optional>
#include <unordered_set>
#include <vector>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/FileText.h"
#include "host/maxscript/IniText.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/ScriptPaths.h"

namespace mxs::detail {

namespace fs = std::filesystem;

namespace {

std::wstring trimmed(const std::wstring& s) {
    const std::size_t first = s.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return L"";
    }
    return s.substr(first, s.find_last_not_of(L" \t") - first + 1);
}

struct IniLine {
    enum Kind { Section, Key, Other } kind = Other;
    std::wstring name;   // the section's or key's name as written
    std::wstring value;  // a key's value as read
};

IniLine parse_line(const std::wstring& line) {
    const std::wstring t = trimmed(line);
    if (t.size() >= 2 && t.front() == L'[') {
        const std::size_t close = t.find(L']');
        if (close != std::wstring::npos) {
            return {IniLine::Section, trimmed(t.substr(1, close - 1)), L""};
        }
    }
    const std::size_t eq = t.find(L'=');
    if (t.empty() || t[0] == L';' || eq == std::wstring::npos || eq == 0) {
        return {};
    }
    std::wstring value = trimmed(t.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return {IniLine::Key, trimmed(t.substr(0, eq)), value};
}

// A profile file's lines as parsed, over its text in its own encoding.
class IniFile {
public:
    // Reads the file; nothing there reads as an empty file, and so does a path that is no
    // regular file (which is then never written). A file that is there but cannot be read is a
    // script error: treated as empty, a change would replace it with one key.
    IniFile(const std::wstring& script_path, const wchar_t* fn_name)
        : path(native_path(script_path)) {
        std::error_code ec;
        const fs::file_status st = fs::status(path, ec);
        if (fs::exists(st) && !fs::is_regular_file(st)) {
            writable = false;
            return;
        }
        if (const std::optional<std::string> bytes = read_file_bytes(path, fn_name)) {
            text = IniText(*bytes);
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            parsed.push_back(parse_line(text.text(i)));
        }
    }

    // Section names as first written, each once.
    std::vector<std::wstring> sections() const {
        std::vector<std::wstring> out;
        std::unordered_set<std::wstring> seen;
        for (const IniLine& l : parsed) {
            if (l.kind == IniLine::Section && seen.insert(fold_case(l.name)).second) {
                out.push_back(l.name);
            }
        }
        return out;
    }

    // The lines of the first section of this name, header excluded: [first, last).
    std::optional<std::pair<std::size_t, std::size_t>> section(const std::wstring& name) const {
        const std::wstring wanted = fold_case(name);
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            if (parsed[i].kind == IniLine::Section && fold_case(parsed[i].name) == wanted) {
                std::size_t end = i + 1;
                while (end < parsed.size() && parsed[end].kind != IniLine::Section) {
                    ++end;
                }
                return std::make_pair(i + 1, end);
            }
        }
        return std::nullopt;
    }

    // Keys of a section as first written, each once.
    std::vector<std::wstring> keys(const std::wstring& section_name) const {
        std::vector<std::wstring> out;
        std::unordered_set<std::wstring> seen;
        if (const auto range = section(section_name)) {
            for (std::size_t i = range->first; i < range->second; ++i) {
                if (parsed[i].kind == IniLine::Key &&
                    seen.insert(fold_case(parsed[i].name)).second) {
                    out.push_back(parsed[i].name);
                }
            }
        }
        return out;
    }

    // The line of a key in a section, or npos.
    std::size_t key_line(const std::wstring& section_name, const std::wstring& key) const {
        const std::wstring wanted = fold_case(key);
        if (const auto range = section(section_name)) {
            for (std::size_t i = range->first; i < range->second; ++i) {
                if (parsed[i].kind == IniLine::Key && fold_case(parsed[i].name) == wanted) {
                    return i;
                }
            }
        }
        return std::wstring::npos;
    }

    const std::wstring& value_at(std::size_t line) const { return parsed[line].value; }

    // Whether the file's encoding can hold the text (a code-page file holds 256 characters).
    bool can_hold(const std::wstring& s) const { return text.can_hold(s); }

    // Sets a key, adding its section (at the end) and the key (after the section's last
    // non-blank line) when missing.
    void set(const std::wstring& section_name, const std::wstring& key, const std::wstring& v) {
        const std::size_t at = key_line(section_name, key);
        if (at != std::wstring::npos) {
            replace(at, parsed[at].name + L"=" + v);
            return;
        }
        const auto range = section(section_name);
        if (!range) {
            insert(text.size(), L"[" + section_name + L"]");
            insert(text.size(), key + L"=" + v);
            return;
        }
        std::size_t end = range->second;
        while (end > range->first && trimmed(text.text(end - 1)).empty()) {
            --end;
        }
        insert(end, key + L"=" + v);
    }

    // Removes a key's line, or a whole section; false when there was none.
    bool remove_key(const std::wstring& section_name, const std::wstring& key) {
        const std::size_t at = key_line(section_name, key);
        if (at == std::wstring::npos) {
            return false;
        }
        erase(at, at + 1);
        return true;
    }
    bool remove_section(const std::wstring& section_name) {
        const auto range = section(section_name);
        if (!range) {
            return false;
        }
        erase(range->first - 1, range->second);
        return true;
    }

    bool save() const { return writable && replace_file_bytes(path, text.bytes()); }

private:
    void replace(std::size_t at, const std::wstring& line) {
        text.replace(at, line);
        parsed[at] = parse_line(line);
    }
    void insert(std::size_t at, const std::wstring& line) {
        text.insert(at, line);
        parsed.insert(parsed.begin() + static_cast<std::ptrdiff_t>(at), parse_line(line));
    }
    void erase(std::size_t first, std::size_t last) {
        text.erase(first, last);
        parsed.erase(parsed.begin() + static_cast<std::ptrdiff_t>(first),
                     parsed.begin() + static_cast<std::ptrdiff_t>(last));
    }

    fs::path path;
    bool writable = true;
    IniText text;
    std::vector<IniLine> parsed;
};

Array* string_array(const std::vector<std::wstring>& items) {
    auto* out = new Array(0);
    for (const std::wstring& s : items) {
        out->append(new String(s));
    }
    return out;
}

// A name or key that would change the file's structure if written.
void check_name(const std::wstring& s, const MCHAR* fn_name, Value* arg) {
    if (trimmed(s).empty() || s.find_first_of(L"\r\n") != std::wstring::npos) {
        throw RuntimeError(std::wstring(fn_name) + L": not a usable section or key name: ", arg);
    }
}

// `getINISetting file`: the section names; `getINISetting file section`: its keys;
// `getINISetting file section key defaultValue:""`: the key's value, else the default.
Value* get_ini_setting_cf(Value** args, int count) {
    const int n = positional(L"getINISetting", args, count, 1, 3);
    const IniFile ini(string_arg(args[0], L"getINISetting")->text, L"getINISetting");
    if (n == 1) {
        return string_array(ini.sections());
    }
    const std::wstring& section = string_arg(args[1], L"getINISetting")->text;
    if (n == 2) {
        return string_array(ini.keys(section));
    }
    const std::size_t at = ini.key_line(section, string_arg(args[2], L"getINISetting")->text);
    if (at != std::wstring::npos) {
        return new String(ini.value_at(at));
    }
    Value* fallback = key_arg(args, count, Name::intern(L"defaultValue"));
    if (fallback != &unsupplied) {
        return string_arg(fallback, L"getINISetting defaultValue:");
    }
    return new String(L"");
}

// `setINISetting file section key value`: true when the file now holds the value. An existing
// file keeps its encoding; a new one is UTF-8 (the host's forceUTF16: is not taken here).
Value* set_ini_setting_cf(Value** args, int count) {
    positional(L"setINISetting", args, count, 4);
    const std::wstring& file = string_arg(args[0], L"setINISetting")->text;
    const std::wstring& section = string_arg(args[1], L"setINISetting")->text;
    const std::wstring& key = string_arg(args[2], L"setINISetting")->text;
    const std::wstring& value = string_arg(args[3], L"setINISetting")->text;
    check_name(section, L"setINISetting", args[1]);
    check_name(key, L"setINISetting", args[2]);
    // A key starting like a section or a comment would not read back as a key.
    if (key.find(L'=') != std::wstring::npos || trimmed(key)[0] == L'[' ||
        trimmed(key)[0] == L';') {
        throw RuntimeError(L"setINISetting: not a usable key name: ", args[2]);
    }
    if (section.find(L']') != std::wstring::npos) {
        throw RuntimeError(L"setINISetting: not a usable section name: ", args[1]);
    }
    if (value.find_first_of(L"\r\n") != std::wstring::npos) {
        throw RuntimeError(L"setINISetting: a value cannot hold a line break: ", args[3]);
    }
    IniFile ini(file, L"setINISetting");
    if (!ini.can_hold(section + key + value)) {
        throw RuntimeError(L"setINISetting: the file's code page cannot hold the characters of: ",
                           args[3]);
    }
    ini.set(trimmed(section), trimmed(key), value);
    return bool_result(ini.save());
}

// `hasINISetting file section [key]`.
Value* has_ini_setting_cf(Value** args, int count) {
    const int n = positional(L"hasINISetting", args, count, 2, 3);
    const IniFile ini(string_arg(args[0], L"hasINISetting")->text, L"hasINISetting");
    const std::wstring& section = string_arg(args[1], L"hasINISetting")->text;
    if (n == 2) {
        return bool_result(ini.section(section).has_value());
    }
    return bool_result(ini.key_line(section, string_arg(args[2], L"hasINISetting")->text) !=
                       std::wstring::npos);
}

// `delIniSetting file section [key]`: removes the key, or the whole section; true when it was
// there and the file was written.
Value* del_ini_setting_cf(Value** args, int count) {
    const int n = positional(L"delIniSetting", args, count, 2, 3);
    IniFile ini(string_arg(args[0], L"delIniSetting")->text, L"delIniSetting");
    const std::wstring& section = string_arg(args[1], L"delIniSetting")->text;
    const bool found = n == 2
                           ? ini.remove_section(section)
                           : ini.remove_key(section, string_arg(args[2], L"delIniSetting")->text);
    return bool_result(found && ini.save());
}

}  // namespace

void define_ini_builtins() {
    define_function(L"getINISetting", get_ini_setting_cf);
    define_function(L"setINISetting", set_ini_setting_cf);
    define_function(L"hasINISetting", has_ini_setting_cf);
    define_function(L"delIniSetting", del_ini_setting_cf);
}

}  // namespace mxs::detail
