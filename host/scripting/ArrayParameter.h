// A table parameter as a live array: reading, setting an element, `append`, `deleteItem` and
// `.count` change the block at once, through the block's own calls and so with the messages
// a block sends.
#pragma once

#include "host/scripting/MAXWrapper.h"

extern ValueMetaClass class_tag_ArrayParameter;

class ArrayParameter : public HostValue {
public:
    ArrayParameter(MAXWrapper* owner, Value* param_name);

    Value* get_property(Value* name) override;
    Value* set_property(Value* name, Value* v) override;
    Value* get_item(int index) override;
    Value* put_item(int index, Value* v) override;
    Value* append_item(Value* v) override;
    Value* delete_item(int index) override;
    Array* to_array() override;
    void gc_trace() override;
    void sprin1(CharStream* s) override;

    // Replaces the table's contents with the array's elements.
    static void assign(IParamBlock2* block, const ParamDef& def, Array* values);

private:
    // The block and definition, looked up again on every use: the owner may have been deleted.
    IParamBlock2* block(ParamDef*& def);
    int checked_index(IParamBlock2* pb, ParamDef& def, int index, Value* as_given);

    MAXWrapper* owner;
    Value* param_name;
};
