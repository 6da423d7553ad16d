#include "maxscript/kernel/hostvalue.h"

#include "host/maxscript/Operators.h"
#include "maxscript/maxscript.h"

using mxs::detail::index_value;

Value* HostValue::get_indexed(Value* key) {
    return get_item(index_value(key));
}

Value* HostValue::put_indexed(Value* key, Value* v) {
    return put_item(index_value(key), v);
}

Value* HostValue::get_item(int) {
    throw RuntimeError(L"No \"get\" function for ", this);
}

Value* HostValue::put_item(int, Value*) {
    throw RuntimeError(L"No \"put\" function for ", this);
}

Value* HostValue::append_item(Value*) {
    throw RuntimeError(L"append needs an array, got: ", this);
}

Value* HostValue::delete_item(int) {
    throw RuntimeError(L"deleteItem needs an array, got: ", this);
}
