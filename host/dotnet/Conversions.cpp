/*
 * Moves values between the script runtime and the .NET object model in both directions, and
 * carries out member calls from scripts. to_net picks its path from the declared target type.
 * Primitives go through primitive_from, with Object going through natural; enumerations, undefined
 * as null, wrapped .NET values checked for assignability, and script arrays converted element by
 * element are handled in turn. to_script visits each alternative of a NetValue and returns an
 * interned number, a new string or a dotNetObject wrapper. invoke_method and construct convert
 * arguments with pick_overload into a per-thread reused ArgumentList, run the chosen member under
 * guard_net and convert its result back.
 */
#include "host/dotnet/Conversions.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "host/dotnet/ArrayObject.h"
#include "host/dotnet/FileErrors.h"
#include "host/dotnet/NetObject.h"
#include "host/dotnet/ScriptValues.h"
#include "host/dotnet/StringLimit.h"
#include "host/dotnet/SystemTypes.h"
#include "host/text/Utf8.h"
#include "standin/ScriptRuntime.h"

namespace dotnet {

namespace {

// Only the String case of primitive_from uses this, so a name converts to a String parameter but
// not to an Object parameter through natural.
bool is_plain_string(Value* v) {
    return is_string(v) || is_name(v);
}

// A script number as an integer of [lo, hi], truncated toward zero.
bool integer_in(Value* v, double lo, double hi, double& out) {
    // Any non-number fails here rather than being parsed, including a string holding digits.
    if (!is_number(v)) {
        return false;
    }
    // Integral values keep their exact value, while floats are cut toward zero: 2.9 gives 2 and
    // -2.9 gives -2, and the range test then applies to the cut value.
    const double d = is_integral(v) ? static_cast<double>(integral_value(v))
                                    : std::trunc(static_cast<double>(v->to_float()));
    // NaN and infinities fail, and an out-of-range value is refused instead of wrapping, so 3e9
    // fails for Int32.
    if (!std::isfinite(d) || d < lo || d > hi) {
        return false;
    }
    out = d;
    return true;
}

// The natural .NET value of a script value, for parameters of type Object.
bool natural(Value* v, NetValue& out) {
    // The singleton checks run before the wrapper lookup, so undefined becomes null and true or
    // false becomes a Boolean.
    if (v == &undefined) {
        out = std::monostate{};
    } else if (is_integer(v)) {
        out = static_cast<std::int32_t>(static_cast<Integer*>(v)->value);
    } else if (is_float(v)) {
        out = static_cast<Float*>(v)->value;
    } else if (v == &true_value || v == &false_value) {
        out = v == &true_value;
    } else if (is_string(v)) {
        out = static_cast<String*>(v)->text;
    } else if (!net_value_of(v, out)) {
        return false;
    } else if (const Object* o = object_of(out).get()) {
        // A System.String object made by its constructor is its text.
        if (const std::wstring* text = boxed_string(o)) {
            out = *text;
        }
    }
    return true;
}

// Each case accepts only the script kinds it lists and returns false instead of coercing, which
// lets pick_overload move on to another overload.
bool primitive_from(Value* v, Primitive kind, NetValue& out) {
    double d = 0;
    switch (kind) {
        case Primitive::Object:
            return natural(v, out);
        case Primitive::Boolean:
            // Only the two Boolean singletons pass; numbers such as 0 or 1 are not read as truth
            // values.
            if (v != &true_value && v != &false_value) {
                return false;
            }
            out = v == &true_value;
            return true;
        case Primitive::Int32:
            if (!integer_in(v, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), d)) {
                return false;
            }
            out = static_cast<std::int32_t>(d);
            return true;
        case Primitive::Int64:
            // Integral values go straight through, so a large Integer64 keeps every digit that a
            // round trip through double would lose.
            if (is_integral(v)) {
                out = static_cast<std::int64_t>(integral_value(v));
                return true;
            }
            // The bound sits just inside the int64 range, so the cast of the truncated float stays
            // defined; 9.3e18 fails.
            if (!integer_in(v, -9.2e18, 9.2e18, d)) {
                return false;
            }
            out = static_cast<std::int64_t>(d);
            return true;
        case Primitive::Single:
        case Primitive::Double:
        case Primitive::Decimal: {
            // There is no range test for the floating kinds; a value is cast as is.
            if (!is_number(v)) {
                return false;
            }
            const double x = is_integral(v) ? static_cast<double>(integral_value(v))
                                            : static_cast<double>(v->to_float());
            if (kind == Primitive::Single) {
                out = static_cast<float>(x);
            } else if (kind == Primitive::Double) {
                out = x;
            } else {
                out = Decimal{x};
            }
            return true;
        }
        case Primitive::String:
            // Undefined passes as a null String reference, whereas the numeric cases refuse it.
            if (v == &undefined) {
                out = std::monostate{};
                return true;
            }
            // A dotNetObject wrapping a boxed System.String is taken as its text before the
            // plain-string test, which would refuse it.
            if (const ObjectRef o = object_behind(v)) {
                if (const std::wstring* text = boxed_string(o.get())) {
                    out = *text;
                    return true;
                }
            }
            if (!is_plain_string(v)) {
                return false;
            }
            out = static_cast<String*>(v)->text;
            return true;
        case Primitive::None:
            break;
    }
    return false;
}

// The whole array fails on the first element that does not convert, so no partly converted array
// is produced; nested arrays recurse through to_net.
bool array_from(Value* v, const Type* target, NetValue& out) {
    if (!is_array(v)) {
        return false;
    }
    std::vector<NetValue> items;
    for (Value* element : static_cast<Array*>(v)->data) {
        NetValue converted;
        if (!to_net(element, target->element(), converted)) {
            return false;
        }
        items.push_back(std::move(converted));
    }
    out = make_array(*target->element(), std::move(items));
    return true;
}

}  // namespace

