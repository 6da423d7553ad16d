// System.String: its static members (Format, Join, Concat, IsNullOrEmpty, ...), its
// constructor, and the instance members scripts call on a string made by that constructor.
// Comparisons are ordinal (case-sensitive), as String's own members are by default.
#include <algorithm>
#include <cwctype>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/StringLimit.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

class StringObject : public Object {
public:
    explicit StringObject(std::wstring t)
        : Object(type_named(L"System.String")), text(std::move(t)) {}
    std::wstring text;
    std::wstring to_string() const override { return text; }
    bool equals(const NetValue& other) const override {
        const auto* s = std::get_if<std::wstring>(&other);
        const std::wstring* boxed = boxed_string(object_of(other).get());
        return (s && *s == text) || (boxed && *boxed == text);
    }
};

const std::wstring& self_text(Object* self) {
    return self_as<StringObject>(self, L"System.String").text;
}

std::wstring changed_case(std::wstring s, bool upper) {
    for (wchar_t& c : s) {
        c = static_cast<wchar_t>(upper ? std::towupper(static_cast<wint_t>(c))
                                       : std::towlower(static_cast<wint_t>(c)));
    }
    return s;
}

// System.StringComparison: the odd members ignore case; the last two compare code units
// (ordinal), the others as the invariant culture sorts: ignoring case first, then a lower-case
// letter before its capital.
constexpr const wchar_t* kComparison = L"System.StringComparison";
constexpr std::int64_t kOrdinal = 4;

int sign(int c) {
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compared(const std::wstring& a, const std::wstring& b, std::int64_t how) {
    const bool ignore_case = how % 2 == 1;
    if (how >= kOrdinal) {
        return sign(ignore_case ? changed_case(a, true).compare(changed_case(b, true))
                                : a.compare(b));
    }
    const int folded = changed_case(a, false).compare(changed_case(b, false));
    if (folded != 0 || ignore_case) {
        return sign(folded);
    }
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            return std::iswlower(static_cast<wint_t>(a[i])) ? -1 : 1;
        }
    }
    return 0;
}

bool same_text(const std::wstring& a, const std::wstring& b, std::int64_t how) {
    return how % 2 == 1 ? changed_case(a, true) == changed_case(b, true) : a == b;
}

