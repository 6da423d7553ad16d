// System.Text.RegularExpressions: Regex (instance and static IsMatch, Match, Matches, Replace,
// Split, Escape), Match, Group and their collections, on PCRE2 (RegexPattern.h says what of
// .NET's syntax it covers).
#include <limits>
#include <memory>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/RegexMatching.h"
#include "host/dotnet/ScriptClock.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

const wchar_t* kRegex = L"System.Text.RegularExpressions.Regex";
const wchar_t* kMatch = L"System.Text.RegularExpressions.Match";
const wchar_t* kGroup = L"System.Text.RegularExpressions.Group";
const wchar_t* kGroups = L"System.Text.RegularExpressions.GroupCollection";
const wchar_t* kMatches = L"System.Text.RegularExpressions.MatchCollection";
const wchar_t* kOptions = L"System.Text.RegularExpressions.RegexOptions";

using Pattern = std::shared_ptr<const CompiledRegex>;

class RegexObject : public Object {
public:
    RegexObject(const std::wstring& source, std::int64_t options)
        : Object(type_named(kRegex)),
          text(source),
          pattern(std::make_shared<CompiledRegex>(compile_regex(source, options))) {}
    std::wstring text;
    Pattern pattern;
    std::wstring to_string() const override { return text; }
};

// A group of a match: Group; a match is its group 0 with the other groups beside it.
class GroupObject : public Object {
public:
    GroupObject(bool ok, std::wstring v, std::int32_t at)
        : Object(type_named(kGroup)), success(ok), value(std::move(v)), index(at) {}
    bool success;
    std::wstring value;
    std::int32_t index;
    std::wstring to_string() const override { return value; }
};

class MatchObject : public Object {
public:
    // The match `spans` gives (a failed match when there is none) in `in`.
    MatchObject(Pattern p, std::shared_ptr<const std::wstring> in, const MatchSpans* spans)
        : Object(type_named(kMatch)), pattern(std::move(p)), input(std::move(in)) {
        if (!spans) {
            groups.push_back(std::make_shared<GroupObject>(false, L"", 0));
            return;
        }
        for (const GroupSpan& g : *spans) {
            groups.push_back(std::make_shared<GroupObject>(
                g.matched, g.matched ? input->substr(g.position, g.length) : L"",
                static_cast<std::int32_t>(g.position)));
        }
    }
    Pattern pattern;
    std::shared_ptr<const std::wstring> input;
    std::vector<ObjectRef> groups;  // GroupObject, group 0 first

    const GroupObject& whole() const { return static_cast<const GroupObject&>(*groups[0]); }
    std::wstring to_string() const override { return whole().value; }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        for (const ObjectRef& g : groups) {
            visit(g);
        }
    }
    // The match after this one; an empty match moves one character on, as .NET's does.
    ObjectRef next() const {
        if (!whole().success) {
            return std::make_shared<MatchObject>(pattern, input, nullptr);
        }
        const std::size_t end = static_cast<std::size_t>(whole().index) + whole().value.size();
        return match_from(pattern, input, whole().value.empty() ? end + 1 : end);
    }
    static ObjectRef match_from(const Pattern& p, const std::shared_ptr<const std::wstring>& in,
                                std::size_t from) {
        const std::vector<MatchSpans> found = find_matches(*p, *in, from, 1);
        return std::make_shared<MatchObject>(p, in, found.empty() ? nullptr : &found[0]);
    }
};

class MatchListObject : public Object {
public:
    MatchListObject() : Object(type_named(kMatches)) {}
    std::vector<NetValue> matches;
    const std::vector<NetValue>* elements() const override { return &matches; }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        for (const NetValue& m : matches) {
            visit(object_of(m));
        }
    }
};

RegexObject& regex(Object* o) {
    return self_as<RegexObject>(o, kRegex);
}

MatchObject& match(Object* o) {
    return self_as<MatchObject>(o, kMatch);
}

GroupObject& group(Object* o) {
    return self_as<GroupObject>(o, kGroup);
}

// The match a GroupCollection (a record holding its match) belongs to.
MatchObject& groups_match(Object* groups) {
    return match(object_of(self_as<RecordObject>(groups, kGroups).fields[0]).get());
}

ObjectRef first_match(const Pattern& p, const std::wstring& input) {
    return MatchObject::match_from(p, std::make_shared<const std::wstring>(input), 0);
}

ObjectRef all_matches(const Pattern& p, const std::wstring& input) {
    auto list = std::make_shared<MatchListObject>();
    const auto shared = std::make_shared<const std::wstring>(input);
    ScriptClockCheck clock;
    for (const MatchSpans& spans :
         find_matches(*p, input, 0, std::numeric_limits<std::size_t>::max())) {
        clock.tick();
        list->matches.emplace_back(std::make_shared<MatchObject>(p, shared, &spans));
    }
    return list;
}

