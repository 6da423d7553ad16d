#include "host/dotnet/RegexMatching.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <variant>

#include "host/dotnet/NetValue.h"
#include "host/dotnet/ScriptClock.h"
#include "host/dotnet/StringLimit.h"
#include "maxscript/maxscript.h"

namespace dotnet {

namespace {

// Bounds of one search: the steps the engine may take and the memory its backtracking may hold.
// A pattern that backtracks exponentially (`(a+)+$` over thirty a's and a b) reaches the step
// bound in a fraction of a second and ends with .NET's timeout error, where it would otherwise
// run for hours.
constexpr std::uint32_t kMostSteps = 10'000'000;
constexpr std::uint32_t kMostBacktrackingKiB = 512 * 1024;
// Machine code backtracks on a stack of its own, reserved once per thread and filled as
// needed: deep enough for a pattern of a few hundred nested groups over thousands of
// characters, which the interpreter's larger frames on the heap could not hold.
constexpr std::size_t kMachineCodeStackBytes = 512u << 20;

pcre2_jit_stack* machine_code_stack() {
    struct Owned {
        pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, kMachineCodeStackBytes, nullptr);
        ~Owned() { pcre2_jit_stack_free(stack); }
    };
    thread_local const Owned owned;
    return owned.stack;
}

[[noreturn]] void raise_search_error(int code) {
    if (code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT) {
        throw NetException{
            L"System.Text.RegularExpressions.RegexMatchTimeoutException: The RegEx engine has "
            L"timed out while trying to match a pattern to an input string. This can occur for "
            L"many reasons, including very large inputs or excessive backtracking caused by "
            L"nested quantifiers, back-references and other factors."};
    }
    if (code == PCRE2_ERROR_HEAPLIMIT || code == PCRE2_ERROR_NOMEMORY) {
        throw NetException{
            L"The regular expression needs more memory than it may have here to search this "
            L"input."};
    }
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, 256);
    throw NetException{
        L"The regular expression failed: " +
        (length < 0 ? std::to_wstring(code) : std::wstring(buffer, buffer + length))};
}

// One search from `from`: PCRE2's result code, the spans in `match` on success.
class Searcher {
public:
    explicit Searcher(const CompiledRegex& p)
        : pattern(p),
          data(pcre2_match_data_create_from_pattern(p.code.get(), nullptr), &pcre2_match_data_free),
          context(pcre2_match_context_create(nullptr), &pcre2_match_context_free) {
        pcre2_set_match_limit(context.get(), kMostSteps);
        pcre2_set_depth_limit(context.get(), kMostSteps);
        pcre2_set_heap_limit(context.get(), kMostBacktrackingKiB);
        if (p.jit) {
            pcre2_jit_stack_assign(context.get(), nullptr, machine_code_stack());
        }
    }

    bool search(const std::wstring& input, std::size_t from, MatchSpans& spans) {
        const auto subject = reinterpret_cast<PCRE2_SPTR>(input.data());
        // Machine code keeps its frames on a small stack of its own; what does not fit there is
        // searched again by the interpreter, whose frames are on the heap.
        int rc = PCRE2_ERROR_JIT_STACKLIMIT;
        if (pattern.jit) {
            rc = pcre2_jit_match(pattern.code.get(), subject, input.size(), from, 0, data.get(),
                                 context.get());
        }
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            rc = pcre2_match(pattern.code.get(), subject, input.size(), from, PCRE2_NO_JIT,
                             data.get(), context.get());
        }
        if (rc == PCRE2_ERROR_NOMATCH) {
            return false;
        }
        if (rc < 0) {
            raise_search_error(rc);
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        const std::uint32_t pairs = pcre2_get_ovector_count(data.get());
        spans.assign(pattern.pcre_group.size(), GroupSpan{});
        for (std::size_t g = 0; g < pattern.pcre_group.size(); ++g) {
            const std::uint32_t n = pattern.pcre_group[g];
            if (n < pairs && ovector[2 * n] != PCRE2_UNSET) {
                spans[g] = {true, ovector[2 * n], ovector[2 * n + 1] - ovector[2 * n]};
            }
        }
        return true;
    }

private:
    const CompiledRegex& pattern;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data;
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context;
};

// A replacement pattern parsed once: literal text and references to parts of each match.
struct GroupRef {
    int group;
};
enum class Part { Before, After, LastGroup, WholeInput };
using ReplacementPiece = std::variant<std::wstring, GroupRef, Part>;

[[noreturn]] void refuse_replacement(const std::wstring& replacement, const wchar_t* why) {
    throw NetException{L"parsing \"" + replacement + L"\" - " + why};
}

bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// The decimal number at `at` (advanced past it); .NET refuses one past Int32.MaxValue.
int scan_decimal(const std::wstring& replacement, std::size_t& at) {
    std::int64_t n = 0;
    while (at < replacement.size() && is_digit(replacement[at])) {
        n = n * 10 + (replacement[at] - L'0');
        if (n > std::numeric_limits<std::int32_t>::max()) {
            refuse_replacement(replacement,
                               L"Capture group numbers must be less than or equal to "
                               L"Int32.MaxValue.");
        }
        ++at;
    }
    return static_cast<int>(n);
}

