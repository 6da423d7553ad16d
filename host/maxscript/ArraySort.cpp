#include "host/maxscript/ArraySort.h"

#include <algorithm>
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
template <typename Key, typename KeyOf>
void sort_by_key(std::vector<Value*>& values, KeyOf key_of) {
    std::vector<std::pair<Key, Value*>> keyed;
    keyed.reserve(values.size());
    for (Value* v : values) {
        keyed.emplace_back(key_of(v), v);
    }
    std::size_t turns = 0;
    std::stable_sort(keyed.begin(), keyed.end(), [&turns](const auto& a, const auto& b) {
        check_clock_at(turns++);
        return a.first < b.first;
    });
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = keyed[i].second;
    }
}

}  // namespace

void sort_values(std::vector<Value*>& values) {
    const bool all_integral = std::all_of(values.begin(), values.end(), is_integral);
    if (all_integral) {
        sort_by_key<long long>(values, integral_value);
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
