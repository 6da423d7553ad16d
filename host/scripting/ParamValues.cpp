#include "host/scripting/ParamValues.h"

#include "host/scripting/MAXWrapper.h"
#include "imtl.h"
#include "iparamb2.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/ReferenceChains.h"

namespace {

[[noreturn]] void wrong_kind(const ParamDef& def, const wchar_t* wanted, Value* v) {
    throw RuntimeError(
        std::wstring(L"Parameter ") + def.int_name + L" needs " + wanted + L", got: ", v);
}

float float_of(const ParamDef& def, Value* v) {
    if (!is_number(v)) {
        wrong_kind(def, L"a number", v);
    }
    return def.ToStored(v->to_float());
}

int int_of(const ParamDef& def, Value* v) {
    if (def.BaseType() == TYPE_BOOL) {
        if (v == &true_value || v == &false_value) {
            return v == &true_value ? 1 : 0;
        }
        if (!is_integer(v)) {
            wrong_kind(def, L"true or false", v);
        }
        return v->to_int() != 0 ? 1 : 0;
    }
    if (!is_number(v)) {
        wrong_kind(def, L"a number", v);
    }
    return v->to_int();
}

[[noreturn]] void not_scriptable(const ParamDef& def) {
    throw RuntimeError(std::wstring(L"Parameter ") + def.int_name +
                       L" has a type scripts cannot read or set");
}

}  // namespace

Texmap* texmap_param(IParamBlock2* block, const ParamDef& def, Value* v) {
    Texmap* map = texmap_from_value(v);
    if (map && map->TestForLoop(FOREVER, block) != REF_SUCCEED) {
        throw RuntimeError(std::wstring(L"Parameter ") + def.int_name +
                               L" refused a map that refers back to its owner (a reference "
                               L"loop): ",
                           v);
    }
    if (map && ReferenceChains::Test(map, block) != REF_SUCCEED) {
        throw RuntimeError(std::wstring(L"Parameter ") + def.int_name +
                               L" refused a map: it would make a chain of more than " +
                               std::to_wstring(kMaxReferenceChain) +
                               L" objects, each referring to the next (the longest chain a "
                               L"scene holds): ",
                           v);
    }
    return map;
}

Value* read_param(IParamBlock2* block, const ParamDef& def, int tab_index) {
    switch (def.BaseType()) {
        case TYPE_FLOAT:
        case TYPE_ANGLE:
            return Float::intern(def.ToShown(block->GetFloat(def.ID, 0, tab_index)));
        case TYPE_INT:
            return Integer::intern(block->GetInt(def.ID, 0, tab_index));
        case TYPE_BOOL:
            return bool_result(block->GetInt(def.ID, 0, tab_index) != 0);
        case TYPE_TEXMAP:
            return MAXClass::make_wrapper_for(block->GetTexmap(def.ID, 0, tab_index));
        default:
            not_scriptable(def);
    }
}

void write_param(IParamBlock2* block, const ParamDef& def, int tab_index, Value* v) {
    BOOL done = FALSE;
    switch (def.BaseType()) {
        case TYPE_FLOAT:
        case TYPE_ANGLE:
            done = block->SetValue(def.ID, 0, float_of(def, v), tab_index);
            break;
        case TYPE_INT:
        case TYPE_BOOL:
            done = block->SetValue(def.ID, 0, int_of(def, v), tab_index);
            break;
        case TYPE_TEXMAP:
            done = block->SetValue(def.ID, 0, texmap_param(block, def, v), tab_index);
            break;
        default:
            not_scriptable(def);
    }
    if (!done) {
        throw RuntimeError(std::wstring(L"Parameter ") + def.int_name + L" refused the value: ", v);
    }
}

void append_param(IParamBlock2* block, const ParamDef& def, Value* v) {
    switch (def.BaseType()) {
        case TYPE_FLOAT:
        case TYPE_ANGLE: {
            float f = float_of(def, v);
            block->Append(def.ID, 1, &f);
            break;
        }
        case TYPE_INT:
        case TYPE_BOOL: {
            int i = int_of(def, v);
            block->Append(def.ID, 1, &i);
            break;
        }
        case TYPE_TEXMAP: {
            Texmap* map = texmap_param(block, def, v);
            block->Append(def.ID, 1, &map);
            break;
        }
        default:
            not_scriptable(def);
    }
}
