/*
 * Implements the runtime's number values: Integer, Integer64 and Float construction, conversion to
 * int and printed text. Integer::intern returns shared static Integers for the small range, taken
 * from a table built once on first use and published through small_integers, and allocates a new
 * Integer outside that range. Both integer kinds print through one digit writer.
 */
#include <array>
#include <atomic>
#include <cmath>
#include <cwchar>

#include "host/maxscript/Numeric.h"
#include "maxscript/maxscript.h"

ValueMetaClass class_tag_Integer(L"Integer");
ValueMetaClass class_tag_Float(L"Float");
ValueMetaClass class_tag_Integer64(L"Integer64");

Integer::Integer(int v) : Value(&class_tag_Integer), value(v) {
    set_plain(sizeof(Integer));
}
Integer::Integer(int v, StaticStorage s) : Value(&class_tag_Integer, s), value(v) {}

namespace mxs::detail {

// Integers from -256 to 1023 are shared static values, so counting loops and indexes
// allocate nothing.
std::atomic<Value* const*> small_integers{nullptr};

class SmallIntegers {
public:
    // The function-local static is built on the first call, with initialization made thread-safe
    // by C++ rules. The precondition is that v lies in the small range, because the index is not
    // checked here.
    static Value* get(int v) {
        static SmallIntegers table;
        return table.values[static_cast<std::size_t>(v - kLowestSmallInteger)];
    }

private:
    SmallIntegers() {
        for (int v = kLowestSmallInteger; v <= kHighestSmallInteger; ++v) {
            values[static_cast<std::size_t>(v - kLowestSmallInteger)] =
                new Integer(v, Collectable::StaticStorage{});
        }
        // The release store publishes the pointer only after every entry is written, so a reader
        // that loads it with acquire sees a full table.
        small_integers.store(values.data(), std::memory_order_release);
    }
    std::array<Value*, kHighestSmallInteger - kLowestSmallInteger + 1> values{};
};

}  // namespace mxs::detail

using mxs::detail::SmallIntegers;

Value* Integer::intern(int v) {
    if (v >= mxs::detail::kLowestSmallInteger && v <= mxs::detail::kHighestSmallInteger) {
        return SmallIntegers::get(v);
    }
    return new Integer(v);
}

namespace {

// The decimal digits of v, as std::to_wstring writes them, without its formatted-output
// machinery: `i as string` runs once per row of a list being filled.
std::wstring decimal_text(long long v) {
    wchar_t digits[24];
    wchar_t* end = digits + 24;
    wchar_t* at = end;
    // The magnitude is computed in unsigned arithmetic so that the lowest long long, which has no
    // positive counterpart, still works. For example, -5 becomes 5. Twenty digits and a sign fit
    // in the 24 characters.
    unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // The do-while writes at least one digit, so zero prints as "0".
    do {
        *--at = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) {
        *--at = L'-';
    }
    return std::wstring(at, end);
}

}  // namespace

void Integer::sprin1(CharStream* s) {
    s->puts(decimal_text(value));
}

Integer64::Integer64(long long v) : Value(&class_tag_Integer64), value(v) {
    set_plain(sizeof(Integer64));
}

int Integer64::to_int() {
    // For example, 3000000000L is outside int's range and throws.
    if (value > 2147483647LL || value < -2147483648LL) {
        throw RuntimeError(L"Unable to convert: ", this);
    }
    return static_cast<int>(value);
}

void Integer64::sprin1(CharStream* s) {
    s->puts(decimal_text(value) + L"L");
}

Float::Float(float v) : Value(&class_tag_Float), value(v) {
    set_plain(sizeof(Float));
}

int Float::to_int() {
    // 2147483648.0f is exactly 2^31, so values from there up are rejected, and NaN and infinities
    // are rejected too.
    if (!std::isfinite(value) || value >= 2147483648.0f || value < -2147483648.0f) {
        throw RuntimeError(L"Unable to convert: ", this);
    }
    return static_cast<int>(value);  // truncation toward zero
}

void Float::sprin1(CharStream* s) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%g", static_cast<double>(value));
    std::wstring text = buf;
    // %g prints a whole value such as 3.0 as "3", so ".0" is appended to give "3.0". Text like
    // "1e+06", inf and nan is left as it is.
    if (std::isfinite(value) && text.find_first_of(L".e") == std::wstring::npos) {
        text += L".0";
    }
    s->puts(text);
}
