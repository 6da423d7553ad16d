// Arrays: 1-based from scripts, reference values (assignment aliases).
#pragma once

#include <vector>

#include "../kernel/value.h"

extern ValueMetaClass class_tag_Array;

class Array : public Value {
public:
    explicit Array(int init_size = 0);
    std::vector<Value*> data;

    int count() const { return static_cast<int>(data.size()); }
    Value* append(Value* v);
    void gc_trace() override;
    void sprin1(CharStream* s) override;
};

inline bool is_array(const Value* v) {
    return v->tag == &class_tag_Array;
}
