// String values: mutable text; `==` on strings is case-sensitive.
#pragma once

#include <string>

#include "../kernel/value.h"

extern ValueMetaClass class_tag_String;

class String : public Value {
public:
    explicit String(const MCHAR* init);
    explicit String(std::wstring init);
    std::wstring text;
    const MCHAR* to_string() override { return text.c_str(); }
    void sprin1(CharStream* s) override;
    void sprint(CharStream* s) override { s->puts(text); }

protected:
    String(ValueMetaClass* class_tag, std::wstring init);
};

inline bool is_string(const Value* v) {
    return v->tag == &class_tag_String;
}