std::wstring replace_all(const Pattern& p, const std::wstring& input,
                         const std::wstring& replacement) {
    return replace_matches(*p, input, replacement);
}

// Split: the text between matches, with the text of each match's captured groups between the
// pieces, as .NET gives them.
NetValue split_all(const Pattern& p, const std::wstring& input) {
    std::vector<NetValue> parts;
    std::size_t from = 0;
    const ObjectRef all = all_matches(p, input);
    for (const NetValue& v : static_cast<MatchListObject&>(*all).matches) {
        const MatchObject& m = match(object_of(v).get());
        const auto at = static_cast<std::size_t>(m.whole().index);
        parts.emplace_back(input.substr(from, at - from));
        for (std::size_t g = 1; g < m.groups.size(); ++g) {
            const auto& captured = static_cast<const GroupObject&>(*m.groups[g]);
            if (captured.success) {
                parts.emplace_back(captured.value);
            }
        }
        from = at + m.whole().value.size();
    }
    parts.emplace_back(input.substr(from));
    return make_array(type_named(L"System.String"), std::move(parts));
}

std::wstring escaped(const std::wstring& s) {
    std::wstring out;
    for (wchar_t c : s) {
        if (std::wstring(L"\\*+?|{[()^$.# ").find(c) != std::wstring::npos) {
            out += L'\\';
        } else if (c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f') {
            out += c == L'\t' ? L"\\t" : c == L'\n' ? L"\\n" : c == L'\r' ? L"\\r" : L"\\f";
            continue;
        }
        out += c;
    }
    return out;
}

Pattern compiled(const NetValue& pattern, std::int64_t options = 0) {
    return std::make_shared<CompiledRegex>(compile_regex(string_of(pattern), options));
}

void define_match_types() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* S = L"System.String";
    const wchar_t* B = L"System.Boolean";
    define_type(kGroup, TypeKind::Class)
        .property(L"Success", B, [](Object* s) -> NetValue { return group(s).success; })
        .property(L"Value", S, [](Object* s) -> NetValue { return group(s).value; })
        .property(L"Index", I, [](Object* s) -> NetValue { return group(s).index; })
        .property(L"Length", I, [](Object* s) -> NetValue {
            return static_cast<std::int32_t>(group(s).value.size());
        });
    // Groups[i] or Groups["name"]: a group that is not there is an unsuccessful one.
    define_type(kGroups, TypeKind::Class)
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(groups_match(s).groups.size());
                  })
        .indexer(L"Item", L"System.Object", kGroup, [](Object* s, const NetValue& key) -> NetValue {
            const MatchObject& m = groups_match(s);
            std::int64_t number = -1;
            if (const auto* name = std::get_if<std::wstring>(&key)) {
                const auto it = m.pattern->names.find(*name);
                number = it == m.pattern->names.end() ? -1 : it->second;
            } else {
                number = static_cast<std::int64_t>(number_of(key));
            }
            if (number < 0 || static_cast<std::size_t>(number) >= m.groups.size()) {
                return std::make_shared<GroupObject>(false, L"", 0);
            }
            return m.groups[static_cast<std::size_t>(number)];
        });
    define_type(kMatch, TypeKind::Class)
        .inherits(kGroup)
        .property(L"Success", B, [](Object* s) -> NetValue { return match(s).whole().success; })
        .property(L"Value", S, [](Object* s) -> NetValue { return match(s).whole().value; })
        .property(L"Index", I, [](Object* s) -> NetValue { return match(s).whole().index; })
        .property(L"Length", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(match(s).whole().value.size());
                  })
        .property(
            L"Groups", kGroups,
            [](Object* s) -> NetValue { return make_record(kGroups, {s->shared_from_this()}); })
        .method(L"NextMatch", {}, kMatch, [](Object* s, const std::vector<NetValue>&) -> NetValue {
            return match(s).next();
        });
    define_type(kMatches, TypeKind::Class)
        .property(L"Count", I,
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(
                          self_as<MatchListObject>(s, kMatches).matches.size());
                  })
        .indexer(L"Item", I, kMatch, [](Object* s, const NetValue& i) -> NetValue {
            const auto& list = self_as<MatchListObject>(s, kMatches).matches;
            const std::int32_t at = int_of(i);
            if (at < 0 || static_cast<std::size_t>(at) >= list.size()) {
                throw NetException{
                    L"Specified argument was out of the range of valid values.\nParameter name: i"};
            }
            return list[static_cast<std::size_t>(at)];
        });
}

