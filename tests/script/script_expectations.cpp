// A test script states what it must do in comments of its own, each on a line of its own,
// starting at the line's first column:
//
//   -- expect: TEXT                       the printed form (sprin1) of the last value is TEXT
//   -- expect output: TEXT                the script prints the line TEXT (newline included);
//                                         one comment per line, in order; "-- expect output:"
//                                         alone is an empty line
//   -- expect output (no newline): TEXT   the script prints TEXT last, with no newline after it
//   -- expect error: LINE:COLUMN MESSAGE  the script fails; its report's first line is
//                                         "-- MESSAGE" and it points at LINE, COLUMN of the file
//   -- expect called from: FRAME          one line of that report's call stack ("inner(), line
//                                         1", "top level, line 3"), innermost first, all of them
//
// What a file states is checked exactly, and what it does not state must not happen: no
// `expect error` means the script must not fail, no `expect output` that it prints nothing. A
// file needs at least one expectation. Any other comment whose first word is "expect" (in any
// case, "--expect:", "-- Expect:", "-- expect ouput:") is a mistake and fails the file, so that a
// typing error cannot turn a check into a comment.
#include "tests/script/script_expectations.h"
#include "tests/support/utf8_text.h"

#include <sstream>

namespace {

bool starts_with(const std::wstring& s, const std::wstring& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool is_letter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// "--", optional blanks, then the word "expect" in any case: meant as an expectation.
bool looks_like_expectation(const std::wstring& line) {
    std::size_t i = line.find_first_not_of(L" \t");
    if (i == std::wstring::npos || line.compare(i, 2, L"--") != 0) {
        return false;
    }
    i = line.find_first_not_of(L" \t", i + 2);
    if (i == std::wstring::npos || line.size() < i + 6) {
        return false;
    }
    for (const wchar_t c : std::wstring(L"expect")) {
        if (line[i] != c && line[i] != c - (L'a' - L'A')) {
            return false;
        }
        ++i;
    }
    return i == line.size() || !is_letter(line[i]);
}

// Reads a whole number at `at`, moving past it; -1 when there is none.
int read_number(const std::wstring& text, std::size_t& at) {
    int n = -1;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && n < 1000000) {
        n = (n < 0 ? 0 : n * 10) + (text[at++] - L'0');
    }
    return n;
}

// Reads "LINE:COLUMN MESSAGE"; false when it is not that.
bool read_error(const std::wstring& text, ExpectedError& error) {
    std::size_t at = 0;
    error.line = read_number(text, at);
    if (at >= text.size() || text[at++] != L':') {
        return false;
    }
    error.column = read_number(text, at);
    if (at >= text.size() || text[at++] != L' ') {
        return false;
    }
    error.message = text.substr(at);
    return error.line > 0 && error.column > 0 && !error.message.empty();
}

class Reader {
public:
    ReadExpectations read(const std::wstring& script) {
        std::wistringstream lines(script);
        std::wstring line;
        while (problem.empty() && std::getline(lines, line)) {
            ++number;
            if (!line.empty() && line.back() == L'\r') {
                line.pop_back();
            }
            if (looks_like_expectation(line)) {
                take(line);
            }
        }
        if (problem.empty() && !any) {
            problem = "no expectation: a test script needs at least one \"-- expect\" comment";
        }
        if (problem.empty() && done.result && done.error) {
            problem = "a script cannot both end with a value and fail";
        }
        return {done, problem};
    }

private:
    void take(const std::wstring& line) {
        any = true;
        if (output_ended && starts_with(line, L"-- expect output")) {
            fail("output after \"-- expect output (no newline):\"");
        } else if (starts_with(line, L"-- expect: ")) {
            if (done.result) {
                fail("a second \"-- expect:\"");
            } else {
                done.result = text_after(line, L"-- expect: ");
            }
        } else if (line == L"-- expect output:") {
            done.output += L"\n";
        } else if (starts_with(line, L"-- expect output: ")) {
            done.output += line.substr(18) + L"\n";
        } else if (starts_with(line, L"-- expect output (no newline): ")) {
            done.output += text_after(line, L"-- expect output (no newline): ");
            output_ended = true;
        } else if (starts_with(line, L"-- expect error: ")) {
            ExpectedError error;
            if (done.error) {
                fail("a second \"-- expect error:\"");
            } else if (!read_error(line.substr(17), error)) {
                fail("\"-- expect error:\" needs LINE:COLUMN MESSAGE, got: " + narrow(line));
            } else {
                done.error = error;
            }
        } else if (starts_with(line, L"-- expect called from: ")) {
            if (!done.error) {
                fail("\"-- expect called from:\" before its \"-- expect error:\"");
            } else {
                done.error->called_from.push_back(text_after(line, L"-- expect called from: "));
            }
        } else {
            fail("not an expectation: " + narrow(line));
        }
    }

    // The text after `key`, which must not be empty.
    std::wstring text_after(const std::wstring& line, const std::wstring& key) {
        const std::wstring text = line.substr(key.size());
        if (text.empty()) {
            fail("nothing after \"" + narrow(key) + "\"");
        }
        return text;
    }

    void fail(const std::string& what) {
        if (problem.empty()) {
            problem = "line " + std::to_string(number) + ": " + what;
        }
    }

    ScriptExpectations done;
    std::string problem;
    int number = 0;
    bool any = false;
    bool output_ended = false;
};

}  // namespace

ReadExpectations read_expectations(const std::wstring& script) {
    return Reader().read(script);
}

std::wstring expected_report(const ExpectedError& error, const std::wstring& source_name) {
    std::wstring report = L"-- " + error.message + L"\n-- at line " + std::to_wstring(error.line) +
                          L", column " + std::to_wstring(error.column) + L" in " + source_name;
    for (const std::wstring& frame : error.called_from) {
        report += L"\n-- called from " + frame;
    }
    return report;
}
