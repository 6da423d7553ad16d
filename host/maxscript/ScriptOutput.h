// Where `print` and `format` write: the thread's stream, else the host's, else standard
// output (UTF-8).
#pragma once

#include <string>

void write_script_output(const std::wstring& text);
