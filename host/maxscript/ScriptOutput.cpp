// Where `print` and `format` write: the thread's stream, else the host's, else standard
// output (UTF-8).
#include <cstdio>

#include "host/text/Utf8.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

CharStream* host_output = nullptr;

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
        const std::string bytes = ToUtf8(text);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
}