bool is_space(wchar_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Trim, TrimStart, TrimEnd: white space, or the characters of `chars` when given.
std::wstring trimmed(const std::wstring& s, bool start, bool end, const std::wstring* chars) {
    auto drop = [chars](wchar_t c) {
        return chars ? chars->find(c) != std::wstring::npos : is_space(c);
    };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (start && b < e && drop(s[b])) {
        ++b;
    }
    while (end && e > b && drop(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

NetValue string_array(std::vector<std::wstring> parts) {
    std::vector<NetValue> items(parts.begin(), parts.end());
    return make_array(type_named(L"System.String"), std::move(items));
}

// Split by any of the characters of `separators` (white space when empty), as Split(char[]).
NetValue split(const std::wstring& s, const std::wstring& separators, bool remove_empty) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : s) {
        const bool cut =
            separators.empty() ? is_space(c) : separators.find(c) != std::wstring::npos;
        if (!cut) {
            part += c;
            continue;
        }
        if (!remove_empty || !part.empty()) {
            parts.push_back(part);
        }
        part.clear();
    }
    if (!remove_empty || !part.empty()) {
        parts.push_back(part);
    }
    return string_array(std::move(parts));
}

void check_range(const std::wstring& s, std::int32_t start, std::int32_t length) {
    if (start < 0 || length < 0 || static_cast<std::size_t>(start) > s.size() ||
        static_cast<std::size_t>(length) > s.size() - static_cast<std::size_t>(start)) {
        throw NetException{L"Index and length must refer to a location within the string."};
    }
}

NetValue index_or_minus_one(std::size_t at) {
    return at == std::wstring::npos ? -1 : static_cast<std::int32_t>(at);
}

std::wstring joined(const std::wstring& separator, const std::vector<NetValue>& items) {
    std::wstring out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        append_within_limit(out, (i ? separator : L"") + text_of(items[i]));
    }
    return out;
}

const std::vector<NetValue>& array_items(const NetValue& v) {
    return self_as<ArrayObject>(object_of(v).get(), L"System.Array").items;
}

// `String.Format format a b ...`: up to three single arguments, or an Object[].
void define_format(TypeBuilder& b) {
    const wchar_t* S = L"System.String";
    const wchar_t* O = L"System.Object";
    auto format = [](Object*, const std::vector<NetValue>& a) -> NetValue {
        return format_string(string_of(a[0]), std::vector<NetValue>(a.begin() + 1, a.end()));
    };
    // An array argument is the argument list, as .NET's params overload takes it.
    b.static_method(L"Format", {S, L"System.Object[]"}, S,
                    [](Object*, const std::vector<NetValue>& a) -> NetValue {
                        return format_string(string_of(a[0]), array_items(a[1]));
                    })
        .static_method(L"Format", {S, O}, S, format)
        .static_method(L"Format", {S, O, O}, S, format)
        .static_method(L"Format", {S, O, O, O}, S, format);
}

void define_statics(TypeBuilder& b) {
    const wchar_t* S = L"System.String";
    const wchar_t* O = L"System.Object";
    const wchar_t* B = L"System.Boolean";
    auto concat = [](Object*, const std::vector<NetValue>& a) -> NetValue {
        return joined(L"", a);
    };
    b.static_property(L"Empty", S, [](Object*) -> NetValue { return std::wstring(); })
        .static_method(L"IsNullOrEmpty", {S}, B,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return string_of(a[0]).empty();
                       })
        .static_method(L"IsNullOrWhiteSpace", {S}, B,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           const std::wstring& s = string_of(a[0]);
                           return std::all_of(s.begin(), s.end(), is_space);
                       })
        .static_method(L"Concat", {O, O}, S, concat)
        .static_method(L"Concat", {O, O, O}, S, concat)
        .static_method(L"Concat", {O, O, O, O}, S, concat)
        .static_method(L"Concat", {L"System.Object[]"}, S,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return joined(L"", array_items(a[0]));
                       })
        .static_method(L"Join", {S, L"System.String[]"}, S,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return joined(string_of(a[0]), array_items(a[1]));
                       })
        .static_method(L"Join", {S, L"System.Object[]"}, S,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return joined(string_of(a[0]), array_items(a[1]));
                       })
        .static_method(L"Compare", {S, S}, L"System.Int32",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return compared(string_of(a[0]), string_of(a[1]), 0);
                       })
        .static_method(L"Compare", {S, S, B}, L"System.Int32",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return compared(string_of(a[0]), string_of(a[1]),
                                           std::get<bool>(a[2]) ? 1 : 0);
                       })
        .static_method(L"Compare", {S, S, kComparison}, L"System.Int32",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return compared(string_of(a[0]), string_of(a[1]), enum_of(a[2]));
                       })
        .static_method(L"CompareOrdinal", {S, S}, L"System.Int32",
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return compared(string_of(a[0]), string_of(a[1]), kOrdinal);
                       })
        .static_method(L"Equals", {S, S}, B,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return string_of(a[0]) == string_of(a[1]);
                       })
        .static_method(L"Equals", {S, S, kComparison}, B,
                       [](Object*, const std::vector<NetValue>& a) -> NetValue {
                           return same_text(string_of(a[0]), string_of(a[1]), enum_of(a[2]));
                       });
    define_format(b);
}

