#include "host/classes/scene/BoundedJson.h"

#include <algorithm>

namespace {

constexpr std::size_t kExcerptLength = 40;
// The library's error id of a number too large for its type.
constexpr int kNumberOutOfRange = 406;

// Builds the value as the library's own parser does, counting the nesting on the way in and
// stopping at the first level too deep or the first error.
class BoundedSax {
public:
    using number_integer_t = SceneJson::number_integer_t;
    using number_unsigned_t = SceneJson::number_unsigned_t;
    using number_float_t = SceneJson::number_float_t;
    using string_t = SceneJson::string_t;
    using binary_t = SceneJson::binary_t;

    explicit BoundedSax(SceneJson& result) : dom(result, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom.number_float(v, s); }
    bool string(string_t& v) { return dom.string(v); }
    bool binary(binary_t& v) { return dom.binary(v); }
    bool key(string_t& v) { return dom.key(v); }
    bool start_object(std::size_t n) { return Enter() && dom.start_object(n); }
    bool end_object() {
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom.start_array(n); }
    bool end_array() {
        --depth;
        return dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // Positions count from 1 and point at the character the parser stopped at; a number
        // out of range is shown where it starts.
        const std::size_t stop = position > 0 ? position - 1 : 0;
        const bool number = e.id == kNumberOutOfRange && token.size() <= position;
        errorOffset = number ? position - token.size() : stop;
        errorWhat = e.what();
        return false;
    }

    bool tooDeep = false;
    std::size_t errorOffset = 0;
    std::string errorWhat;

private:
    bool Enter() {
        if (++depth > kMaxJsonNesting) {
            tooDeep = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<SceneJson> dom;
    int depth = 0;
};

// Line and column of the byte at offset end.
JsonTextError ErrorAt(const std::string& text, std::size_t end, const std::string& why) {
    end = std::min(end, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return JsonTextError(line, end - lineStart + 1, why);
}

// The offset of the bracket that opens level kMaxJsonNesting + 1. The parser got there without
// an error, so the text before it is valid JSON and strings are told apart by their quotes.
std::size_t TooDeepOffset(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The library's message without its "[json.exception...]" tag and "parse error at line 1,
// column 5: " position, and with the quoted input it shows cut short.
std::string ParserReason(const std::string& what) {
    std::string reason = what;
    if (!reason.empty() && reason.front() == '[') {
        const std::size_t tagEnd = reason.find("] ");
        reason = tagEnd == std::string::npos ? reason : reason.substr(tagEnd + 2);
    }
    if (reason.rfind("parse error", 0) == 0) {
        const std::size_t column = reason.find("column ");
        const std::size_t colon = reason.find(": ", column == std::string::npos ? 0 : column);
        reason = colon == std::string::npos ? reason : reason.substr(colon + 2);
    }
    const std::size_t open = reason.find('\'');
    const std::size_t close = reason.rfind('\'');
    if (open != std::string::npos && close > open) {
        reason = reason.substr(0, open + 1) +
                 ShortExcerpt(reason.substr(open + 1, close - open - 1)) + reason.substr(close);
    }
    return reason;
}

}  // namespace

SceneJson ParseBoundedJson(const std::string& text) {
    SceneJson result;
    BoundedSax sax(result);
    if (SceneJson::sax_parse(text, &sax)) {
        return result;
    }
    if (sax.tooDeep) {
        throw ErrorAt(text, TooDeepOffset(text),
                      "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    }
    throw ErrorAt(text, sax.errorOffset, "not valid JSON: " + ParserReason(sax.errorWhat));
}

std::string ShortExcerpt(const std::string& text) {
    if (text.size() <= kExcerptLength) {
        return text;
    }
    // Never inside a UTF-8 sequence, so that the excerpt stays valid text.
    std::size_t cut = kExcerptLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut) + "...";
}
