// Array functions beyond the core ones in Builtins.cpp: sorting with a script's comparison
// function and removing duplicates.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "host/maxscript/NativeLoops.h"
#include "host/maxscript/Operators.h"
#include "host/maxscript/StackRoot.h"

namespace mxs::detail {

namespace {

// Calls the comparison function with two elements and the extra keyword arguments; its
// result's sign orders them.
class ScriptComparison {
public:
    ScriptComparison(Value* fn, Value** args, int count) : function(fn) {
        call_args = {nullptr, nullptr};
        Value* start = Name::intern(L"start");
        Value* end = Name::intern(L"end");
        for (int i = count_positional_args(args, count) + 1; i + 1 < count; i += 2) {
            if (args[i] != start && args[i] != end) {
                extra.push_back(args[i]);
                extra.push_back(args[i + 1]);
            }
        }
        if (!extra.empty()) {
            call_args.push_back(&keyarg_marker);
            call_args.insert(call_args.end(), extra.begin(), extra.end());
        }
    }
    bool less(Value* a, Value* b) {
        call_args[0] = a;
        call_args[1] = b;
        Value* r = function->apply(call_args.data(), static_cast<int>(call_args.size()));
        // Public scripts pass comparisons that answer `a < b`: a Boolean counts as the integer
        // it converts to (true 1, false 0), so neither orders a before b; no error.
        if (r == &true_value || r == &false_value) {
            return false;
        }
        if (!is_number(r)) {
            throw RuntimeError(L"qsort: the comparison function must return a number, got: ", r);
        }
        return is_float(r) ? static_cast<Float*>(r)->value < 0.0f : integral_value(r) < 0;
    }

private:
    Value* function;
    std::vector<Value*> extra;
    std::vector<Value*> call_args;
};

// A merge sort of positions: stable, and bounded whatever the comparison function answers
// (a library sort may read out of range when the order it is given is inconsistent).
void merge_sort(std::vector<int>& order, std::vector<int>& scratch, std::size_t lo, std::size_t hi,
                const std::vector<Value*>& items, ScriptComparison& cmp) {
    if (hi - lo < 2) {
        return;
    }
    const std::size_t mid = lo + (hi - lo) / 2;
    merge_sort(order, scratch, lo, mid, items, cmp);
    merge_sort(order, scratch, mid, hi, items, cmp);
    std::size_t a = lo;
    std::size_t b = mid;
    std::size_t out = lo;
    while (a < mid && b < hi) {
        const bool take_b = cmp.less(items[static_cast<std::size_t>(order[b])],
                                     items[static_cast<std::size_t>(order[a])]);
        scratch[out++] = take_b ? order[b++] : order[a++];
    }
    while (a < mid) {
        scratch[out++] = order[a++];
    }
    while (b < hi) {
        scratch[out++] = order[b++];
    }
    for (std::size_t k = lo; k < hi; ++k) {
        order[k] = scratch[k];
    }
}

// `qsort array fn start:1 end:array.count extra:...`: sorts the array in place by fn, which
// is called as `fn a b extra:...` and answers below 0, 0 or above 0. Returns OK.
Value* qsort_cf(Value** args, int count) {
    positional(L"qsort", args, count, 2);
    Array* a = array_arg(args[0], L"qsort");
    Value* start_arg = key_arg(args, count, Name::intern(L"start"));
    Value* end_arg = key_arg(args, count, Name::intern(L"end"));
    const int start = start_arg == &unsupplied ? 1 : integer_arg(start_arg, L"qsort start:");
    const int end = end_arg == &unsupplied ? a->count() : integer_arg(end_arg, L"qsort end:");
    if (start < 1 || end > a->count() || start > end + 1) {
        throw RuntimeError(L"qsort: range " + std::to_wstring(start) + L" to " +
                           std::to_wstring(end) + L" is outside the array of " +
                           std::to_wstring(a->count()));
    }
    // The elements are sorted from a copy the collector sees, so that whatever the comparison
    // function does to the array, every element stays alive and every position valid.
    auto* items = new Array(0);
    StackRoot keep(items);
    items->data.assign(a->data.begin() + (start - 1), a->data.begin() + end);
    std::vector<int> order(items->data.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::vector<int> scratch(order.size());
    ScriptComparison cmp(args[1], args, count);
    merge_sort(order, scratch, 0, order.size(), items->data, cmp);
    if (a->count() < end) {
        throw RuntimeError(L"qsort: the array was shortened while it was sorted");
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        a->data[static_cast<std::size_t>(start - 1) + i] =
            items->data[static_cast<std::size_t>(order[i])];
    }
    return &ok;
}

// A new array with the first of each run of equal (==) elements, in their order.
Value* make_unique_array_cf(Value** args, int count) {
    positional(L"makeUniqueArray", args, count, 1);
    Array* a = array_arg(args[0], L"makeUniqueArray");
    auto* out = new Array(0);
    // The kept values by equality_hash: each value is compared with the few kept ones that
    // hash alike, not with all of them.
    std::unordered_multimap<std::size_t, Value*> kept;
    kept.reserve(a->data.size());
    for (std::size_t i = 0; i < a->data.size(); ++i) {
        check_clock_at(i);
        Value* v = a->data[i];
        const std::size_t hash = equality_hash(v);
        const auto [first, last] = kept.equal_range(hash);
        const bool seen = std::any_of(
            first, last, [v](const auto& entry) { return values_equal(entry.second, v); });
        if (!seen) {
            kept.emplace(hash, v);
            out->append(v);
        }
    }
    return out;
}

}  // namespace

void define_array_builtins() {
    define_primitive(L"qsort", qsort_cf);
    define_primitive(L"makeUniqueArray", make_unique_array_cf);
}

}  // namespace mxs::detail
