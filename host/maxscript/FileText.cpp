// Whole files as text: see FileText.h.
#include "host/maxscript/FileText.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "host/maxscript/ScriptPaths.h"
#include "host/text/Utf8.h"
#include "maxscript/maxscript.h"

namespace mxs::detail {

namespace fs = std::filesystem;

namespace {

std::wstring decoded(const std::string& bytes) {
    std::size_t invalid = kUtf8AllValid;
    std::wstring text = FromUtf8(bytes, &invalid);
    if (invalid != kUtf8AllValid) {
        text.assign(bytes.begin(), bytes.end());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        }
    }
    if (!text.empty() && text[0] == L'\xFEFF') {
        text.erase(0, 1);
    }
    return text;
}

// Opens a file that did not exist before (never one someone else put there meanwhile).
std::FILE* create_new(const fs::path& p) {
#ifdef _WIN32
    return _wfopen(p.c_str(), L"wbx");
#else
    return std::fopen(p.c_str(), "wbx");
#endif
}

// A name beside `p` for its replacement while it is written.
fs::path temporary_beside(const fs::path& p, unsigned attempt) {
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::path tmp = p;
    tmp.replace_filename(L"." + p.filename().wstring() + L"." +
                         std::to_wstring(generator() ^ attempt) + L".tmp");
    return tmp;
}

}  // namespace

bool read_text_file(const fs::path& p, std::wstring& text) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    if (ec || size > kLongestString) {
        throw RuntimeError(L"File too large to read as text: " + script_text(p));
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return false;
    }
    text = decoded(bytes);
    return true;
}

bool replace_file_text(const fs::path& p, const std::wstring& text) {
    std::error_code ec;
    const fs::file_status old = fs::symlink_status(p, ec);
    if (fs::exists(old) && !fs::is_regular_file(old)) {
        return false;
    }
    fs::path tmp;
    std::FILE* out = nullptr;
    for (unsigned attempt = 0; attempt < 8 && !out; ++attempt) {
        tmp = temporary_beside(p, attempt);
        out = create_new(tmp);
    }
    if (!out) {
        return false;
    }
    const std::string bytes = ToUtf8(text);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (written && fs::exists(old)) {
        fs::permissions(tmp, old.permissions(), ec);
    }
    // Checked again just before the rename: what stands at `p` now is what gets replaced.
    const fs::file_status now = fs::symlink_status(p, ec);
    if (written && (!fs::exists(now) || fs::is_regular_file(now))) {
        fs::rename(tmp, p, ec);
        if (!ec) {
            return true;
        }
    }
    fs::remove(tmp, ec);
    return false;
}

}  // namespace mxs::detail
