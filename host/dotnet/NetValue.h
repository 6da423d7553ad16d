// Values on the .NET side of the bridge: the primitive kinds the bridge converts, enumeration
// values, and references to .NET objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace dotnet {

class Type;
class Object;
using ObjectRef = std::shared_ptr<Object>;

// An enumeration value: its type and its underlying integer.
struct EnumValue {
    const Type* type;
    std::int64_t value;
    bool operator==(const EnumValue& o) const { return type == o.type && value == o.value; }
    bool operator!=(const EnumValue& o) const { return !(*this == o); }
};

// System.Decimal, held as a double: the controls that use it hold small whole numbers and
// tenths, which a double carries exactly enough.
struct Decimal {
    double value;
    bool operator==(const Decimal& o) const { return value == o.value; }
    bool operator!=(const Decimal& o) const { return !(*this == o); }
};

// System.Byte and System.Int16 travel as Int32 (the bridge gives all three to scripts as
// integers); Single and Double keep their kinds because Object parameters see the difference.
using NetValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                              Decimal, std::wstring, EnumValue, ObjectRef>;

inline bool is_null(const NetValue& v) {
    return std::holds_alternative<std::monostate>(v) ||
           (std::holds_alternative<ObjectRef>(v) && !std::get<ObjectRef>(v));
}

// Accessors for values already converted to a parameter's type.
std::int32_t int_of(const NetValue& v);
double number_of(const NetValue& v);
bool bool_of(const NetValue& v);
const std::wstring& string_of(const NetValue& v);
std::int64_t enum_of(const NetValue& v);
// The object a value refers to; an empty reference for any other value. A reference into `v`:
// copy it to keep the object beyond `v`.
const ObjectRef& object_of(const NetValue& v);

// A .NET exception raised by a member; scripts see it as a runtime error.
struct NetException {
    std::wstring message;
};

}  // namespace dotnet
