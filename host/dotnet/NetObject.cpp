#include "host/dotnet/NetObject.h"

#include <algorithm>

#include "host/dotnet/NetType.h"
#include "host/dotnet/ObjectGraph.h"

namespace dotnet {

Object::~Object() {
    forget_script_holder(this);
}

void Object::drop_dead_script_values() {
    for (auto it = event_handlers.begin(); it != event_handlers.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const EventHandler& h) {
                                      return !holds_live_value(*this, h.stored_epoch);
                                  }),
                   list.end());
        it = list.empty() ? event_handlers.erase(it) : std::next(it);
    }
}

bool Object::equals(const NetValue& other) const {
    const ObjectRef o = object_of(other);
    return o.get() == this;
}

std::wstring Object::to_string() const {
    return object_type->full_name();
}

void Object::each_child(const std::function<void(const ObjectRef&)>&) const {}

void Object::each_script_value(const std::function<void(Value*)>&) const {}

Value* Object::script_property(const std::wstring&) const {
    return nullptr;
}

void Object::dispose() {
    release(*this);
}

bool RecordObject::equals(const NetValue& other) const {
    if (type().kind() != TypeKind::ValueType) {
        return Object::equals(other);
    }
    const auto* o = dynamic_cast<const RecordObject*>(object_of(other).get());
    if (!o || &o->type() != &type() || o->fields.size() != fields.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NetValue& a = fields[i];
        const NetValue& b = o->fields[i];
        if (a.index() != b.index()) {
            return false;
        }
        if (const auto* ao = std::get_if<ObjectRef>(&a)) {
            const ObjectRef& bo = std::get<ObjectRef>(b);
            if (*ao != bo && (!*ao || !(*ao)->equals(bo))) {
                return false;
            }
        } else if (a != b) {
            return false;
        }
    }
    return true;
}

void RecordObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const NetValue& v : fields) {
        if (const auto* o = std::get_if<ObjectRef>(&v); o && *o) {
            visit(*o);
        }
    }
}

}  // namespace dotnet
