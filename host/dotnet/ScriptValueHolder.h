// dotNetMXSValue: a .NET object that carries a script value (typically in a control's Tag), so
// that handlers can find their script state from a control. The value stays alive as long as
// the object is reachable (see ObjectGraph.h).
#pragma once

#include "host/dotnet/NetObject.h"

namespace dotnet {

class ScriptValueHolder : public Object {
public:
    explicit ScriptValueHolder(Value* v);
    // The carried value: `.value` in scripts.
    Value* held() const;
    Value* script_property(const std::wstring& folded_name) const override;
    void each_script_value(const std::function<void(Value*)>& visit) const override;
    void drop_dead_script_values() override;

private:
    Value* value;
    unsigned stored_epoch;
};

ObjectRef make_script_value_holder(Value* v);

}  // namespace dotnet
