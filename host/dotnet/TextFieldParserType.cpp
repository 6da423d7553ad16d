// Microsoft.VisualBasic.FileIO.TextFieldParser: delimited text (CSV) read record by record, as
// public spreadsheet readers use it. The file is read whole when the parser is made (only a
// regular file the script names); blank lines are skipped, and a quoted field may hold
// delimiters, doubled quotes and line breaks. Fixed-width fields and comment tokens are not
// supported.
#include <string>
#include <vector>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/SystemTypes.h"
#include "host/text/Utf8.h"

namespace dotnet {

namespace {

const wchar_t* kParser = L"Microsoft.VisualBasic.FileIO.TextFieldParser";

class TextFieldParserObject : public Object {
public:
    explicit TextFieldParserObject(std::wstring content)
        : Object(type_named(kParser)), text(std::move(content)) {}

    std::wstring text;
    std::size_t at = 0;
    long long line = 1;  // the line `at` is on
    std::vector<std::wstring> delimiters;
    bool quoted_fields = true;
    bool trim = true;

    bool at_line_end() const { return at >= text.size() || text[at] == L'\n' || text[at] == L'\r'; }
    void skip_line_end() {
        if (at < text.size() && text[at] == L'\r') {
            ++at;
        }
        if (at < text.size() && text[at] == L'\n') {
            ++at;
        }
        ++line;
    }
    // Blank lines are no records.
    void skip_blank_lines() {
        while (at < text.size() && (text[at] == L'\n' || text[at] == L'\r')) {
            skip_line_end();
        }
    }
    bool end_of_data() {
        skip_blank_lines();
        return at >= text.size();
    }
    std::wstring read_line() {
        const std::size_t start = at;
        while (!at_line_end()) {
            ++at;
        }
        std::wstring out = text.substr(start, at - start);
        skip_line_end();
        return out;
    }
    // The delimiter starting at `at`, if any: its length.
    std::size_t delimiter_here() const {
        for (const std::wstring& d : delimiters) {
            if (!d.empty() && text.compare(at, d.size(), d) == 0) {
                return d.size();
            }
        }
        return 0;
    }
    std::vector<NetValue> read_fields();
};

std::wstring trimmed(const std::wstring& s) {
    const std::size_t first = s.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return L"";
    }
    return s.substr(first, s.find_last_not_of(L" \t") - first + 1);
}

std::vector<NetValue> TextFieldParserObject::read_fields() {
    if (delimiters.empty()) {
        throw NetException{
            L"System.ArgumentException: Unable to read the fields: no delimiters have been set."};
    }
    std::vector<NetValue> fields;
    const long long record_line = line;
    for (;;) {
        std::wstring field;
        std::size_t probe = at;
        while (probe < text.size() && (text[probe] == L' ' || text[probe] == L'\t')) {
            ++probe;
        }
        if (quoted_fields && probe < text.size() && text[probe] == L'"') {
            at = probe + 1;
            for (;;) {
                if (at >= text.size()) {
                    throw NetException{
                        L"Microsoft.VisualBasic.FileIO.MalformedLineException: "
                        L"Line " +
                        std::to_wstring(record_line) +
                        L" cannot be parsed using the current Delimiters."};
                }
                if (text[at] == L'"') {
                    if (at + 1 < text.size() && text[at + 1] == L'"') {
                        field += L'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                if (text[at] == L'\n') {
                    ++line;
                }
                field += text[at++];
            }
            while (at < text.size() && (text[at] == L' ' || text[at] == L'\t')) {
                ++at;
            }
        } else {
            while (!at_line_end() && delimiter_here() == 0) {
                field += text[at++];
            }
            if (trim) {
                field = trimmed(field);
            }
        }
        fields.emplace_back(field);
        if (const std::size_t d = delimiter_here()) {
            at += d;
            continue;
        }
        if (!at_line_end()) {
            throw NetException{L"Microsoft.VisualBasic.FileIO.MalformedLineException: Line " +
                               std::to_wstring(record_line) +
                               L" cannot be parsed using the current Delimiters."};
        }
        skip_line_end();
        return fields;
    }
}

TextFieldParserObject& parser(Object* o) {
    return self_as<TextFieldParserObject>(o, kParser);
}

std::vector<std::wstring> strings_of(const NetValue& v) {
    std::vector<std::wstring> out;
    for (const NetValue& s : self_as<ArrayObject>(object_of(v).get(), L"System.Array").items) {
        out.push_back(string_of(s));
    }
    return out;
}

}  // namespace

void define_text_field_parser_type() {
    const wchar_t* S = L"System.String";
    const wchar_t* SA = L"System.String[]";
    const wchar_t* B = L"System.Boolean";
    const wchar_t* V = L"System.Void";
    using Args = const std::vector<NetValue>&;
    define_type(kParser, TypeKind::Class)
        .constructor({S},
                     [](Args a) -> ObjectRef {
                         return std::make_shared<TextFieldParserObject>(read_file_text(a[0]));
                     })
        .method(L"SetDelimiters", {SA}, V,
                [](Object* s, Args a) -> NetValue {
                    parser(s).delimiters = strings_of(a[0]);
                    return std::monostate{};
                })
        .method(L"SetDelimiters", {S}, V,
                [](Object* s, Args a) -> NetValue {
                    parser(s).delimiters = {string_of(a[0])};
                    return std::monostate{};
                })
        .property(
            L"HasFieldsEnclosedInQuotes", B,
            [](Object* s) -> NetValue { return parser(s).quoted_fields; },
            [](Object* s, const NetValue& v) { parser(s).quoted_fields = bool_of(v); })
        .property(
            L"TrimWhiteSpace", B, [](Object* s) -> NetValue { return parser(s).trim; },
            [](Object* s, const NetValue& v) { parser(s).trim = bool_of(v); })
        .property(L"EndOfData", B, [](Object* s) -> NetValue { return parser(s).end_of_data(); })
        // -1 once the data is read, as .NET gives.
        .property(L"LineNumber", L"System.Int64",
                  [](Object* s) -> NetValue {
                      TextFieldParserObject& p = parser(s);
                      return p.end_of_data() ? std::int64_t{-1} : std::int64_t{p.line};
                  })
        .method(L"ReadFields", {}, SA,
                [](Object* s, Args) -> NetValue {
                    TextFieldParserObject& p = parser(s);
                    if (p.end_of_data()) {
                        return std::monostate{};
                    }
                    return make_array(type_named(L"System.String"), p.read_fields());
                })
        .method(L"ReadLine", {}, S,
                [](Object* s, Args) -> NetValue {
                    TextFieldParserObject& p = parser(s);
                    if (p.at >= p.text.size()) {
                        return std::monostate{};
                    }
                    return p.read_line();
                })
        .method(L"Close", {}, V, [](Object*, Args) -> NetValue { return std::monostate{}; })
        .method(L"Dispose", {}, V, [](Object*, Args) -> NetValue { return std::monostate{}; });
}

}  // namespace dotnet
