// Splits script text into tokens. Every token keeps its location for error reports.
#pragma once

#include <string>
#include <vector>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

enum class Tok {
    End,
    Newline,
    Identifier,
    Integer,
    Integer64,  // 5L
    Float,
    String,
    NameLiteral,   // #foo
    ArrayOpen,     // #(
    GlobalPrefix,  // ::
    Punct,         // ( ) [ ] , ; : . = + - * / ^ == != < > <= >= += -= *= /= &
};

struct Token {
    Tok kind = Tok::End;
    std::wstring text;  // identifier spelling, string contents, name, or the punctuation
    int int_value = 0;
    long long int64_value = 0;
    float float_value = 0.0f;
    SourceLocation at;
    bool space_before = false;  // whitespace (or line start) directly before the token
    bool space_after = false;   // whitespace directly after it
};

// Raises CompileError (with its location) for text that is not a token. `source` names the
// script in the tokens' locations.
std::vector<Token> tokenize(const std::wstring& text, const MCHAR* source);

}  // namespace mxs::detail
