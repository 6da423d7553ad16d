// Splits script text into tokens, one at a time as the parser asks for them, so that a long
// script is never held as a list of tokens. Every token keeps its location for error reports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

// The byte-order mark that editors on Windows write at the start of a text file. The lexer
// skips it there (and only there).
constexpr wchar_t kByteOrderMark = 0xFEFF;

// True when `text` reads back as one plain name (`foo_2`); a name that does not (`bright red`,
// `2d`, `a-b`) is written in single quotes.
bool is_plain_name(std::wstring_view text);

enum class Tok {
    End,
    Newline,  // one or more line ends and `;`, with what lies between them
    Identifier,
    Integer,
    Integer64,  // 5L
    Float,
    String,
    NameLiteral,   // #foo
    ArrayOpen,     // #(
    BitArrayOpen,  // #{
    GlobalPrefix,  // ::
    PathName,      // $, $box01, $'my box', $wall*/window?: the path after `$`, quotes removed
    Punct,         // ( ) [ ] , ; : . = + - * / ^ == != < > <= >= += -= *= /= & .. }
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
    bool quoted = false;        // a name in single quotes (`'My Name'`): never a keyword
};

class Lexer {
public:
    // `text` must outlive the lexer; `source` names the script in the tokens' locations. A
    // byte-order mark at the very start of the text is skipped.
    Lexer(const std::wstring& text, const MCHAR* source);

    // The next token; End at the end of the text, and again after it. Raises CompileError
    // (with its location) for text that is not a token.
    Token next();

private:
    Token read();
    bool skip_space_and_comments();
    bool continues_line() const;
    void read_token(Token& t);
    bool is_integer64_suffix(wchar_t c) const;
    void read_number(Token& t);
    void read_string(Token& t, bool verbatim);
    void read_hex_character(Token& t);
    void read_hash(Token& t);
    void read_quoted_name(Token& t);
    void read_path_name(Token& t);
    void read_punct(Token& t);
    int column() const { return static_cast<int>(pos - line_start) + 1; }
    SourceLocation here() const { return {source, line, column()}; }
    wchar_t peek(std::size_t ahead = 0) const {
        return pos + ahead < text.size() ? text[pos + ahead] : L'\0';
    }
    [[noreturn]] void fail(const std::wstring& msg) const { throw CompileError(msg, here()); }
    void new_line() {
        ++line;
        line_start = pos;
    }

    const std::wstring& text;
    const MCHAR* source;
    std::size_t pos = 0;
    std::size_t line_start = 0;
    int line = 1;
    // A token is handed out once the one after it is read: its space_after is that one's
    // space_before.
    Token pending;
    bool started = false;
    bool space_pending = true;  // whitespace (or a line start) lies before the next token
};

// How an error message shows a character of the script: itself when it is printable ASCII,
// otherwise its code ("U+0000"), so that a control character or a stray byte-order mark is
// visible in the report.
std::wstring describe_character(wchar_t c);

}  // namespace mxs::detail
