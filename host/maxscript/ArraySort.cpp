#include "host/maxscript/ArraySort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "host/maxscript/NativeLoops.h"
#include "host/maxscript/Operators.h"

namespace mxs::detail {

namespace {

// Arrays of numbers or of strings, the usual ones, are sorted on keys read once per element
// rather than through the general comparison, which tests both sides' classes at every one
// of the n log n comparisons and reads each value through a pointer. The keys order exactly
// as values_compare does.
// `stable` keeps equal keys in their order; without it, equal keys must mean values that no
// script can tell apart.
template <typename Key>
void sort_keyed(std::vector<std::pair<Key, Value*>>& keyed, std::vector<Value*>& values,
                bool stable) {
    std::size_t turns = 0;
    const auto less = [&turns](const auto& a, const auto& b) {
        check_clock_at(turns++);
        return a.first < b.first;
    };
    if (stable) {
        std::stable_sort(keyed.begin(), keyed.end(), less);
    } else {
        std::sort(keyed.begin(), keyed.end(), less);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = keyed[i].second;
    }
}

template <typename Key, typename KeyOf>
void sort_by_key(std::vector<Value*>& values, KeyOf key_of) {
    std::vector<std::pair<Key, Value*>> keyed;
    keyed.reserve(values.size());
    for (Value* v : values) {
        keyed.emplace_back(key_of(v), v);
    }
    sort_keyed(keyed, values, true);
}

// Integers (32 bits) and their places packed in one 64-bit word that orders as the integer, then
// as the place, sorted by a stable radix sort on the integer half: two passes of 16 bits instead
// of some 18 comparisons per element, which keeps equal integers in their order too.
void sort_packed_integers(std::vector<Value*>& values) {
    const std::size_t n = values.size();
    std::vector<std::uint64_t> packed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto key = static_cast<std::uint32_t>(static_cast<Integer*>(values[i])->value) ^
                         std::uint32_t{0x80000000};
        packed[i] = (std::uint64_t{key} << 32) | i;
    }
    if (n < 4096) {
        // A histogram of 65,536 digits costs more than it saves on a short array.
        std::sort(packed.begin(), packed.end());
    } else {
        std::vector<std::uint64_t> moved(n);
        std::vector<std::size_t> start(std::size_t{1} << 16);
        for (const int shift : {32, 48}) {
            check_script_interrupt();
            std::fill(start.begin(), start.end(), 0);
            for (const std::uint64_t word : packed) {
                ++start[(word >> shift) & 0xffff];
            }
            if (start[(packed[0] >> shift) & 0xffff] == n) {
                continue;  // one digit throughout: this pass would move nothing
            }
            std::size_t at = 0;
            for (std::size_t& first : start) {
                at += std::exchange(first, at);
            }
            for (const std::uint64_t word : packed) {
                moved[start[(word >> shift) & 0xffff]++] = word;
            }
            packed.swap(moved);
        }
    }
    const std::vector<Value*> before = values;
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = before[packed[i] & 0xffffffffu];
    }
}

// Sorts an array of integers, the commonest sort, reading each value once; false, with nothing
// changed, when something else is among them.
bool sort_integers(std::vector<Value*>& values) {
    bool only_integer = true;
    for (Value* v : values) {
        if (is_integer(v)) {
            continue;
        }
        if (!is_integer64(v)) {
            return false;
        }
        only_integer = false;
    }
    if (only_integer && values.size() <= std::numeric_limits<std::uint32_t>::max()) {
        sort_packed_integers(values);
    } else {
        sort_by_key<long long>(values, integral_value);
    }
    return true;
}

}  // namespace

void sort_values(std::vector<Value*>& values) {
    if (sort_integers(values)) {
        return;
    }
    if (std::all_of(values.begin(), values.end(), is_number)) {
        sort_by_key<double>(values, [](Value* v) {
            return is_float(v) ? static_cast<double>(static_cast<Float*>(v)->value)
                               : static_cast<double>(integral_value(v));
        });
        return;
    }
    if (std::all_of(values.begin(), values.end(), is_string)) {
        // Sorting changes no text, so the views stay valid.
        sort_by_key<std::wstring_view>(
            values, [](Value* v) { return static_cast<String*>(v)->text.view(); });
        return;
    }
    std::size_t turns = 0;
    std::stable_sort(values.begin(), values.end(), [&turns](Value* x, Value* y) {
        check_clock_at(turns++);
        return values_compare(x, y, L"<") < 0;
    });
}

}  // namespace mxs::detail
