// Members of a structure as member functions reach them: `this` is the instance, or the
// definition when the function was called through it (`MyStruct.helper 1`, as utility structs
// are used).
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

// `def.name` for a member function of the definition: a method with the definition as
// `this`; null for a field or an unknown name.
Value* definition_function(StructDef* def, Value* name);

// A member function called through the definition has no instance whose fields it could
// read or write: raises the error for field `member` of `def`.
[[noreturn]] void no_instance_for_field(StructDef* def, int member);

// Raises an error when member `member` of `def` is private and `accessor` (the `this` of the
// code reaching it: an instance, a definition, or null outside any member function) is neither
// an instance of `def` nor `def` itself.
void check_member_access(StructDef* def, int member, const Value* accessor);

// Member `member` (a function) of `self`, an instance or a definition.
inline Value* member_function_of(Value* self, int member) {
    const auto m = static_cast<std::size_t>(member);
    if (is_struct(self)) {
        return static_cast<Struct*>(self)->member_data[m];
    }
    return static_cast<StructDef*>(self)->members[m].init;
}

// The storage of field `member` of `self`; raises an error when `self` is a definition.
inline Value*& member_field_of(Value* self, int member) {
    if (!is_struct(self)) {
        no_instance_for_field(static_cast<StructDef*>(self), member);
    }
    return static_cast<Struct*>(self)->member_data[static_cast<std::size_t>(member)];
}

}  // namespace mxs::detail
