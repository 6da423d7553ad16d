#include <unordered_map>

#include "host/maxscript/CaseFold.h"
#include "maxscript/maxscript.h"

using mxs::detail::fold_case;

ValueMetaClass class_tag_String(L"String");
ValueMetaClass class_tag_Name(L"Name");

String::String(const MCHAR* init) : Value(&class_tag_String), text(init ? init : L"") {}
String::String(std::wstring init) : Value(&class_tag_String), text(std::move(init)) {}
String::String(ValueMetaClass* class_tag, std::wstring init)
    : Value(class_tag), text(std::move(init)) {}

void String::set_char_at(std::size_t index, wchar_t c) {
    text[index] = c;
}

void String::sprin1(CharStream* s) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        switch (c) {
            case L'"':
                out += L"\\\"";
                break;
            case L'\\':
                out += L"\\\\";
                break;
            case L'\n':
                out += L"\\n";
                break;
            case L'\t':
                out += L"\\t";
                break;
            case L'\r':
                out += L"\\r";
                break;
            case L'\0':
                out += L"\\0";
                break;
            default:
                out += c;
        }
    }
    out += L"\"";
    s->puts(out);
}

namespace {

// Names live for the whole process: the table keeps the first spelling of each name.
std::unordered_map<std::wstring, Name*>& intern_table() {
    static std::unordered_map<std::wstring, Name*> table;
    return table;
}

}  // namespace

Name::Name(std::wstring spelling) : String(&class_tag_Name, std::move(spelling)) {}

Value* Name::intern(const MCHAR* str) {
    std::wstring key = fold_case(str ? str : L"");
    auto& table = intern_table();
    auto found = table.find(key);
    if (found != table.end()) {
        return found->second;
    }
    auto* name = new Name(str ? str : L"");
    name->make_static();
    table.emplace(std::move(key), name);
    return name;
}

Value* Name::find_intern(const MCHAR* str) {
    auto& table = intern_table();
    auto found = table.find(fold_case(str ? str : L""));
    return found == table.end() ? nullptr : found->second;
}

void Name::sprin1(CharStream* s) {
    s->puts(L"#");
    s->puts(text);
}
