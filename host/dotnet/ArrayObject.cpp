#include "host/dotnet/ArrayObject.h"

#include "host/dotnet/Conversions.h"

namespace dotnet {

namespace {

std::int32_t checked_index(const ArrayObject& a, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= a.items.size()) {
        throw NetException{L"Index was outside the bounds of the array."};
    }
    return index;
}

ArrayObject& array_self(Object* o) {
    return self_as<ArrayObject>(o, L"System.Array");
}

}  // namespace

ArrayObject::ArrayObject(const Type& array_type, std::size_t length)
    : Object(array_type), items(length, default_value(array_type.element())) {}

const NetValue& ArrayObject::at(std::int32_t index) const {
    return items[static_cast<std::size_t>(checked_index(*this, index))];
}

void ArrayObject::put(std::int32_t index, NetValue v) {
    items[static_cast<std::size_t>(checked_index(*this, index))] = std::move(v);
}

void ArrayObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const NetValue& v : items) {
        if (const auto* o = std::get_if<ObjectRef>(&v); o && *o) {
            visit(*o);
        }
    }
}

ObjectRef make_array(const Type& element, std::vector<NetValue> values) {
    const Type* array_type = find_type(element.full_name() + L"[]");
    auto made = std::make_shared<ArrayObject>(*array_type, 0);
    made->items = std::move(values);
    return made;
}

void define_array_members(TypeBuilder& b, const Type& element) {
    b.element(element.full_name());
    const Type* array_type = b.get();
    b.constructor({L"System.Int32"},
                  [array_type](const std::vector<NetValue>& args) -> ObjectRef {
                      const std::int32_t n = int_of(args[0]);
                      if (n < 0) {
                          throw NetException{L"Arithmetic operation resulted in an overflow."};
                      }
                      if (static_cast<std::size_t>(n) > kLargestArray) {
                          throw NetException{L"Array dimensions exceeded supported range."};
                      }
                      return std::make_shared<ArrayObject>(*array_type,
                                                           static_cast<std::size_t>(n));
                  })
        .property(L"Length", L"System.Int32",
                  [](Object* self) -> NetValue {
                      return static_cast<std::int32_t>(array_self(self).items.size());
                  })
        .method(L"GetValue", {L"System.Int32"}, element.full_name(),
                [](Object* self, const std::vector<NetValue>& args) {
                    return array_self(self).at(int_of(args[0]));
                })
        .method(L"SetValue", {element.full_name(), L"System.Int32"}, L"System.Void",
                [](Object* self, const std::vector<NetValue>& args) -> NetValue {
                    array_self(self).put(int_of(args[1]), args[0]);
                    return std::monostate{};
                })
        .method(
            L"CopyTo", {L"System.Array", L"System.Int32"}, L"System.Void",
            [](Object* self, const std::vector<NetValue>& args) -> NetValue {
                const ArrayObject& from = array_self(self);
                ArrayObject& to = array_self(object_of(args[0]).get());
                const std::int32_t start = int_of(args[1]);
                if (start < 0 ||
                    from.items.size() + static_cast<std::size_t>(start) > to.items.size()) {
                    throw NetException{
                        L"Destination array was not long enough. Check destIndex and "
                        L"length, and the array's lower bounds."};
                }
                if (!to.element_type().is_assignable_from(&from.element_type())) {
                    throw NetException{L"Arrays must be of the same type or of compatible types."};
                }
                for (std::size_t i = 0; i < from.items.size(); ++i) {
                    to.items[static_cast<std::size_t>(start) + i] = from.items[i];
                }
                return std::monostate{};
            })
        .method(L"Clone", {}, L"System.Object",
                [](Object* self, const std::vector<NetValue>&) -> NetValue {
                    const ArrayObject& from = array_self(self);
                    return make_array(from.element_type(), from.items);
                });
}

}  // namespace dotnet
