#include "host/dotnet/RegexMatching.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <variant>

#include "host/dotnet/DeepStack.h"
#include "host/dotnet/NetValue.h"
#include "host/dotnet/ScriptClock.h"
#include "host/dotnet/StringLimit.h"
#include "maxscript/maxscript.h"

namespace dotnet {

namespace {

// Raised on the matching thread when the script is asked to stop; the script's own thread
// turns it into the script's interrupt.
struct StopRequested {};

// What every character the engine reads goes through: the engine reads one at each step of
// its search (its backtracking included), so this is where the search is watched. A search
// that must stop (the script is interrupted, or the stack runs low) is not unwound from where
// it is, a gigabyte of frames deep that takes seconds: from then on every position reads as
// the end of the input, where every step fails at once, so that the engine returns by itself;
// the caller then raises why it stopped.
class SearchWatch {
public:
    explicit SearchWatch(const wchar_t* input_end) : end(input_end), floor(deep_stack_floor()) {}
    void step() {
        if (why != Stop::None) {
            return;
        }
        if (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < floor) {
            why = Stop::Stack;
        } else if (--left == 0) {
            left = kPeriod;
            if (script_interrupt_requested()) {
                why = Stop::Interrupt;
            }
        }
    }
    // Whether positions `a` and `b` compare equal: once stopped, every position is the end.
    bool same(const wchar_t* a, const wchar_t* b) const {
        return a == b || (why != Stop::None && (a == end || b == end));
    }
    void raise_if_stopped() const {
        if (why == Stop::Stack) {
            raise_deep_stack_exhausted(L"The regular expression");
        }
        if (why == Stop::Interrupt) {
            throw StopRequested{};
        }
    }

private:
    enum class Stop { None, Stack, Interrupt };
    static constexpr unsigned kPeriod = 4096;
    const wchar_t* end;
    std::uintptr_t floor;
    unsigned left = kPeriod;
    Stop why = Stop::None;
};

// A character position of the input that the engine reads through its watch.
class WatchedIterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    WatchedIterator() = default;
    WatchedIterator(const wchar_t* p, SearchWatch* w) : at(p), watch(w) {}
    reference operator*() const {
        watch->step();
        return *at;
    }
    pointer operator->() const { return &**this; }
    WatchedIterator& operator++() {
        ++at;
        return *this;
    }
    WatchedIterator operator++(int) {
        WatchedIterator before = *this;
        ++at;
        return before;
    }
    WatchedIterator& operator--() {
        --at;
        return *this;
    }
    WatchedIterator operator--(int) {
        WatchedIterator before = *this;
        --at;
        return before;
    }
    bool operator==(const WatchedIterator& o) const {
        return watch ? watch->same(at, o.at) : at == o.at;
    }
    bool operator!=(const WatchedIterator& o) const { return !(*this == o); }
    const wchar_t* position() const { return at; }

private:
    const wchar_t* at = nullptr;
    SearchWatch* watch = nullptr;
};

// Whether the engine makes few frames between two characters it reads, so that a check at
// each read keeps it off the end of any stack with room to spare: true of a short pattern
// without counted repetitions (the engine expands those into copies of their states).
bool few_states(const TranslatedRegex& pattern) {
    return pattern.text.size() <= 256 && pattern.text.find(L'{') == std::wstring::npos;
}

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
bool scan_dollar(const std::wstring& r, std::size_t& at, const TranslatedRegex& pattern,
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
                                                const TranslatedRegex& pattern) {
    const int group_count = static_cast<int>(pattern.regex.mark_count());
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

std::vector<MatchSpans> find_matches(const TranslatedRegex& pattern, const std::wstring& input,
                                     std::size_t from, std::size_t most) {
    std::vector<MatchSpans> found;
    try {
        // Should the caller's stack run out, the search carries on on the large stack from the
        // matches it had found.
        const bool watched = few_states(pattern);
        const std::size_t weight =
            watched ? input.size() : std::max<std::size_t>(input.size(), 1001);
        with_stack_for(
            weight,
            [&] {
                SearchWatch watch(input.data() + input.size());
                const WatchedIterator end(input.data() + input.size(), &watch);
                std::match_results<WatchedIterator> m;
                while (found.size() < most && from <= input.size()) {
                    const auto flags = from > 0 ? std::regex_constants::match_prev_avail
                                                : std::regex_constants::match_default;
                    const WatchedIterator start(input.data() + from, &watch);
                    const bool matched = std::regex_search(start, end, m, pattern.regex, flags);
                    watch.raise_if_stopped();
                    if (!matched) {
                        break;
                    }
                    MatchSpans spans(m.size());
                    for (std::size_t g = 0; g < m.size(); ++g) {
                        if (m[g].matched) {
                            spans[g] = {
                                true,
                                static_cast<std::size_t>(m[g].first.position() - input.data()),
                                static_cast<std::size_t>(m[g].second.position() -
                                                         m[g].first.position())};
                        }
                    }
                    from = spans[0].position + (spans[0].length == 0 ? 1 : spans[0].length);
                    found.push_back(std::move(spans));
                }
            },
            watched);
    } catch (const StopRequested&) {
        stop_if_script_interrupted();
        throw SignalException();
    }
    return found;
}

std::wstring replace_matches(const TranslatedRegex& pattern, const std::wstring& input,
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
