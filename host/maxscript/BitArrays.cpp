#include "host/maxscript/BitArrays.h"

#include <algorithm>
#include <string>

#include "host/maxscript/NativeLoops.h"
#include "host/maxscript/Operators.h"
#include "standin/ScriptRuntime.h"

ValueMetaClass class_tag_BitArray(L"BitArray");

BitArrayValue::BitArrayValue() : Value(&class_tag_BitArray) {}

void BitArrayValue::set(std::size_t i, bool on) {
    if (i > bits.size()) {
        if (!on) {
            return;
        }
        bits.resize(i, false);
    }
    bits[i - 1] = on;
}

int BitArrayValue::number_set() const {
    return static_cast<int>(std::count(bits.begin(), bits.end(), true));
}

// Runs of two or more bits print as a range. The documentation shows ranges in literals only;
// that a run of exactly two prints as `1..2` is our choice.
void BitArrayValue::sprin1(CharStream* s) {
    std::wstring out = L"#{";
    bool first = true;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (!bits[i]) {
            continue;
        }
        std::size_t end = i;
        while (end + 1 < bits.size() && bits[end + 1]) {
            ++end;
        }
        out += first ? L"" : L", ";
        first = false;
        out += std::to_wstring(i + 1);
        if (end > i) {
            out += L".." + std::to_wstring(end + 1);
        }
        i = end;
    }
    out += L"}";
    s->puts(out);
}

namespace mxs::detail {

namespace {

// A bit number from a script: a positive integer no larger than the largest array.
std::size_t bit_number(Value* index) {
    const auto i = static_cast<std::size_t>(index_value(index));
    if (i > kLargestArray) {
        throw RuntimeError(L"BitArray index too large: ", index);
    }
    return i;
}

Value* interned(const MCHAR* name) {
    return Name::intern(name);
}

BitArrayValue* copy_of(const BitArrayValue* b) {
    auto* out = new BitArrayValue();
    out->bits = b->bits;
    return out;
}

// Builds `#{from..to, n, ...}` from its (from, to) pairs; a single number's `to` is undefined.
Value* bitarray_literal_cf(Value** args, int count) {
    auto* out = new BitArrayValue();
    for (int i = 0; i + 1 < count; i += 2) {
        const std::size_t from = bit_number(args[i]);
        const std::size_t to = args[i + 1] == &undefined ? from : bit_number(args[i + 1]);
        for (std::size_t bit = from; bit <= to; ++bit) {
            out->set(bit, true);
        }
    }
    return out;
}

}  // namespace

Value* bitarray_arith(wchar_t op, Value* a, Value* b) {
    if (!is_bitarray(a) && !is_bitarray(b)) {
        return nullptr;
    }
    const MCHAR name[] = {op, L'\0'};
    if (!is_bitarray(a)) {
        throw RuntimeError(std::wstring(L"No \"") + name + L"\" function for ", a);
    }
    if (!is_bitarray(b) || (op != L'+' && op != L'-' && op != L'*')) {
        throw RuntimeError(std::wstring(L"No \"") + name + L"\" function for ", b);
    }
    const auto& x = static_cast<BitArrayValue*>(a)->bits;
    const auto& y = static_cast<BitArrayValue*>(b)->bits;
    auto* out = new BitArrayValue();
    out->bits.assign(std::max(x.size(), y.size()), false);
    for (std::size_t i = 0; i < out->bits.size(); ++i) {
        const bool in_x = i < x.size() && x[i];
        const bool in_y = i < y.size() && y[i];
        out->bits[i] = op == L'+' ? (in_x || in_y) : op == L'-' ? (in_x && !in_y) : (in_x && in_y);
    }
    return out;
}

Value* bitarray_complement(BitArrayValue* b) {
    auto* out = copy_of(b);
    out->bits.flip();
    return out;
}

// Equal when the same bits are set, whatever their counts (chosen: the documentation does not
// say how `==` compares bit arrays).
bool bitarrays_equal(const BitArrayValue* a, const BitArrayValue* b) {
    const std::size_t n = std::max(a->bits.size(), b->bits.size());
    for (std::size_t i = 1; i <= n; ++i) {
        if (a->get(i) != b->get(i)) {
            return false;
        }
    }
    return true;
}

Value* bitarray_get_property(BitArrayValue* b, Value* name) {
    if (name == interned(L"count")) {
        return Integer::intern(b->count());
    }
    if (name == interned(L"numberSet")) {
        return Integer::intern(b->number_set());
    }
    if (name == interned(L"isEmpty")) {
        return bool_result(b->number_set() == 0);
    }
    return nullptr;
}

bool bitarray_set_property(BitArrayValue* b, Value* name, Value* v) {
    if (name != interned(L"count")) {
        return false;
    }
    if (!is_integer(v) || v->to_int() < 0) {
        throw RuntimeError(L"BitArray count must be a non-negative integer, got: ", v);
    }
    if (static_cast<std::size_t>(v->to_int()) > kLargestArray) {
        throw RuntimeError(L"BitArray count too large: ", v);
    }
    b->bits.resize(static_cast<std::size_t>(v->to_int()), false);
    return true;
}

Value* bitarray_get_index(BitArrayValue* b, Value* index) {
    return bool_result(b->get(static_cast<std::size_t>(index_value(index))));
}

Value* bitarray_set_index(BitArrayValue* b, Value* index, Value* v) {
    const std::size_t i = bit_number(index);
    b->set(i, truth(v));
    return v;
}

Array* bitarray_to_array(const BitArrayValue* b) {
    auto* out = new Array(b->number_set());
    for (std::size_t i = 0; i < b->bits.size(); ++i) {
        check_clock_at(i);
        if (b->bits[i]) {
            out->append(Integer::intern(static_cast<int>(i + 1)));
        }
    }
    return out;
}

BitArrayValue* bitarray_from(Value* v) {
    if (is_bitarray(v)) {
        return copy_of(static_cast<BitArrayValue*>(v));
    }
    auto* out = new BitArrayValue();
    for (Value* element : static_cast<Array*>(v)->data) {
        out->set(bit_number(element), true);
    }
    return out;
}

Value* bitarray_literal_function() {
    static Value* fn = [] {
        auto* prim = new Primitive(L"BitArray literal", bitarray_literal_cf);
        prim->make_static();
        return prim;
    }();
    return fn;
}

Value* bitarray_append(BitArrayValue* b, Value* index) {
    b->set(bit_number(index), true);
    return b;
}

Value* bitarray_find_item(BitArrayValue* b, Value* index) {
    if (!is_number(index)) {
        return Integer::intern(0);
    }
    const int i = index->to_int();
    return Integer::intern(i >= 1 && b->get(static_cast<std::size_t>(i)) ? i : 0);
}

Value* bitarray_delete_item(BitArrayValue* b, Value* index) {
    b->set(bit_number(index), false);
    return b;
}

Value* bitarray_join(BitArrayValue* b, Value* other) {
    if (!is_bitarray(other)) {
        throw RuntimeError(L"join needs a BitArray, got: ", other);
    }
    const auto& more = static_cast<BitArrayValue*>(other)->bits;
    for (std::size_t i = 0; i < more.size(); ++i) {
        if (more[i]) {
            b->set(i + 1, true);
        }
    }
    return b;
}

}  // namespace mxs::detail