void define_instance_members(TypeBuilder& b) {
    const wchar_t* S = L"System.String";
    const wchar_t* I = L"System.Int32";
    const wchar_t* B = L"System.Boolean";
    using Args = const std::vector<NetValue>&;
    b.property(L"Length", I,
               [](Object* s) -> NetValue { return static_cast<std::int32_t>(self_text(s).size()); })
        .indexer(L"Chars", I, S,
                 [](Object* s, const NetValue& i) -> NetValue {
                     check_range(self_text(s), int_of(i), 1);
                     return std::wstring(1, self_text(s)[static_cast<std::size_t>(int_of(i))]);
                 })
        .method(L"ToUpper", {}, S,
                [](Object* s, Args) -> NetValue { return changed_case(self_text(s), true); })
        .method(L"ToLower", {}, S,
                [](Object* s, Args) -> NetValue { return changed_case(self_text(s), false); })
        .method(
            L"Trim", {}, S,
            [](Object* s, Args) -> NetValue { return trimmed(self_text(s), true, true, nullptr); })
        .method(L"Trim", {S}, S,
                [](Object* s, Args a) -> NetValue {
                    return trimmed(self_text(s), true, true, &string_of(a[0]));
                })
        .method(
            L"TrimStart", {}, S,
            [](Object* s, Args) -> NetValue { return trimmed(self_text(s), true, false, nullptr); })
        .method(L"TrimStart", {S}, S,
                [](Object* s, Args a) -> NetValue {
                    return trimmed(self_text(s), true, false, &string_of(a[0]));
                })
        .method(
            L"TrimEnd", {}, S,
            [](Object* s, Args) -> NetValue { return trimmed(self_text(s), false, true, nullptr); })
        .method(L"TrimEnd", {S}, S,
                [](Object* s, Args a) -> NetValue {
                    return trimmed(self_text(s), false, true, &string_of(a[0]));
                })
        .method(L"Contains", {S}, B,
                [](Object* s, Args a) -> NetValue {
                    return self_text(s).find(string_of(a[0])) != std::wstring::npos;
                })
        .method(L"StartsWith", {S}, B,
                [](Object* s, Args a) -> NetValue {
                    return self_text(s).rfind(string_of(a[0]), 0) == 0;
                })
        .method(L"StartsWith", {S, kComparison}, B,
                [](Object* s, Args a) -> NetValue {
                    const std::wstring& t = self_text(s);
                    const std::wstring& start = string_of(a[0]);
                    return t.size() >= start.size() &&
                           same_text(t.substr(0, start.size()), start, enum_of(a[1]));
                })
        .method(L"EndsWith", {S, kComparison}, B,
                [](Object* s, Args a) -> NetValue {
                    const std::wstring& t = self_text(s);
                    const std::wstring& end = string_of(a[0]);
                    return t.size() >= end.size() &&
                           same_text(t.substr(t.size() - end.size()), end, enum_of(a[1]));
                })
        .method(L"Equals", {S, kComparison}, B,
                [](Object* s, Args a) -> NetValue {
                    return same_text(self_text(s), string_of(a[0]), enum_of(a[1]));
                })
        .method(L"IndexOf", {S, kComparison}, I,
                [](Object* s, Args a) -> NetValue {
                    if (enum_of(a[1]) % 2 == 0) {
                        return index_or_minus_one(self_text(s).find(string_of(a[0])));
                    }
                    return index_or_minus_one(
                        changed_case(self_text(s), true).find(changed_case(string_of(a[0]), true)));
                })
        .method(L"EndsWith", {S}, B,
                [](Object* s, Args a) -> NetValue {
                    const std::wstring& t = self_text(s);
                    const std::wstring& end = string_of(a[0]);
                    return t.size() >= end.size() &&
                           t.compare(t.size() - end.size(), end.size(), end) == 0;
                })
        .method(L"Replace", {S, S}, S,
                [](Object* s, Args a) -> NetValue {
                    return replaced_within_limit(self_text(s), string_of(a[0]), string_of(a[1]));
                })
        .method(L"Substring", {I}, S,
                [](Object* s, Args a) -> NetValue {
                    const std::wstring& t = self_text(s);
                    check_range(t, int_of(a[0]), 0);
                    return t.substr(static_cast<std::size_t>(int_of(a[0])));
                })
        .method(L"Substring", {I, I}, S,
                [](Object* s, Args a) -> NetValue {
                    const std::wstring& t = self_text(s);
                    check_range(t, int_of(a[0]), int_of(a[1]));
                    return t.substr(static_cast<std::size_t>(int_of(a[0])),
                                    static_cast<std::size_t>(int_of(a[1])));
                })
        .method(L"IndexOf", {S}, I,
                [](Object* s, Args a) -> NetValue {
                    return index_or_minus_one(self_text(s).find(string_of(a[0])));
                })
        .method(L"IndexOf", {S, I}, I,
                [](Object* s, Args a) -> NetValue {
                    check_range(self_text(s), int_of(a[1]), 0);
                    return index_or_minus_one(
                        self_text(s).find(string_of(a[0]), static_cast<std::size_t>(int_of(a[1]))));
                })
        .method(L"LastIndexOf", {S}, I,
                [](Object* s, Args a) -> NetValue {
                    return index_or_minus_one(self_text(s).rfind(string_of(a[0])));
                })
        .method(L"Insert", {I, S}, S,
                [](Object* s, Args a) -> NetValue {
                    std::wstring t = self_text(s);
                    check_range(t, int_of(a[0]), 0);
                    check_string_length(t.size() + string_of(a[1]).size());
                    return t.insert(static_cast<std::size_t>(int_of(a[0])), string_of(a[1]));
                })
        .method(L"Remove", {I}, S,
                [](Object* s, Args a) -> NetValue {
                    std::wstring t = self_text(s);
                    check_range(t, int_of(a[0]), 0);
                    return t.substr(0, static_cast<std::size_t>(int_of(a[0])));
                })
        .method(L"PadLeft", {I}, S,
                [](Object* s, Args a) -> NetValue {
                    std::wstring t = self_text(s);
                    const auto n = static_cast<std::size_t>(std::max(0, int_of(a[0])));
                    check_string_length(n);
                    return t.size() >= n ? t : std::wstring(n - t.size(), L' ') + t;
                })
        .method(L"PadRight", {I}, S,
                [](Object* s, Args a) -> NetValue {
                    std::wstring t = self_text(s);
                    const auto n = static_cast<std::size_t>(std::max(0, int_of(a[0])));
                    check_string_length(n);
                    return t.size() >= n ? t : t + std::wstring(n - t.size(), L' ');
                })
        // Split's separator is a char[]: a script string stands for its characters.
        .method(L"Split", {}, L"System.String[]",
                [](Object* s, Args) { return split(self_text(s), L"", false); })
        .method(L"Split", {S}, L"System.String[]",
                [](Object* s, Args a) { return split(self_text(s), string_of(a[0]), false); })
        .method(L"Split", {S, L"System.StringSplitOptions"}, L"System.String[]",
                [](Object* s, Args a) {
                    return split(self_text(s), string_of(a[0]), enum_of(a[1]) == 1);
                });
}

}  // namespace

ObjectRef box_string(std::wstring text) {
    return std::make_shared<StringObject>(std::move(text));
}

const std::wstring* boxed_string(const Object* o) {
    const auto* s = dynamic_cast<const StringObject*>(o);
    return s ? &s->text : nullptr;
}

void define_string_type() {
    define_type(L"System.StringSplitOptions", TypeKind::Enum)
        .enum_member(L"None", 0)
        .enum_member(L"RemoveEmptyEntries", 1);
    define_type(kComparison, TypeKind::Enum)
        .enum_member(L"CurrentCulture", 0)
        .enum_member(L"CurrentCultureIgnoreCase", 1)
        .enum_member(L"InvariantCulture", 2)
        .enum_member(L"InvariantCultureIgnoreCase", 3)
        .enum_member(L"Ordinal", kOrdinal)
        .enum_member(L"OrdinalIgnoreCase", 5);
    TypeBuilder b = define_type(L"System.String", TypeKind::Primitive, Primitive::String);
    b.constructor({L"System.String"},
                  [](const std::vector<NetValue>& a) { return box_string(string_of(a[0])); });
    define_statics(b);
    define_instance_members(b);
}

}  // namespace dotnet
