// Global-variable cells. The global table maps a name to its cell; the cell holds the value
// (null while the global has none).
#pragma once

#include "../kernel/value.h"

class ScripterExport GlobalThunk : public Value {
public:
    explicit GlobalThunk(Value* init_name, Value* init_val = nullptr);
    Value* name;
    Value* cell;
    Value* eval() override;
    void gc_trace() override;

protected:
    GlobalThunk(ValueMetaClass* thunk_tag, Value* init_name, Value* init_val);
};

// A global that scripts cannot assign (`undefined`, `true`, the built-in functions, ...).
class ScripterExport ConstGlobalThunk : public GlobalThunk {
public:
    explicit ConstGlobalThunk(Value* init_name, Value* init_val = nullptr);
};