bool net_value_of(Value* v, NetValue& out) {
    // Only a dotNetObject wrapper has a .NET value; for every other script value this returns
    // false and leaves out untouched.
    if (auto* wrapped = DotNetObjectValue::of(v)) {
        out = wrapped->net();
        return true;
    }
    return false;
}

ObjectRef object_behind(Value* v) {
    NetValue n;
    return net_value_of(v, n) ? object_of(n) : nullptr;
}

Value* to_script(const NetValue& v) {
    struct Visitor {
        Value* operator()(std::monostate) const { return &undefined; }
        Value* operator()(bool b) const { return bool_result(b); }
        Value* operator()(std::int32_t i) const { return Integer::intern(i); }
        Value* operator()(std::int64_t i) const {
            // A value that fits 32 bits arrives as an Integer, a larger one as an Integer64.
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
                return Integer::intern(static_cast<int>(i));
            }
            return Integer64::intern(i);
        }
        Value* operator()(float f) const { return Float::intern(f); }
        Value* operator()(double d) const { return Float::intern(static_cast<float>(d)); }
        Value* operator()(Decimal m) const {
            // Decimal comes back as an Integer when its truncated value fits 32 bits: 3.7 gives 3,
            // while 5e9 does not fit and becomes the float 5e9 without truncation.
            const double t = std::trunc(m.value);
            if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
                return Float::intern(static_cast<float>(m.value));
            }
            return Integer::intern(static_cast<int>(t));
        }
        Value* operator()(const std::wstring& s) const {
            // The last gate for a string made on the .NET side, however it was made.
            if (s.size() > longest_net_string()) {
                // Running the check under guard_net turns a .NET exception or system error it
                // raises into a script runtime error.
                guard_net([&] { check_string_length(s.size()); });
            }
            return new String(s);
        }
        Value* operator()(const EnumValue& e) const { return new DotNetObjectValue(e); }
        Value* operator()(const ObjectRef& o) const {
            if (!o) {
                return &undefined;
            }
            // Returning the stored wrapper gives an object seen again the same script value.
            if (o->script_wrapper) {
                return o->script_wrapper;
            }
            return new DotNetObjectValue(o);
        }
    };
    return std::visit(Visitor{}, v);
}

