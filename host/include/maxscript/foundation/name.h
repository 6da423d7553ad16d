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

private:
    explicit Name(std::wstring spelling);
};

inline bool is_name(const Value* v) {
    return v->tag == &class_tag_Name;
}
