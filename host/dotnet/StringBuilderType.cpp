// System.Text.StringBuilder: text built up in place. Append and its companions return the
// builder itself, so that scripts can chain them as .NET code does.
#include "host/dotnet/NewLine.h"
#include "host/dotnet/StringBuilderObject.h"
#include "host/dotnet/StringLimit.h"
#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

const wchar_t* kBuilder = L"System.Text.StringBuilder";

std::wstring& text(Object* o) {
    return self_as<StringBuilderObject>(o, kBuilder).text;
}

NetValue self_value(Object* s) {
    return s->shared_from_this();
}

void check_index(const std::wstring& t, std::int32_t at) {
    if (at < 0 || static_cast<std::size_t>(at) > t.size()) {
        throw NetException{
            L"Index was out of range. Must be non-negative and less than or equal to the size of "
            L"the collection.\nParameter name: index"};
    }
}

}  // namespace

void define_string_builder_type() {
    const wchar_t* S = L"System.String";
    const wchar_t* O = L"System.Object";
    const wchar_t* I = L"System.Int32";
    using Args = const std::vector<NetValue>&;
    define_type(kBuilder, TypeKind::Class)
        .constructor({}, [](Args) -> ObjectRef { return std::make_shared<StringBuilderObject>(); })
        .constructor({S},
                     [](Args a) -> ObjectRef {
                         auto b = std::make_shared<StringBuilderObject>();
                         b->text = string_of(a[0]);
                         check_string_length(b->text.size());
                         return b;
                     })
        // The capacity is a hint only.
        .constructor({I}, [](Args) -> ObjectRef { return std::make_shared<StringBuilderObject>(); })
        .method(L"Append", {O}, kBuilder,
                [](Object* s, Args a) {
                    append_within_limit(text(s), text_of(a[0]));
                    return self_value(s);
                })
        .method(L"AppendLine", {}, kBuilder,
                [](Object* s, Args) {
                    append_within_limit(text(s), kNewLine);
                    return self_value(s);
                })
        .method(L"AppendLine", {S}, kBuilder,
                [](Object* s, Args a) {
                    append_within_limit(text(s), string_of(a[0]) + kNewLine);
                    return self_value(s);
                })
        .method(L"AppendFormat", {S, O}, kBuilder,
                [](Object* s, Args a) {
                    append_within_limit(text(s), format_string(string_of(a[0]), {a[1]}));
                    return self_value(s);
                })
        .method(L"AppendFormat", {S, O, O}, kBuilder,
                [](Object* s, Args a) {
                    append_within_limit(text(s), format_string(string_of(a[0]), {a[1], a[2]}));
                    return self_value(s);
                })
        .method(L"Insert", {I, O}, kBuilder,
                [](Object* s, Args a) {
                    check_index(text(s), int_of(a[0]));
                    const std::wstring more = text_of(a[1]);
                    check_string_length(text(s).size() + more.size());
                    text(s).insert(static_cast<std::size_t>(int_of(a[0])), more);
                    return self_value(s);
                })
        .method(L"Replace", {S, S}, kBuilder,
                [](Object* s, Args a) {
                    text(s) = replaced_within_limit(text(s), string_of(a[0]), string_of(a[1]));
                    return self_value(s);
                })
        .method(L"Remove", {I, I}, kBuilder,
                [](Object* s, Args a) {
                    std::wstring& t = text(s);
                    const std::int32_t at = int_of(a[0]);
                    const std::int32_t n = int_of(a[1]);
                    if (at < 0 || n < 0 ||
                        static_cast<std::size_t>(at) + static_cast<std::size_t>(n) > t.size()) {
                        throw NetException{
                            L"Index was out of range. Must be non-negative and less than the size "
                            L"of the collection."};
                    }
                    t.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
                    return self_value(s);
                })
        .method(L"Clear", {}, kBuilder,
                [](Object* s, Args) {
                    text(s).clear();
                    return self_value(s);
                })
        .method(L"ToString", {}, S, [](Object* s, Args) -> NetValue { return text(s); })
        .property(
            L"Length", I,
            [](Object* s) -> NetValue { return static_cast<std::int32_t>(text(s).size()); },
            // Shortening cuts the text; lengthening pads it with NUL characters, as .NET does.
            [](Object* s, const NetValue& v) {
                // .NET's limit is Int32.MaxValue characters; ours is every string's, so that a
                // mistaken length fails instead of taking the memory.
                if (int_of(v) < 0) {
                    throw NetException{L"Length cannot be less than zero.\nParameter name: length"};
                }
                check_string_length(static_cast<std::size_t>(int_of(v)));
                text(s).resize(static_cast<std::size_t>(int_of(v)), L'\0');
            });
}

}  // namespace dotnet
