// Arrays: 1-based from scripts, reference values (assignment aliases).
#pragma once

#include <cstddef>
#include <vector>

#include "../kernel/value.h"

extern ScripterExport ValueMetaClass class_tag_Array;

// The most elements a script can grow an array (or a host table) to by an index or a count: a
// script's typo must not take all the machine's memory.
constexpr std::size_t kLargestArray = 1u << 24;

class ScripterExport Array : public Value {
public:
    explicit Array(int init_size = 0);
    std::vector<Value*> data;

    int count() const { return static_cast<int>(data.size()); }
    Value* append(Value* v);
    void gc_trace() override;
    std::size_t owned_bytes() const override;
    void sprin1(CharStream* s) override;
};

inline bool is_array(const Value* v) {
    return v->tag == &class_tag_Array;
}
