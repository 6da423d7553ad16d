#include "host/text/ScriptPaths.h"

#include "host/text/Utf8.h"

namespace script_paths {

bool is_separator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

std::filesystem::path native_path(const std::wstring& script_path) {
#ifdef _WIN32
    return std::filesystem::path(script_path);
#else
    std::wstring generic = script_path;
    for (wchar_t& c : generic) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    // Bytes, not the locale's conversion: file names are UTF-8 here.
    return std::filesystem::path(ToUtf8(generic));
#endif
}

std::wstring script_text(const std::filesystem::path& p) {
#ifdef _WIN32
    return p.wstring();
#else
    return FromUtf8(p.string());
#endif
}

}  // namespace script_paths
