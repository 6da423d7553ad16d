// Members of a structure as member functions reach them: `this` is the instance, or the
// definition when the function was called through it (`MyStruct.helper 1`, as utility structs
// are used).
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

// `def.name` for a member function of the definition: a method with the definition as
// `this`; null for a field or an unknown name.
Value* definition_function(StructDef* def, Value* name);

// Member `member` (a function) of `self`, an instance or a definition.
Value* member_function_of(Value* self, int member);
// The storage of field `member` of `self`; raises an error when `self` is a definition.
Value*& member_field_of(Value* self, int member);

}  // namespace mxs::detail
