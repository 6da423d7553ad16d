// JSON text read with a bound on how deeply arrays and objects nest, so that no input can
// exhaust the stack of the code that walks the value, and with errors that quote at most a
// short excerpt of the text. Scene files and the sample lines of `kaleidra eval` are read
// through here.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "host/classes/scene/SceneJson.h"

// Arrays and objects nest at most this deep (the outermost value is level 1). Scene files
// need about 8 levels.
constexpr int kMaxJsonNesting = 64;

// Text that is no JSON, nests too deeply or holds a number out of range: where (line and
// column, both from 1, the column counted in bytes) and why, the reason free of the parser's
// own prefixes and with quoted input cut short.
class JsonTextError : public std::runtime_error {
public:
    JsonTextError(std::size_t atLine, std::size_t atColumn, const std::string& why)
        : std::runtime_error(why), line(atLine), column(atColumn) {}
    std::size_t line;
    std::size_t column;
};

// Parses text into a value; throws JsonTextError.
SceneJson ParseBoundedJson(const std::string& text);

// text itself when it is short; else its start followed by "...".
std::string ShortExcerpt(const std::string& text);
