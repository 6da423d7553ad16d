// Integer, Integer64 and Float values.
#pragma once

#include "../kernel/value.h"

namespace mxs::detail {
class SmallIntegers;
}

extern ScripterExport ValueMetaClass class_tag_Integer;
extern ScripterExport ValueMetaClass class_tag_Float;
extern ScripterExport ValueMetaClass class_tag_Integer64;

class ScripterExport Integer : public Value {
public:
    explicit Integer(int v);
    const int value;
    // Small integers are shared; others are allocated.
    static Value* intern(int v);
    int to_int() override { return value; }
    float to_float() override { return static_cast<float>(value); }
    void sprin1(CharStream* s) override;

private:
    friend class mxs::detail::SmallIntegers;
    Integer(int v, StaticStorage s);
};

class ScripterExport Float : public Value {
public:
    explicit Float(float v);
    const float value;
    static Value* intern(float v) { return new Float(v); }
    int to_int() override;
    float to_float() override { return value; }
    void sprin1(CharStream* s) override;
};

// A 64-bit integer (`5L`). Arithmetic between it and an Integer gives an Integer64.
class ScripterExport Integer64 : public Value {
public:
    explicit Integer64(long long v);
    const long long value;
    static Value* intern(long long v) { return new Integer64(v); }
    // Raises a conversion error outside the Integer range.
    int to_int() override;
    float to_float() override { return static_cast<float>(value); }
    void sprin1(CharStream* s) override;
};

inline bool is_integer(const Value* v) {
    return v->tag == &class_tag_Integer;
}
inline bool is_float(const Value* v) {
    return v->tag == &class_tag_Float;
}
inline bool is_integer64(const Value* v) {
    return v->tag == &class_tag_Integer64;
}
// Integer or Integer64.
inline bool is_integral(const Value* v) {
    return is_integer(v) || is_integer64(v);
}
inline bool is_number(const Value* v) {
    return is_integral(v) || is_float(v);
}
// The value of an Integer or Integer64.
inline long long integral_value(const Value* v) {
    return is_integer(v) ? static_cast<const Integer*>(v)->value
                         : static_cast<const Integer64*>(v)->value;
}
