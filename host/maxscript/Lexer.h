// Splits script text into tokens. Every token keeps its line and column for error reports.
#pragma once

#include <string>
#include <vector>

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
    int line = 1;
    int column = 1;
    bool space_before = false;  // whitespace (or line start) directly before the token
    bool space_after = false;   // whitespace directly after it
};

// Raises CompileError (with line and column) for text that is not a token.
std::vector<Token> tokenize(const std::wstring& text);