bool to_net(Value* v, const Type* target, NetValue& out) {
    // Primitive targets, Object and String included, are settled entirely by primitive_from, so
    // the undefined case below applies only to non-primitive types.
    if (target->kind() == TypeKind::Primitive) {
        return primitive_from(v, target->primitive(), out);
    }
    if (target->is_enum()) {
        // Any integer is accepted without a check that the enumeration declares a member with that
        // value.
        if (is_integer(v)) {
            out = EnumValue{target, static_cast<Integer*>(v)->value};
            return true;
        }
        NetValue n;
        if (net_value_of(v, n)) {
            // A wrapped enumeration value must be of exactly this type; a value of another
            // enumeration is refused.
            if (const auto* e = std::get_if<EnumValue>(&n); e && e->type == target) {
                out = n;
                return true;
            }
        }
        return false;
    }
    if (v == &undefined) {
        // Value types have no null, so undefined is refused for them; for reference types it
        // becomes an empty ObjectRef.
        if (target->kind() == TypeKind::ValueType) {
            return false;
        }
        out = ObjectRef{};
        return true;
    }
    NetValue n;
    if (net_value_of(v, n)) {
        // A wrapped value is passed through unchanged when the target accepts its runtime type; no
        // conversion is attempted.
        if (!target->is_assignable_from(type_of(n))) {
            return false;
        }
        out = n;
        return true;
    }
    if (target->kind() == TypeKind::Array) {
        return array_from(v, target, out);
    }
    return false;
}

NetValue to_net_or_throw(Value* v, const Type* target) {
    NetValue out;
    if (!to_net(v, target, out)) {
        throw RuntimeError(L"Unable to convert: " + printed_for_message(v) + L" to type: " +
                           target->full_name());
    }
    return out;
}

void raise_net_exception(const NetException& e) {
    throw RuntimeError(L".NET runtime exception: " + e.message);
}

void raise_system_error(const std::system_error& e) {
    std::wstring path;
    // Only filesystem errors carry a path; any other system_error reports an empty one.
    if (const auto* fs_error = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        path = script_name(fs_error->path1());
    }
    const std::error_category& category = e.code().category();
    // Codes from other categories are not errno values, so they are passed as 0 rather than read
    // as one.
    const bool is_errno = category == std::generic_category() || category == std::system_category();
    raise_net_exception(file_exception(is_errno ? e.code().value() : 0, path, FromUtf8(e.what())));
}

