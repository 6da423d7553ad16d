#include "host/dotnet/RegexPattern.h"

#include <algorithm>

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

std::wstring error_text(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, 256);
    return length < 0 ? L"error " + std::to_wstring(code) : std::wstring(buffer, buffer + length);
}

// .NET's own words for the pattern faults scripts make most; the others keep the library's.
const wchar_t* net_error_text(int code) {
    switch (code) {
        case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
            return L"Not enough )'s.";
        case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
            return L"Too many )'s.";
        case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
            return L"Unterminated [] set.";
        case PCRE2_ERROR_QUANTIFIER_INVALID:
            return L"Quantifier {x,y} following nothing.";
        case PCRE2_ERROR_END_BACKSLASH:
            return L"Illegal \\ at end of pattern.";
        default:
            return nullptr;
    }
}

std::uint32_t compile_options(std::int64_t options) {
    using namespace RegexOptions;
    // Code points, with \w, \d, \s and \b over all of Unicode as in .NET; \uFFFF and \xFF
    // escapes as .NET writes them; a script string that is no valid UTF-32 still matches.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_BSUX | PCRE2_MATCH_INVALID_UTF;
    if (options & kIgnoreCase) {
        flags |= PCRE2_CASELESS;
    }
    if (options & kMultiline) {
        flags |= PCRE2_MULTILINE;
    }
    if (options & kExplicitCapture) {
        flags |= PCRE2_NO_AUTO_CAPTURE;
    }
    if (options & kSingleline) {
        flags |= PCRE2_DOTALL;
    }
    if (options & kIgnorePatternWhitespace) {
        flags |= PCRE2_EXTENDED;
    }
    return flags;
}

// The names PCRE2 gives groups, by its group number.
std::map<std::uint32_t, std::wstring> group_names(const pcre2_code* code) {
    std::uint32_t count = 0;
    std::uint32_t entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    std::map<std::uint32_t, std::wstring> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        const PCRE2_SPTR entry = table + i * entry_size;
        // One code unit of group number, then the name, ended by a zero.
        std::wstring name;
        for (PCRE2_SPTR c = entry + 1; *c != 0; ++c) {
            name += static_cast<wchar_t>(*c);
        }
        names[entry[0]] = std::move(name);
    }
    return names;
}

}  // namespace

CompiledRegex compile_regex(const std::wstring& pattern, std::int64_t options) {
    if (options & RegexOptions::kRightToLeft) {
        throw NetException{L"RegexOptions.RightToLeft is not supported."};
    }
    const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    pcre2_set_parens_nest_limit(context.get(), kDeepestGroupNesting);
    int error = 0;
    PCRE2_SIZE error_at = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     compile_options(options), &error, &error_at, context.get());
    if (!code) {
        if (error == PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP) {
            refuse(pattern, L"groups are nested more than " +
                                std::to_wstring(kDeepestGroupNesting) + L" deep.");
        }
        if (const wchar_t* net_text = net_error_text(error)) {
            refuse(pattern, net_text);
        }
        refuse(pattern, error_text(error) + L" at offset " + std::to_wstring(error_at) + L".");
    }
    CompiledRegex out;
    out.code.reset(code, &pcre2_code_free);
    // Machine code where PCRE2 has it for this processor; the interpreter otherwise.
    out.jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;

    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    const std::map<std::uint32_t, std::wstring> named = group_names(code);
    out.pcre_group.push_back(0);
    for (std::uint32_t g = 1; g <= captures; ++g) {
        if (named.count(g) == 0) {
            out.pcre_group.push_back(g);
        }
    }
    for (const auto& [g, name] : named) {
        out.names[name] = static_cast<int>(out.pcre_group.size());
        out.pcre_group.push_back(g);
    }
    return out;
}

}  // namespace dotnet
