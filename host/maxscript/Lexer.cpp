#include "host/maxscript/Lexer.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

namespace {

bool ident_start(wchar_t c) {
    return std::iswalpha(static_cast<wint_t>(c)) || c == L'_';
}

bool ident_char(wchar_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
}

}  // namespace

bool is_plain_name(std::wstring_view text) {
    if (text.empty() || !ident_start(text[0])) {
        return false;
    }
    for (const wchar_t c : text) {
        if (!ident_char(c)) {
            return false;
        }
    }
    return true;
}

std::wstring describe_character(wchar_t c) {
    if (c > L' ' && c < 0x7F) {
        return std::wstring(1, c);
    }
    wchar_t code[16];
    std::swprintf(code, 16, L"U+%04X", static_cast<unsigned>(c));
    return code;
}

Lexer::Lexer(const std::wstring& script, const MCHAR* source_name)
    : text(script), source(source_name) {
    if (!text.empty() && text[0] == kByteOrderMark) {
        pos = line_start = 1;
    }
}

Token Lexer::next() {
    if (!started) {
        pending = read();
        started = true;
    }
    Token t = std::move(pending);
    if (t.kind == Tok::End) {
        t.space_after = true;
        pending = t;
        return t;
    }
    pending = read();
    t.space_after = pending.space_before;
    return t;
}

Token Lexer::read() {
    space_pending = skip_space_and_comments() || space_pending;
    Token t;
    t.at = here();
    if (pos >= text.size()) {
        t.space_before = true;
        return t;
    }
    t.space_before = space_pending;
    read_token(t);
    space_pending = false;
    if (t.kind == Tok::Newline) {
        // Blank lines and repeated `;` mean nothing more than one line end does.
        while (true) {
            skip_space_and_comments();
            if (pos >= text.size() || (text[pos] != L'\n' && text[pos] != L';')) {
                break;
            }
            if (text[pos++] == L'\n') {
                new_line();
            }
        }
        space_pending = true;
    }
    return t;
}

// Returns whether anything was skipped. A backslash before the end of a line joins the
// next line to this one.
bool Lexer::skip_space_and_comments() {
    bool skipped = false;
    while (pos < text.size()) {
        const wchar_t c = text[pos];
        if (c == L' ' || c == L'\t' || c == L'\r') {
            ++pos;
        } else if (c == L'-' && peek(1) == L'-') {
            while (pos < text.size() && text[pos] != L'\n') {
                ++pos;
            }
        } else if (c == L'/' && peek(1) == L'*') {
            const SourceLocation start = here();
            pos += 2;
            while (pos < text.size() && !(text[pos] == L'*' && peek(1) == L'/')) {
                if (text[pos++] == L'\n') {
                    new_line();
                }
            }
            if (pos >= text.size()) {
                throw CompileError(L"Unterminated comment", start);
            }
            pos += 2;
        } else if (c == L'\\' && continues_line()) {
            while (text[pos] != L'\n') {
                ++pos;
            }
            ++pos;
            new_line();
        } else {
            break;
        }
        skipped = true;
    }
    return skipped;
}

bool Lexer::continues_line() const {
    std::size_t p = pos + 1;
    while (p < text.size() && (text[p] == L' ' || text[p] == L'\t' || text[p] == L'\r')) {
        ++p;
    }
    if (p + 1 < text.size() && text[p] == L'-' && text[p + 1] == L'-') {
        while (p < text.size() && text[p] != L'\n') {
            ++p;
        }
    }
    return p < text.size() && text[p] == L'\n';
}

void Lexer::read_token(Token& t) {
    const wchar_t c = text[pos];
    if (c == L'\n' || c == L';') {
        t.kind = Tok::Newline;
        t.text = c == L';' ? L";" : L"\n";
        ++pos;
        if (c == L'\n') {
            new_line();
        }
    } else if (ident_start(c)) {
        const std::size_t start = pos;
        while (pos < text.size() && ident_char(text[pos])) {
            ++pos;
        }
        t.kind = Tok::Identifier;
        t.text = text.substr(start, pos - start);
    } else if (c == L'\'') {
        ++pos;
        t.kind = Tok::Identifier;
        read_quoted_name(t);
    } else if (std::iswdigit(static_cast<wint_t>(c)) ||
               (c == L'.' && std::iswdigit(static_cast<wint_t>(peek(1))))) {
        read_number(t);
    } else if (c == L'"') {
        ++pos;
        read_string(t, false);
    } else if (c == L'@' && peek(1) == L'"') {
        pos += 2;
        read_string(t, true);
    } else if (c == L'#') {
        read_hash(t);
    } else if (c == L'$') {
        ++pos;
        read_path_name(t);
    } else if (c == L':' && peek(1) == L':') {
        t.kind = Tok::GlobalPrefix;
        t.text = L"::";
        pos += 2;
    } else {
        read_punct(t);
    }
}