void define_static_members(TypeBuilder& b) {
    const wchar_t* S = L"System.String";
    const wchar_t* B = L"System.Boolean";
    using Args = const std::vector<NetValue>&;
    b.static_method(
         L"IsMatch", {S, S}, B,
         [](Object*, Args a) -> NetValue {
             return match(first_match(compiled(a[1]), string_of(a[0])).get()).whole().success;
         })
        .static_method(
            L"IsMatch", {S, S, kOptions}, B,
            [](Object*, Args a) -> NetValue {
                return match(first_match(compiled(a[1], enum_of(a[2])), string_of(a[0])).get())
                    .whole()
                    .success;
            })
        .static_method(L"Match", {S, S}, kMatch,
                       [](Object*, Args a) -> NetValue {
                           return first_match(compiled(a[1]), string_of(a[0]));
                       })
        .static_method(L"Match", {S, S, kOptions}, kMatch,
                       [](Object*, Args a) -> NetValue {
                           return first_match(compiled(a[1], enum_of(a[2])), string_of(a[0]));
                       })
        .static_method(L"Matches", {S, S}, kMatches,
                       [](Object*, Args a) -> NetValue {
                           return all_matches(compiled(a[1]), string_of(a[0]));
                       })
        .static_method(L"Matches", {S, S, kOptions}, kMatches,
                       [](Object*, Args a) -> NetValue {
                           return all_matches(compiled(a[1], enum_of(a[2])), string_of(a[0]));
                       })
        .static_method(L"Replace", {S, S, S}, S,
                       [](Object*, Args a) -> NetValue {
                           return replace_all(compiled(a[1]), string_of(a[0]), string_of(a[2]));
                       })
        .static_method(L"Replace", {S, S, S, kOptions}, S,
                       [](Object*, Args a) -> NetValue {
                           return replace_all(compiled(a[1], enum_of(a[3])), string_of(a[0]),
                                              string_of(a[2]));
                       })
        .static_method(L"Split", {S, S}, L"System.String[]",
                       [](Object*, Args a) { return split_all(compiled(a[1]), string_of(a[0])); })
        .static_method(L"Escape", {S}, S,
                       [](Object*, Args a) -> NetValue { return escaped(string_of(a[0])); });
}

}  // namespace

void define_regex_types() {
    define_type(kOptions, TypeKind::Enum)
        .enum_member(L"None", 0)
        .enum_member(L"IgnoreCase", RegexOptions::kIgnoreCase)
        .enum_member(L"Multiline", RegexOptions::kMultiline)
        .enum_member(L"ExplicitCapture", RegexOptions::kExplicitCapture)
        .enum_member(L"Compiled", 8)
        .enum_member(L"Singleline", RegexOptions::kSingleline)
        .enum_member(L"IgnorePatternWhitespace", RegexOptions::kIgnorePatternWhitespace)
        .enum_member(L"RightToLeft", RegexOptions::kRightToLeft)
        .enum_member(L"ECMAScript", 256)
        .enum_member(L"CultureInvariant", 512)
        .flags();
    define_match_types();
    const wchar_t* S = L"System.String";
    using Args = const std::vector<NetValue>&;
    TypeBuilder b = define_type(kRegex, TypeKind::Class);
    b.constructor(
         {S}, [](Args a) -> ObjectRef { return std::make_shared<RegexObject>(string_of(a[0]), 0); })
        .constructor({S, kOptions},
                     [](Args a) -> ObjectRef {
                         return std::make_shared<RegexObject>(string_of(a[0]), enum_of(a[1]));
                     })
        .method(
            L"IsMatch", {S}, L"System.Boolean",
            [](Object* s, Args a) -> NetValue {
                return match(first_match(regex(s).pattern, string_of(a[0])).get()).whole().success;
            })
        .method(L"Match", {S}, kMatch,
                [](Object* s, Args a) -> NetValue {
                    return first_match(regex(s).pattern, string_of(a[0]));
                })
        .method(L"Matches", {S}, kMatches,
                [](Object* s, Args a) -> NetValue {
                    return all_matches(regex(s).pattern, string_of(a[0]));
                })
        .method(L"Replace", {S, S}, S,
                [](Object* s, Args a) -> NetValue {
                    return replace_all(regex(s).pattern, string_of(a[0]), string_of(a[1]));
                })
        .method(L"Split", {S}, L"System.String[]",
                [](Object* s, Args a) { return split_all(regex(s).pattern, string_of(a[0])); });
    define_static_members(b);
}

}  // namespace dotnet
