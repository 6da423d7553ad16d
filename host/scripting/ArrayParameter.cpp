#include "host/scripting/ArrayParameter.h"

#include "host/scripting/ParamValues.h"
#include "iparamb2.h"

ValueMetaClass class_tag_ArrayParameter(L"ArrayParameter");

namespace {

Value* count_name() {
    static Value* name = Name::intern(L"count");
    return name;
}

}  // namespace

ArrayParameter::ArrayParameter(MAXWrapper* owner_wrapper, Value* name)
    : HostValue(&class_tag_ArrayParameter), owner(owner_wrapper), param_name(name) {}

IParamBlock2* ArrayParameter::block(ParamDef*& def) {
    IParamBlock2* pb = nullptr;
    if (!owner->find_parameter(param_name, pb, def)) {
        throw RuntimeError(L"The table parameter is gone: ", param_name);
    }
    return pb;
}

int ArrayParameter::checked_index(IParamBlock2* pb, ParamDef& def, int index, Value* as_given) {
    if (index > pb->Count(def.ID)) {
        throw RuntimeError(L"Array index out of range: ", as_given);
    }
    return index - 1;
}

Value* ArrayParameter::get_property(Value* name) {
    if (name != count_name()) {
        return nullptr;
    }
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    return Integer::intern(pb->Count(def->ID));
}

Value* ArrayParameter::set_property(Value* name, Value* v) {
    if (name != count_name()) {
        return nullptr;
    }
    if (!is_integer(v) || v->to_int() < 0) {
        throw RuntimeError(L"Array count must be a non-negative integer, got: ", v);
    }
    if (static_cast<std::size_t>(v->to_int()) > kLargestArray) {
        throw RuntimeError(L"Array count too large: ", v);
    }
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    pb->SetCount(def->ID, v->to_int());
    return v;
}

Value* ArrayParameter::get_item(int index) {
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    if (index > pb->Count(def->ID)) {
        return &undefined;  // as for a plain array: reading past the end yields undefined
    }
    return read_param(pb, *def, index - 1);
}

Value* ArrayParameter::put_item(int index, Value* v) {
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    write_param(pb, *def, checked_index(pb, *def, index, Integer::intern(index)), v);
    return v;
}

Value* ArrayParameter::append_item(Value* v) {
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    append_param(pb, *def, v);
    return this;
}

Value* ArrayParameter::delete_item(int index) {
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    pb->Delete(def->ID, checked_index(pb, *def, index, Integer::intern(index)), 1);
    return this;
}

Array* ArrayParameter::to_array() {
    ParamDef* def = nullptr;
    IParamBlock2* pb = block(def);
    const int n = pb->Count(def->ID);
    one_value_local(copy);
    MXS_Exit_ValueLocal_Scope scope;
    auto* copy = new Array(n);
    vl.copy = copy;
    for (int i = 0; i < n; ++i) {
        copy->append(read_param(pb, *def, i));
    }
    return copy;
}

void ArrayParameter::assign(IParamBlock2* pb, const ParamDef& def, Array* values) {
    // Checked before anything changes, so a bad element leaves the table as it was.
    for (Value* v : values->data) {
        if (def.BaseType() == TYPE_TEXMAP) {
            texmap_param(pb, def, v);
        } else if (!is_number(v) && v != &true_value && v != &false_value) {
            throw RuntimeError(std::wstring(L"Parameter ") + def.int_name + L" refused: ", v);
        }
    }
    pb->SetCount(def.ID, values->count());
    for (int i = 0; i < values->count(); ++i) {
        write_param(pb, def, i, values->data[static_cast<std::size_t>(i)]);
    }
}

void ArrayParameter::gc_trace() {
    mark(owner);
    mark(param_name);
}

void ArrayParameter::sprin1(CharStream* s) {
    to_array()->sprin1(s);
}