// The piece a '$' at `at` starts, or nothing when it is a literal '$'; advances `at` past it.
bool scan_dollar(const std::wstring& r, std::size_t& at, const CompiledRegex& pattern,
                 int group_count, ReplacementPiece& piece) {
    std::size_t i = at + 1;
    if (i >= r.size()) {
        return false;
    }
    const auto is_group = [&](int n) { return n >= 0 && n <= group_count; };
    if (r[i] == L'{') {
        ++i;
        if (i < r.size() && is_digit(r[i])) {
            const int n = scan_decimal(r, i);
            if (i < r.size() && r[i] == L'}' && is_group(n)) {
                piece = GroupRef{n};
                at = i + 1;
                return true;
            }
            return false;
        }
        const std::size_t close = r.find(L'}', i);
        if (close == std::wstring::npos) {
            return false;
        }
        const auto named = pattern.names.find(r.substr(i, close - i));
        if (named == pattern.names.end()) {
            return false;
        }
        piece = GroupRef{named->second};
        at = close + 1;
        return true;
    }
    if (is_digit(r[i])) {
        const int n = scan_decimal(r, i);
        if (!is_group(n)) {
            return false;
        }
        piece = GroupRef{n};
        at = i;
        return true;
    }
    switch (r[i]) {
        case L'$':
            piece = std::wstring(L"$");
            break;
        case L'&':
            piece = GroupRef{0};
            break;
        case L'`':
            piece = Part::Before;
            break;
        case L'\'':
            piece = Part::After;
            break;
        case L'+':
            piece = Part::LastGroup;
            break;
        case L'_':
            piece = Part::WholeInput;
            break;
        default:
            return false;
    }
    at = i + 1;
    return true;
}

std::vector<ReplacementPiece> parse_replacement(const std::wstring& r,
                                                const CompiledRegex& pattern) {
    const int group_count = pattern.group_count();
    std::vector<ReplacementPiece> pieces;
    std::wstring literal;
    for (std::size_t at = 0; at < r.size();) {
        ReplacementPiece piece;
        if (r[at] == L'$' && scan_dollar(r, at, pattern, group_count, piece)) {
            if (const auto* text = std::get_if<std::wstring>(&piece)) {
                literal += *text;
                continue;
            }
            if (!literal.empty()) {
                pieces.emplace_back(std::move(literal));
                literal.clear();
            }
            pieces.push_back(piece);
            continue;
        }
        literal += r[at++];
    }
    if (!literal.empty()) {
        pieces.emplace_back(std::move(literal));
    }
    return pieces;
}

void append_span(std::wstring& out, const std::wstring& input, std::size_t from, std::size_t n) {
    check_string_length(out.size() + n);
    out.append(input, from, n);
}

}  // namespace

std::vector<MatchSpans> find_matches(const CompiledRegex& pattern, const std::wstring& input,
                                     std::size_t from, std::size_t most) {
    std::vector<MatchSpans> found;
    Searcher searcher(pattern);
    ScriptClockCheck clock;
    MatchSpans spans;
    while (found.size() < most && from <= input.size()) {
        clock.tick();
        if (!searcher.search(input, from, spans)) {
            break;
        }
        from = spans[0].position + (spans[0].length == 0 ? 1 : spans[0].length);
        found.push_back(spans);
    }
    return found;
}

std::wstring replace_matches(const CompiledRegex& pattern, const std::wstring& input,
                             const std::wstring& replacement) {
    const std::vector<ReplacementPiece> pieces = parse_replacement(replacement, pattern);
    const std::vector<MatchSpans> matches =
        find_matches(pattern, input, 0, std::numeric_limits<std::size_t>::max());
    std::wstring out;
    ScriptClockCheck clock;
    std::size_t copied = 0;
    for (const MatchSpans& m : matches) {
        clock.tick();
        append_span(out, input, copied, m[0].position - copied);
        const std::size_t match_end = m[0].position + m[0].length;
        for (const ReplacementPiece& piece : pieces) {
            if (const auto* text = std::get_if<std::wstring>(&piece)) {
                check_string_length(out.size() + text->size());
                out += *text;
            } else if (const auto* ref = std::get_if<GroupRef>(&piece)) {
                const GroupSpan& g = m[static_cast<std::size_t>(ref->group)];
                if (g.matched) {
                    append_span(out, input, g.position, g.length);
                }
            } else {
                switch (std::get<Part>(piece)) {
                    case Part::Before:
                        append_span(out, input, 0, m[0].position);
                        break;
                    case Part::After:
                        append_span(out, input, match_end, input.size() - match_end);
                        break;
                    case Part::LastGroup: {
                        const GroupSpan& g = m.back();
                        if (g.matched) {
                            append_span(out, input, g.position, g.length);
                        }
                        break;
                    }
                    case Part::WholeInput:
                        append_span(out, input, 0, input.size());
                        break;
                }
            }
        }
        copied = match_end;
    }
    append_span(out, input, copied, input.size() - copied);
    return out;
}

}  // namespace dotnet
