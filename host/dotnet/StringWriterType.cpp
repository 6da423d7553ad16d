// System.IO.StringWriter: a text writer into a StringBuilder (its GetStringBuilder), which
// tools use to assemble a report or a file's text line by line before writing it once. Text
// is held to the longest string as the builder's is.
#include "host/dotnet/StringBuilderObject.h"
#include "host/dotnet/StringLimit.h"

namespace dotnet {

namespace {

const wchar_t* kWriter = L"System.IO.StringWriter";

class StringWriterObject : public Object {
public:
    explicit StringWriterObject(std::shared_ptr<StringBuilderObject> to)
        : Object(type_named(kWriter)), builder(std::move(to)) {}
    std::shared_ptr<StringBuilderObject> builder;
    std::wstring new_line = L"\n";  // Environment.NewLine
    bool closed = false;
    std::wstring to_string() const override { return builder->text; }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit(builder);
    }
    void write(const std::wstring& more) {
        if (closed) {
            throw NetException{L"Cannot write to a closed TextWriter."};
        }
        append_within_limit(builder->text, more);
    }
};

StringWriterObject& writer(Object* o) {
    return self_as<StringWriterObject>(o, kWriter);
}

// What Write(Object) writes: nothing for null, else the value's text.
std::wstring written(const NetValue& v) {
    return is_null(v) ? std::wstring() : text_of(v);
}

}  // namespace

void define_string_writer_type() {
    const wchar_t* S = L"System.String";
    const wchar_t* O = L"System.Object";
    const wchar_t* V = L"System.Void";
    using Args = const std::vector<NetValue>&;
    auto close = [](Object* s, Args) -> NetValue {
        writer(s).closed = true;
        return std::monostate{};
    };
    define_type(kWriter, TypeKind::Class)
        .constructor({},
                     [](Args) -> ObjectRef {
                         return std::make_shared<StringWriterObject>(
                             std::make_shared<StringBuilderObject>());
                     })
        .constructor({L"System.Text.StringBuilder"},
                     [](Args a) -> ObjectRef {
                         auto b = std::dynamic_pointer_cast<StringBuilderObject>(object_of(a[0]));
                         if (!b) {
                             throw NetException{L"Value cannot be null.\r\nParameter name: sb"};
                         }
                         return std::make_shared<StringWriterObject>(b);
                     })
        .method(L"Write", {S}, V,
                [](Object* s, Args a) -> NetValue {
                    writer(s).write(written(a[0]));
                    return std::monostate{};
                })
        .method(L"Write", {O}, V,
                [](Object* s, Args a) -> NetValue {
                    writer(s).write(written(a[0]));
                    return std::monostate{};
                })
        .method(L"WriteLine", {}, V,
                [](Object* s, Args) -> NetValue {
                    writer(s).write(writer(s).new_line);
                    return std::monostate{};
                })
        .method(L"WriteLine", {S}, V,
                [](Object* s, Args a) -> NetValue {
                    writer(s).write(written(a[0]) + writer(s).new_line);
                    return std::monostate{};
                })
        .method(L"WriteLine", {O}, V,
                [](Object* s, Args a) -> NetValue {
                    writer(s).write(written(a[0]) + writer(s).new_line);
                    return std::monostate{};
                })
        .method(L"ToString", {}, S,
                [](Object* s, Args) -> NetValue { return writer(s).builder->text; })
        .method(L"GetStringBuilder", {}, L"System.Text.StringBuilder",
                [](Object* s, Args) -> NetValue { return ObjectRef(writer(s).builder); })
        .property(
            L"NewLine", S, [](Object* s) -> NetValue { return writer(s).new_line; },
            [](Object* s, const NetValue& v) {
                writer(s).new_line = is_null(v) ? std::wstring(L"\n") : string_of(v);
            })
        .method(L"Flush", {}, V, [](Object*, Args) -> NetValue { return std::monostate{}; })
        .method(L"Close", {}, V, close)
        .method(L"Dispose", {}, V, close);
}

}  // namespace dotnet
