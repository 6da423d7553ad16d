// Wide script text as tests compare and print it: its UTF-8 form, every character kept. Casting
// each wchar_t to char would turn "é" or "☺" into other bytes, so that two different texts
// could compare equal and a failure would print something the script never said.
#pragma once

#include <string>

#include "host/text/Utf8.h"

inline std::string narrow(const std::wstring& w) {
    return ToUtf8(w);
}
