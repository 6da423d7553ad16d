#include <unordered_map>

#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Lexer.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

using mxs::detail::fold_case;

ValueMetaClass class_tag_String(L"String");
ValueMetaClass class_tag_Name(L"Name");

String::String(const MCHAR* init) : Value(&class_tag_String), text(init ? init : L"") {}
String::String(std::wstring init) : Value(&class_tag_String), text(std::move(init)) {}
String::String(StringText init) : Value(&class_tag_String), text(std::move(init)) {}
String::String(ValueMetaClass* class_tag, std::wstring init)
    : Value(class_tag), text(std::move(init)) {}

void String::set_char_at(std::size_t index, wchar_t c) {
    text.edit([&](std::wstring& chars) { chars[index] = c; });
}

// `print` shows a string in quotes with its characters as they are: the host's own example
// prints a string holding `\"` and `\n` with a bare quote and a line break.
// A NUL character, which would end the text a stream is given, shows as `\0`.
void String::sprin1(CharStream* s) {
    s->puts(L"\"");
    if (text.find(L'\0') == std::wstring::npos) {
        s->puts(text);
    } else {
        std::wstring shown;
        for (wchar_t c : text) {
            shown += c == L'\0' ? std::wstring(L"\\0") : std::wstring(1, c);
        }
        s->puts(shown);
    }
    s->puts(L"\"");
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
    // Property and member look-ups intern a name at every call: the folded key is built in a
    // buffer kept for the next one, so a name met before costs no allocation.
    thread_local std::wstring key;
    mxs::detail::fold_case_into(str ? str : L"", key);
    auto& table = intern_table();
    auto found = table.find(key);
    if (found != table.end()) {
        return found->second;
    }
    auto* name = new Name(str ? str : L"");
    name->make_static();
    table.emplace(key, name);
    return name;
}

std::wstring Name::printed_spelling(Value* interned, const std::wstring& written) {
    auto* name = static_cast<Name*>(interned);
    return name->spelled_by_host ? std::wstring(name->text.view()) : written;
}

void Name::mark_host_spellings() {
    for (auto& [key, name] : intern_table()) {
        name->spelled_by_host = true;
    }
}

bool is_name_spelled(Value* name, const MCHAR* text) {
    return is_name(name) && text != nullptr &&
           mxs::detail::same_name(static_cast<Name*>(name)->text.view(), text);
}

Value* Name::find_intern(const MCHAR* str) {
    thread_local std::wstring key;
    mxs::detail::fold_case_into(str ? str : L"", key);
    auto& table = intern_table();
    auto found = table.find(key);
    return found == table.end() ? nullptr : found->second;
}

void Name::sprin1(CharStream* s) {
    // Printed as it would be typed, so that printed names read back.
    const bool plain = mxs::detail::is_plain_name(text.view());
    s->puts(plain ? L"#" : L"#'");
    s->puts(text);
    if (!plain) {
        s->puts(L"'");
    }
}