// `L` after the digits makes an Integer64, unless it starts a longer word.
bool Lexer::is_integer64_suffix(wchar_t c) const {
    return (c == L'L' || c == L'l') && !ident_char(peek(1));
}

void Lexer::read_number(Token& t) {
    const std::size_t start = pos;
    if (text[pos] == L'0' && (peek(1) == L'x' || peek(1) == L'X')) {
        pos += 2;
        while (pos < text.size() && std::iswxdigit(static_cast<wint_t>(text[pos]))) {
            ++pos;
        }
        const std::wstring digits = text.substr(start + 2, pos - start - 2);
        if (digits.empty()) {
            fail(L"Bad hexadecimal number");
        }
        errno = 0;
        const unsigned long long v = std::wcstoull(digits.c_str(), nullptr, 16);
        t.text = text.substr(start, pos - start);
        if (errno == 0 && is_integer64_suffix(peek())) {
            ++pos;
            t.kind = Tok::Integer64;
            t.int64_value = static_cast<long long>(v);
            return;
        }
        if (errno != 0 || v > 0xFFFFFFFFull) {
            fail(L"Number too large: " + t.text);
        }
        t.kind = Tok::Integer;
        t.int_value = static_cast<int>(static_cast<unsigned>(v));
        return;
    }
    bool is_float = false;
    while (pos < text.size() && std::iswdigit(static_cast<wint_t>(text[pos]))) {
        ++pos;
    }
    // `1..3` in a bit array is a range, not the float `1.` followed by `.3`.
    if (peek() == L'.' && !ident_start(peek(1)) && peek(1) != L'.') {
        is_float = true;
        ++pos;
        while (pos < text.size() && std::iswdigit(static_cast<wint_t>(text[pos]))) {
            ++pos;
        }
    }
    if ((peek() == L'e' || peek() == L'E') &&
        (std::iswdigit(static_cast<wint_t>(peek(1))) ||
         ((peek(1) == L'-' || peek(1) == L'+') && std::iswdigit(static_cast<wint_t>(peek(2)))))) {
        is_float = true;
        pos += 2;
        while (pos < text.size() && std::iswdigit(static_cast<wint_t>(text[pos]))) {
            ++pos;
        }
    }
    t.text = text.substr(start, pos - start);
    if (is_float) {
        t.kind = Tok::Float;
        t.float_value = std::wcstof(t.text.c_str(), nullptr);
    } else {
        errno = 0;
        const long long v = std::wcstoll(t.text.c_str(), nullptr, 10);
        if (errno == 0 && is_integer64_suffix(peek())) {
            ++pos;
            t.kind = Tok::Integer64;
            t.int64_value = v;
            return;
        }
        if (errno != 0 || v > 2147483647LL) {
            fail(L"Number too large: " + t.text);
        }
        t.kind = Tok::Integer;
        t.int_value = static_cast<int>(v);
    }
    if (peek() == L'd' || peek() == L'D') {
        ++pos;  // double suffix: kept as a float
        t.kind = Tok::Float;
        t.float_value = std::wcstof(t.text.c_str(), nullptr);
    } else if (ident_char(peek())) {
        fail(L"Bad number: " + t.text + peek());
    }
}