namespace {

bool is_integer_type(const Type* t) {
    return t->primitive() == Primitive::Int32 || t->primitive() == Primitive::Int64;
}

// Converts the script arguments for the first parameter list that takes them all, preferring
// one that truncates no float to an integer (Math.Abs -2.5 takes Abs(Double), not Abs(Int32)).
template <typename Candidate, typename ParamsOf>
const Candidate* pick_overload(const std::vector<Candidate>& candidates, ParamsOf params_of,
                               Value** args, int count, std::vector<NetValue>& converted) {
    // A single keyword argument makes every candidate fail.
    if (count_positional_args(args, count) != count) {
        return nullptr;  // .NET members take no keyword arguments
    }
    // The exact pass refuses a float argument for an Int32 or Int64 parameter, and only when
    // nothing fits does the second pass allow truncation.
    for (const bool exact_numbers : {true, false}) {
        // Candidates are tried in the given order and the first that takes every argument wins.
        // With an integer argument, an overload taking Double that is listed before one taking
        // Int32 is the one chosen.
        for (const Candidate& c : candidates) {
            const std::vector<TypeRef>& params = params_of(c);
            if (params.size() != static_cast<std::size_t>(count)) {
                continue;
            }
            // converted is reset for each candidate so that values from a failed attempt do not
            // carry over. After a null result, it keeps the last attempt's partial values until
            // ArgumentList clears them.
            converted.assign(params.size(), NetValue{});
            bool fits = true;
            for (std::size_t i = 0; fits && i < params.size(); ++i) {
                const Type* t = params[i].get();
                fits = !(exact_numbers && is_float(args[i]) && is_integer_type(t)) &&
                       to_net(args[i], t, converted[i]);
            }
            if (fits) {
                return &c;
            }
        }
    }
    return nullptr;
}

// The converted arguments of a call, in a list kept with its room for the next call at the
// same depth (a call may run a handler that calls again): a refill makes a few calls per row.
class ArgumentList {
public:
    // Takes the kept vector at the current depth, adding one only when the depth has reached the
    // pool size, and raises the depth. A nested call made during a call gets the next vector and
    // never overwrites arguments still in use.
    ArgumentList() {
        if (depth() == lists().size()) {
            lists().push_back(std::make_unique<std::vector<NetValue>>());
        }
        values = lists()[depth()++].get();
    }
    ~ArgumentList() {
        // Instances must end in reverse order of creation, which holds because each lives on the
        // stack of invoke_method or construct; the vector keeps its capacity for the next call.
        values->clear();  // lets go of the objects and texts
        --depth();
    }
    // Copies are deleted because two destructors would each lower the shared depth.
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;
    std::vector<NetValue>& get() { return *values; }

private:
    static std::vector<std::unique_ptr<std::vector<NetValue>>>& lists() {
        // Each thread has its own pool. unique_ptr keeps every vector at a fixed address while the
        // outer vector grows, so pointers held by live lists stay valid.
        thread_local std::vector<std::unique_ptr<std::vector<NetValue>>> kept;
        return kept;
    }
    static std::size_t& depth() {
        thread_local std::size_t calls = 0;
        return calls;
    }
    std::vector<NetValue>* values;
};

std::wstring argument_list(Value** args, int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        text += (i ? L", " : L"") + printed_for_message(args[i]);
    }
    return text;
}

}  // namespace

Value* invoke_method(const Type& owner, const MethodInfo& method, Object* self, Value** args,
                     int count) {
    ArgumentList arguments;
    std::vector<NetValue>& converted = arguments.get();
    const std::vector<const Overload*>& candidates = owner.overloads_of(method);
    // pick_overload returns a pointer into candidates, whose elements are themselves pointers,
    // hence the dereference below.
    const Overload* const* picked = pick_overload(
        candidates, [](const Overload* o) -> const std::vector<TypeRef>& { return o->params; },
        args, count, converted);
    const Overload* chosen = picked ? *picked : nullptr;
    if (!chosen) {
        throw RuntimeError(L"No method found which matched argument list: " + owner.full_name() +
                           L"." + method.name + L"(" + argument_list(args, count) + L")");
    }
    // The argument list stays alive through the call and the conversion of its result, and is
    // released when the function returns.
    return to_script(guard_net([&] { return chosen->invoke(self, converted); }));
}

Value* construct(const Type& t, Value** args, int count) {
    ArgumentList arguments;
    std::vector<NetValue>& converted = arguments.get();
    const ConstructorInfo* chosen = pick_overload(
        t.constructors(),
        [](const ConstructorInfo& c) -> const std::vector<TypeRef>& { return c.params; }, args,
        count, converted);
    if (!chosen) {
        throw RuntimeError(L"No constructor found which matched argument list: " + t.full_name() +
                           L"(" + argument_list(args, count) + L")");
    }
    return to_script(guard_net([&]() -> NetValue { return chosen->make(converted); }));
}

void set_net_property(const Type& owner, const PropertyInfo& p, Object* self, Value* v) {
    // A missing setter is reported before the value is converted, so the read-only error comes
    // ahead of any conversion error.
    if (!p.set) {
        throw RuntimeError(L"Cannot set read-only property: " + owner.full_name() + L"." + p.name);
    }
    // A conversion failure raises here, outside guard_net, as the "Unable to convert" script
    // error.
    const NetValue converted = to_net_or_throw(v, p.type.get());
    guard_net([&] {
        p.set(self, converted);
        return 0;
    });
}

Value* get_net_property(const PropertyInfo& p, Object* self) {
    return to_script(guard_net([&] { return p.get(self); }));
}

}  // namespace dotnet
