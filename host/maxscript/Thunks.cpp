#include "maxscript/maxscript.h"

GlobalThunk::GlobalThunk(Value* init_name, Value* init_val)
    : Value(INTERNAL_GLOBAL_THUNK_TAG), name(init_name), cell(init_val) {}

GlobalThunk::GlobalThunk(ValueMetaClass* thunk_tag, Value* init_name, Value* init_val)
    : Value(thunk_tag), name(init_name), cell(init_val) {}

Value* GlobalThunk::eval() {
    return cell ? cell : &undefined;
}

void GlobalThunk::gc_trace() {
    mark(name);
    mark(cell);
}

ConstGlobalThunk::ConstGlobalThunk(Value* init_name, Value* init_val)
    : GlobalThunk(INTERNAL_CONST_GLOBAL_THUNK_TAG, init_name, init_val) {}
