#include "host/maxscript/SystemGlobals.h"

namespace mxs::detail {

SystemGlobalThunk::SystemGlobalThunk(Value* global_name, primitive_fn getter)
    : ConstGlobalThunk(global_name), read(getter) {}

Value* SystemGlobalThunk::eval() {
    return read(nullptr, 0);
}

bool is_system_global(const GlobalThunk* thunk) {
    return dynamic_cast<const SystemGlobalThunk*>(thunk) != nullptr;
}

void define_system_global(const MCHAR* name, primitive_fn getter) {
    Value* key = Name::intern(name);
    globals->put(key, new SystemGlobalThunk(key, getter));
}

}  // namespace mxs::detail
