// The bridge's conversions between script values and .NET values.
//
// .NET to script: Boolean, the integer kinds and Decimal become integers, Single and Double
// floats, String a string, null undefined; enumeration values and objects (arrays, colours,
// controls) stay .NET values in scripts (dotNetObject), the same script value for the same
// object while that value lives.
//
// Script to .NET, by the declared type: numbers widen or narrow (truncating toward zero),
// Booleans, strings, integers to enumerations, script arrays to .NET arrays element by element,
// undefined to null for reference types; a parameter of type Object takes the natural .NET
// value of any of these.
#pragma once

#include <system_error>

#include "host/dotnet/NetType.h"
#include "maxscript/maxscript.h"

namespace dotnet {

Value* to_script(const NetValue& v);
// False when `v` cannot stand for `target`.
bool to_net(Value* v, const Type* target, NetValue& out);
// As to_net; raises "Unable to convert: <v> to type: <target>".
NetValue to_net_or_throw(Value* v, const Type* target);

// The .NET value behind a script value standing for a .NET value (dotNetObject), or nothing.
bool net_value_of(Value* v, NetValue& out);
// The .NET object behind a script value, or null.
ObjectRef object_behind(Value* v);

// Calls the overload of `method` whose parameters take the script arguments; raises a script
// error naming the type and the method when none does, and turns .NET exceptions into script
// errors.
Value* invoke_method(const Type& owner, const MethodInfo& method, Object* self, Value** args,
                     int count);
// Creates an object of `t` with the constructor that takes the arguments.
Value* construct(const Type& t, Value** args, int count);
// Sets a property from a script value (converted to the property's type).
void set_net_property(const Type& owner, const PropertyInfo& p, Object* self, Value* v);
Value* get_net_property(const PropertyInfo& p, Object* self);

// Runs `fn` and turns a .NET exception it raises into a script runtime error.
template <typename Fn>
auto guard_net(Fn&& fn) -> decltype(fn());

[[noreturn]] void raise_net_exception(const NetException& e);

// A system error a member did not turn into its .NET exception itself (a file-system call that
// failed where none was expected) reaches the script as the IOException of the same kind.
[[noreturn]] void raise_system_error(const std::system_error& e);

template <typename Fn>
auto guard_net(Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const NetException& e) {
        raise_net_exception(e);
    } catch (const std::system_error& e) {
        raise_system_error(e);
    }
}

}  // namespace dotnet
