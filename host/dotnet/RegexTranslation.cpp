#include "host/dotnet/RegexTranslation.h"

#include "host/dotnet/DeepStack.h"
#include "host/dotnet/NetValue.h"

namespace dotnet {

namespace {

[[noreturn]] void refuse(const std::wstring& pattern, const std::wstring& why) {
    // A pattern may be megabytes long: the message quotes its start.
    constexpr std::size_t kQuoted = 1000;
    const std::wstring quoted =
        pattern.size() <= kQuoted ? pattern : pattern.substr(0, kQuoted) + L"...";
    throw NetException{L"parsing \"" + quoted + L"\" - " + why};
}

// The name of a group at `text[at]` up to `close`; advances `at` past the closing character.
std::wstring group_name(const std::wstring& pattern, std::size_t& at, wchar_t close) {
    const std::size_t end = pattern.find(close, at);
    if (end == std::wstring::npos || end == at) {
        refuse(pattern, L"Invalid group name: Group names must begin with a word character.");
    }
    std::wstring name = pattern.substr(at, end - at);
    at = end + 1;
    return name;
}

}  // namespace

TranslatedRegex translate_regex(const std::wstring& pattern, std::int64_t options) {
    using namespace RegexOptions;
    if (options & (kRightToLeft | kIgnorePatternWhitespace)) {
        throw NetException{
            L"RegexOptions.RightToLeft and IgnorePatternWhitespace are not supported."};
    }
    auto flags = std::regex_constants::ECMAScript;
    if (options & kIgnoreCase) {
        flags |= std::regex_constants::icase;
    }
    if (options & kMultiline) {
        flags |= std::regex_constants::multiline;
    }
    if (pattern.size() > kLongestPattern) {
        refuse(pattern, L"the pattern is longer than the " + std::to_wstring(kLongestPattern) +
                            L" characters patterns may have here.");
    }
    TranslatedRegex out;
    std::wstring text;
    std::size_t at = 0;
    if (pattern.compare(0, 4, L"(?i)") == 0) {
        flags |= std::regex_constants::icase;
        at = 4;
    }
    const bool explicit_capture = (options & kExplicitCapture) != 0;
    int groups = 0;
    std::size_t depth = 0;  // groups open at `at`
    bool in_class = false;
    while (at < pattern.size()) {
        const wchar_t c = pattern[at];
        if (c == L'\\' && at + 1 < pattern.size()) {
            const wchar_t next = pattern[at + 1];
            if (!in_class && next == L'A') {
                text += L'^';
                at += 2;
            } else if (!in_class && (next == L'z' || next == L'Z')) {
                text += L'$';
                at += 2;
            } else if (!in_class && next == L'k' && at + 2 < pattern.size() &&
                       (pattern[at + 2] == L'<' || pattern[at + 2] == L'\'')) {
                at += 3;
                const std::wstring name =
                    group_name(pattern, at, pattern[at - 1] == L'<' ? L'>' : L'\'');
                const auto it = out.names.find(name);
                if (it == out.names.end()) {
                    refuse(pattern, L"Reference to undefined group name " + name + L".");
                }
                text += L"\\" + std::to_wstring(it->second);
            } else {
                text += pattern.substr(at, 2);
                at += 2;
            }
            continue;
        }
        if (in_class) {
            in_class = c != L']';
            text += c;
            ++at;
            continue;
        }
        if (c == L'[') {
            in_class = true;
            text += c;
            ++at;
            // A ']' first in a class is a literal in .NET.
            if (at < pattern.size() && pattern[at] == L'^') {
                text += pattern[at++];
            }
            if (at < pattern.size() && pattern[at] == L']') {
                text += L"\\]";
                ++at;
            }
            continue;
        }
        if (c == L'.' && (options & kSingleline)) {
            text += L"[\\s\\S]";
            ++at;
            continue;
        }
        if (c != L'(') {
            depth -= c == L')' && depth > 0 ? 1 : 0;
            text += c;
            ++at;
            continue;
        }
        if (++depth > kDeepestGroupNesting) {
            refuse(pattern, L"groups are nested more than " +
                                std::to_wstring(kDeepestGroupNesting) + L" deep.");
        }
        if (at + 1 >= pattern.size() || pattern[at + 1] != L'?') {
            // A plain group captures unless ExplicitCapture says only named ones do.
            if (explicit_capture) {
                text += L"(?:";
            } else {
                ++groups;
                text += L'(';
            }
            ++at;
            continue;
        }
        const wchar_t kind = at + 2 < pattern.size() ? pattern[at + 2] : L'\0';
        if (kind == L':' || kind == L'=' || kind == L'!') {
            text += pattern.substr(at, 3);
            at += 3;
        } else if ((kind == L'<' || kind == L'\'') && at + 3 < pattern.size() &&
                   pattern[at + 3] != L'=' && pattern[at + 3] != L'!') {
            at += 3;
            const std::wstring name = group_name(pattern, at, kind == L'<' ? L'>' : L'\'');
            ++groups;
            // A name that is a number names that group, as in .NET.
            out.names[name] = groups;
            text += L'(';
        } else if (kind == L'<') {
            refuse(pattern, L"lookbehind is not supported here.");
        } else {
            refuse(pattern, L"this grouping construct is not supported here.");
        }
    }
    try {
        // The standard library compiles by recursive descent, a few frames per character.
        with_stack_for(text.size(), [&] { out.regex = std::wregex(text, flags); });
    } catch (const std::regex_error& e) {
        refuse(pattern,
               std::wstring(e.what(), e.what() + std::char_traits<char>::length(e.what())));
    }
    out.text = std::move(text);
    return out;
}

}  // namespace dotnet
