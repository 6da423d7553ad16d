// Names (`#window`): interned, case-insensitive symbols. Equal names are the same value.
#pragma once

#include "strings.h"

extern ScripterExport ValueMetaClass class_tag_Name;

class ScripterExport Name : public String {
public:
    static Value* intern(const MCHAR* str);
    static Value* intern(const MSTR& str) { return intern(str.data()); }
    // The interned name, or null when no such name was interned yet.
    static Value* find_intern(const MCHAR* str);
    void sprin1(CharStream* s) override;
    void sprint(CharStream* s) override { s->puts(text); }
    // The spelling a definition prints its name with: the host's own spelling for a name the
    // host defines before any script runs, otherwise as the definition writes it. Interned
    // names keep whichever spelling was met first, which depends on the scripts run before.
    static std::wstring printed_spelling(Value* interned, const std::wstring& written);
    // Marks every name interned so far as the host's own.
    static void mark_host_spellings();
    bool spelled_by_host = false;

private:
    explicit Name(std::wstring spelling);
};

inline bool is_name(const Value* v) {
    return v->tag == &class_tag_Name;
}
