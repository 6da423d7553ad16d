// Globals that group functions under one name, reached as properties: `bit.and 6 3`,
// `pathConfig.appendPath a b`, `sysInfo.tempdir`.
#pragma once

#include <string>
#include <unordered_map>

#include "maxscript/maxscript.h"

namespace mxs::detail {

class FunctionGroup : public HostValue {
public:
    explicit FunctionGroup(const MCHAR* group_name);

    // `group.name` gives the function; `group.name()` calls it.
    void add_function(const MCHAR* name, primitive_fn fn);
    // `group.name` gives what `getter` returns (called with no arguments) each time it is read.
    void add_property(const MCHAR* name, primitive_fn getter);

    Value* get_property(Value* name) override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

private:
    struct Member {
        Value* function;      // null for a property
        primitive_fn getter;  // null for a function
    };
    std::wstring group_name;
    std::unordered_map<std::wstring, Member> members;  // by folded name
};

// Makes a group and enters it into the globals as a constant; returns it for its members.
FunctionGroup* define_function_group(const MCHAR* name);

}  // namespace mxs::detail
