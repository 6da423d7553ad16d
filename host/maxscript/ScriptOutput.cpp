#include "host/maxscript/ScriptOutput.h"

#include <cstdio>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

CharStream* host_output = nullptr;

std::string to_utf8(const std::wstring& text) {
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<unsigned long>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

void set_script_output(CharStream* out) {
    host_output = out;
}

void write_script_output(const std::wstring& text) {
    MAXScript_TLS* tls = get_MAXScript_TLS();
    if (tls->current_stdout) {
        tls->current_stdout->puts(text);
    } else if (host_output) {
        host_output->puts(text);
    } else {
        const std::string bytes = to_utf8(text);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
}
