// Integer and Float values.
#pragma once

#include "../kernel/value.h"

extern ValueMetaClass class_tag_Integer;
extern ValueMetaClass class_tag_Float;

class Integer : public Value {
public:
    explicit Integer(int v);
    const int value;
    // Small integers are shared; others are allocated.
    static Value* intern(int v);
    int to_int() override { return value; }
    float to_float() override { return static_cast<float>(value); }
    void sprin1(CharStream* s) override;

private:
    friend class SmallIntegers;
    Integer(int v, StaticStorage s);
};

class Float : public Value {
public:
    explicit Float(float v);
    const float value;
    static Value* intern(float v) { return new Float(v); }
    int to_int() override;
    float to_float() override { return value; }
    void sprin1(CharStream* s) override;
};

inline bool is_integer(const Value* v) {
    return v->tag == &class_tag_Integer;
}
inline bool is_float(const Value* v) {
    return v->tag == &class_tag_Float;
}
inline bool is_number(const Value* v) {
    return is_integer(v) || is_float(v);
}