void Lexer::read_string(Token& t, bool verbatim) {
    t.kind = Tok::String;
    while (true) {
        if (pos >= text.size()) {
            throw CompileError(L"Unterminated string", t.at);
        }
        const wchar_t c = text[pos++];
        if (c == L'"') {
            break;
        }
        if (c == L'\n') {
            new_line();
        }
        if (c == L'\\' && !verbatim) {
            if (pos >= text.size()) {
                throw CompileError(L"Unterminated string", t.at);
            }
            const wchar_t e = text[pos++];
            switch (e) {
                case L'n':
                    t.text += L'\n';
                    break;
                case L't':
                    t.text += L'\t';
                    break;
                case L'r':
                    t.text += L'\r';
                    break;
                case L'"':
                case L'\\':
                case L'%':
                case L'*':
                case L'?':
                    t.text += e;
                    break;
                case L'x':
                    read_hex_character(t);
                    break;
                default:
                    t.text += L'\\';
                    t.text += e;
            }
            continue;
        }
        t.text += c;
    }
}

// `'My Name'` (after its opening quote): any characters but a quote or a line end, at least one.
void Lexer::read_quoted_name(Token& t) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != L'\'' && text[pos] != L'\n') {
        ++pos;
    }
    if (pos >= text.size() || text[pos] != L'\'') {
        throw CompileError(L"Unterminated quoted name", t.at);
    }
    if (pos == start) {
        throw CompileError(L"Empty quoted name", t.at);
    }
    t.text = text.substr(start, pos - start);
    t.quoted = true;
    ++pos;
}

// A node's path after `$`: names (plain or in single quotes), the wildcards `*` and `?`, and
// `/` between the levels of a hierarchy. It ends at anything else (`$box01.pos` reads a property
// of the path `box01`); `$` alone is the path "".
void Lexer::read_path_name(Token& t) {
    t.kind = Tok::PathName;
    while (pos < text.size()) {
        const wchar_t c = text[pos];
        if (c == L'\'') {
            ++pos;
            Token quoted;
            quoted.at = t.at;
            read_quoted_name(quoted);
            t.text += quoted.text;
        } else if (ident_char(c) || c == L'*' || c == L'?' || c == L'/') {
            t.text += c;
            ++pos;
        } else {
            break;
        }
    }
}

// `\xa9`: the character of the hexadecimal digits that follow (all of them); `\x` without
// digits stays as written.
void Lexer::read_hex_character(Token& t) {
    const std::size_t start = pos;
    while (pos < text.size() && std::iswxdigit(static_cast<wint_t>(text[pos])) && pos - start < 8) {
        ++pos;
    }
    if (pos == start) {
        t.text += L"\\x";
        return;
    }
    const unsigned long code = std::wcstoul(text.substr(start, pos - start).c_str(), nullptr, 16);
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        const int escape_column = static_cast<int>(start - 2 - line_start) + 1;  // at the `\`
        throw CompileError(L"Bad character code in string: \\x" + text.substr(start, pos - start),
                           {source, line, escape_column});
    }
    if (sizeof(wchar_t) == 2 && code > 0xFFFF) {  // a surrogate pair where wchar_t is 16 bits
        t.text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
        t.text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        return;
    }
    t.text += static_cast<wchar_t>(code);
}

void Lexer::read_hash(Token& t) {
    ++pos;
    if (peek() == L'(') {
        ++pos;
        t.kind = Tok::ArrayOpen;
        t.text = L"#(";
        return;
    }
    if (peek() == L'{') {
        ++pos;
        t.kind = Tok::BitArrayOpen;
        t.text = L"#{";
        return;
    }
    if (peek() == L'\'') {
        ++pos;
        t.kind = Tok::NameLiteral;
        read_quoted_name(t);
        return;
    }
    const std::size_t start = pos;
    while (pos < text.size() && ident_char(text[pos])) {
        ++pos;
    }
    if (pos == start) {
        fail(L"Bad name literal after #");
    }
    t.kind = Tok::NameLiteral;
    t.text = text.substr(start, pos - start);
}

void Lexer::read_punct(Token& t) {
    static const wchar_t* const two_char[] = {L"==", L"!=", L"<=", L">=", L"+=",
                                              L"-=", L"*=", L"/=", L".."};
    t.kind = Tok::Punct;
    for (const wchar_t* op : two_char) {
        if (text[pos] == op[0] && peek(1) == op[1]) {
            t.text = op;
            pos += 2;
            return;
        }
    }
    const std::wstring singles = L"()[],:.=+-*/^<>&}";
    if (singles.find(text[pos]) == std::wstring::npos) {
        fail(L"Unexpected character: " + describe_character(text[pos]));
    }
    t.text = std::wstring(1, text[pos]);
    ++pos;
}

}  // namespace mxs::detail
