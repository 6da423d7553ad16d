// .NET arrays: fixed length, 0-based, elements of one type (System.Int32[], System.String[]).
#pragma once

#include <vector>

#include "host/dotnet/NetObject.h"
#include "host/dotnet/NetType.h"

namespace dotnet {

class ArrayObject : public Object {
public:
    // An array of `length` default elements of the array type's element type.
    ArrayObject(const Type& array_type, std::size_t length);

    std::vector<NetValue> items;

    const Type& element_type() const { return *type().element(); }
    // Element access with .NET's bounds check.
    const NetValue& at(std::int32_t index) const;
    void put(std::int32_t index, NetValue v);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    const std::vector<NetValue>* elements() const override { return &items; }
};

// An array of `element` holding `values` (already of the element type).
ObjectRef make_array(const Type& element, std::vector<NetValue> values);

// The members of every array type: the constructor taking a length, Length, GetValue,
// SetValue, CopyTo, Clone.
void define_array_members(TypeBuilder& b, const Type& element);

}  // namespace dotnet
