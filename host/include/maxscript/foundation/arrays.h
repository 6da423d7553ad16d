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

extern ScripterExport ValueMetaClass class_tag_BitArray;

// A set of positive integers kept as bits (`#{1..3, 5}`): bit i is on when i is in the set.
// `.count` is the number of bits held, set or not; the value grows as bits past it are set.
class ScripterExport BitArrayValue : public Value {
public:
    BitArrayValue();
    std::vector<bool> bits;  // bits[i - 1] is bit i

    int count() const { return static_cast<int>(bits.size()); }
    bool get(std::size_t i) const { return i >= 1 && i <= bits.size() && bits[i - 1]; }
    // Sets or clears bit i (1-based), growing the value to hold it.
    void set(std::size_t i, bool on);
    int number_set() const;
    // Prints the set bits with runs as ranges: #{1..3, 5}.
    void sprin1(CharStream* s) override;
};

inline bool is_bitarray(const Value* v) {
    return v->tag == &class_tag_BitArray;
}
