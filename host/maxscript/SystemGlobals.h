// Globals whose value the runtime works out each time a script reads them (`localTime`). They
// are constants: scripts cannot assign them.
#pragma once

#include "maxscript/maxscript.h"

namespace mxs::detail {

class SystemGlobalThunk : public ConstGlobalThunk {
public:
    // `getter` is called with no arguments at each read.
    SystemGlobalThunk(Value* global_name, primitive_fn getter);
    Value* eval() override;

private:
    primitive_fn read;
};

bool is_system_global(const GlobalThunk* thunk);
void define_system_global(const MCHAR* name, primitive_fn getter);

}  // namespace mxs::detail
