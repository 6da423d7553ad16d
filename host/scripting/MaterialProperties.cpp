#include "host/scripting/MaterialProperties.h"

#include <string>

#include "host/classes/MultiMaterial.h"
#include "host/classes/StandardMaterial.h"
#include "host/scripting/ArrayParameter.h"
#include "host/scripting/MAXWrapper.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/ScriptRuntime.h"

namespace {

bool spelled(Value* name, const std::wstring& text) {
    return is_name_spelled(name, text.c_str());
}

float number_of(Value* v, const std::wstring& what) {
    if (!is_number(v)) {
        throw RuntimeError(what + L" needs a number, got: ", v);
    }
    return static_cast<float>(v->to_float());
}

int integer_of(Value* v, const std::wstring& what) {
    if (!is_number(v) || !is_integral(v)) {
        throw RuntimeError(what + L" needs an integer, got: ", v);
    }
    const long long n = integral_value(v);
    return n > 0x7fffffff ? 0x7fffffff : n < -0x7fffffff ? -0x7fffffff : static_cast<int>(n);
}

Mtl* material_of(Value* v, const std::wstring& what) {
    if (v == &undefined) {
        return nullptr;
    }
    if (v->tag == &class_tag_MAXWrapper) {
        auto* m = dynamic_cast<Mtl*>(static_cast<MAXWrapper*>(v)->target());
        if (m && m->SuperClassID() == MATERIAL_CLASS_ID) {
            return m;
        }
    }
    throw RuntimeError(what + L" needs a material or undefined, got: ", v);
}

// --- Standard material ---

// `diffuseColor` or `diffuse`: the colour's index, or -1.
int color_index(Value* name) {
    for (int i = 0; i < StandardMaterial::kColors; ++i) {
        const std::wstring base = StandardMaterial::ColorScriptName(i);
        if (spelled(name, base) || spelled(name, base + L"Color")) {
            return i;
        }
    }
    return -1;
}

int amount_index(Value* name) {
    for (int i = 0; i < StandardMaterial::kAmounts; ++i) {
        if (spelled(name, StandardMaterial::AmountScriptName(i))) {
            return i;
        }
    }
    return -1;
}

// `diffuseMap`: the slot, or -1.
int map_slot(Value* name) {
    for (int i = 0; i < StandardMaterial::kSlots; ++i) {
        if (spelled(name, std::wstring(StandardMaterial::SlotScriptName(i)) + L"Map")) {
            return i;
        }
    }
    return -1;
}

Value* standard_property(StandardMaterial& mtl, Value* name) {
    if (const int c = color_index(name); c >= 0) {
        const Color col = mtl.GetColor(c);
        return make_script_color(col.r * 255.0f, col.g * 255.0f, col.b * 255.0f, 255.0f);
    }
    if (const int a = amount_index(name); a >= 0) {
        return Float::intern(mtl.GetAmount(a));
    }
    if (const int s = map_slot(name); s >= 0) {
        return MAXClass::make_wrapper_for(mtl.GetSubTexmap(s));
    }
    return nullptr;
}

Value* set_standard_property(StandardMaterial& mtl, Value* name, Value* v) {
    if (const int c = color_index(name); c >= 0) {
        float rgba[4];
        if (!script_color_components(v, rgba)) {
            throw RuntimeError(
                std::wstring(StandardMaterial::ColorScriptName(c)) + L"Color needs a color, got: ",
                v);
        }
        mtl.SetColor(c, Color(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f));
        return v;
    }
    if (const int a = amount_index(name); a >= 0) {
        mtl.SetAmount(a, number_of(v, StandardMaterial::AmountScriptName(a)));
        return v;
    }
    if (const int s = map_slot(name); s >= 0) {
        mtl.SetSubTexmap(s, texmap_from_value(v));
        return v;
    }
    return nullptr;
}

// --- Multi/sub-object material ---

enum class Column { kMaterials, kIds, kNames };

const wchar_t* column_name(Column c) {
    switch (c) {
        case Column::kMaterials:
            return L"materialList";
        case Column::kIds:
            return L"materialIDList";
        case Column::kNames:
            return L"names";
    }
    return L"";
}

Value* column_element(MultiMaterial& m, Column c, int i) {
    switch (c) {
        case Column::kMaterials:
            return MAXClass::make_wrapper_for(m.GetSubMtl(i));
        case Column::kIds:
            return Integer::intern(m.GetSubID(i));
        case Column::kNames:
            return new String(m.GetSubName(i).data());
    }
    return &undefined;
}

void set_column_element(MultiMaterial& m, Column c, int i, Value* v) {
    switch (c) {
        case Column::kMaterials:
            m.SetSubMtl(i, material_of(v, column_name(c)));
            break;
        case Column::kIds: {
            const int id = integer_of(v, column_name(c));
            if (id < 1) {
                throw RuntimeError(L"Material IDs start at 1, got: ", v);
            }
            m.SetSubID(i, id);
            break;
        }
        case Column::kNames:
            if (!is_string(v) || is_name(v)) {
                throw RuntimeError(L"names needs a string, got: ", v);
            }
            m.SetSubName(i, MSTR(static_cast<String*>(v)->text.c_str()));
            break;
    }
}

// One of a multi-material's lists as a live array: reading and setting elements go to the
// material at once, and `.count` follows its number of sub-materials.
class MultiColumn : public HostValue {
public:
    MultiColumn(MAXWrapper* w, Column c)
        : HostValue(&class_tag_ArrayParameter), owner(w), column(c) {}

    Value* get_property(Value* name) override {
        return spelled(name, L"count") ? Integer::intern(material().NumSubMtls()) : nullptr;
    }
    Value* get_item(int index) override {
        MultiMaterial& m = material();
        return index >= 1 && index <= m.NumSubMtls() ? column_element(m, column, index - 1)
                                                     : &undefined;
    }
    Value* put_item(int index, Value* v) override {
        MultiMaterial& m = material();
        if (index < 1 || index > m.NumSubMtls()) {
            throw RuntimeError(std::wstring(column_name(column)) + L": index out of range 1.." +
                                   std::to_wstring(m.NumSubMtls()) + L", got: ",
                               Integer::intern(index));
        }
        set_column_element(m, column, index - 1, v);
        return v;
    }
    Array* to_array() override {
        MultiMaterial& m = material();
        one_value_local(result);
        MXS_Exit_ValueLocal_Scope scope;
        auto* result = new Array(0);
        vl.result = result;
        for (int i = 0; i < m.NumSubMtls(); ++i) {
            result->append(column_element(m, column, i));
        }
        return result;
    }
    void gc_trace() override { mark(owner); }
    void sprin1(CharStream* s) override { to_array()->sprin1(s); }

private:
    MultiMaterial& material() { return static_cast<MultiMaterial&>(*owner->target()); }

    MAXWrapper* owner;
    Column column;
};

bool column_of(Value* name, Column& c) {
    for (Column each : {Column::kMaterials, Column::kIds, Column::kNames}) {
        if (spelled(name, column_name(each))) {
            c = each;
            return true;
        }
    }
    return false;
}

Value* multi_property(MAXWrapper* wrapper, MultiMaterial& m, Value* name) {
    if (spelled(name, L"numsubs") || spelled(name, L"numMaterials")) {
        return Integer::intern(m.NumSubMtls());
    }
    Column c;
    return column_of(name, c) ? new MultiColumn(wrapper, c) : nullptr;
}

// A whole list assigned: the material list sets the number of sub-materials; the others must
// have one element per sub-material. Every element is checked before any is set.
void assign_column(MultiMaterial& m, Column c, Value* v) {
    one_value_local(copy);
    MXS_Exit_ValueLocal_Scope scope;
    HostValue* host = as_host_value(v);
    auto* values = is_array(v) ? static_cast<Array*>(v) : host ? host->to_array() : nullptr;
    vl.copy = values;
    if (!values) {
        throw RuntimeError(std::wstring(column_name(c)) + L" needs an array, got: ", v);
    }
    const int n = values->count();
    if (c == Column::kMaterials) {
        if (n < 1 || n > MultiMaterial::kMaxSubs) {
            throw RuntimeError(L"materialList needs 1 to " +
                                   std::to_wstring(MultiMaterial::kMaxSubs) + L" materials, got: ",
                               v);
        }
        for (int i = 0; i < n; ++i) {
            material_of(values->data[static_cast<std::size_t>(i)], column_name(c));
        }
        m.SetNumSubs(n);
    } else if (n != m.NumSubMtls()) {
        throw RuntimeError(std::wstring(column_name(c)) + L" needs " +
                               std::to_wstring(m.NumSubMtls()) + L" elements, got: ",
                           v);
    }
    for (int i = 0; i < n; ++i) {
        set_column_element(m, c, i, values->data[static_cast<std::size_t>(i)]);
    }
}

Value* set_multi_property(MultiMaterial& m, Value* name, Value* v) {
    if (spelled(name, L"numsubs") || spelled(name, L"numMaterials")) {
        const int n = integer_of(v, L"numsubs");
        if (n < 1 || n > MultiMaterial::kMaxSubs) {
            throw RuntimeError(
                L"numsubs must be 1 to " + std::to_wstring(MultiMaterial::kMaxSubs) + L", got: ",
                v);
        }
        m.SetNumSubs(n);
        return v;
    }
    Column c;
    if (!column_of(name, c)) {
        return nullptr;
    }
    assign_column(m, c, v);
    return v;
}

}  // namespace

Value* material_property(MAXWrapper* wrapper, Value* name) {
    ReferenceTarget* t = wrapper->target();
    if (auto* standard = dynamic_cast<StandardMaterial*>(t)) {
        return standard_property(*standard, name);
    }
    if (auto* multi = dynamic_cast<MultiMaterial*>(t)) {
        return multi_property(wrapper, *multi, name);
    }
    return nullptr;
}

Value* set_material_property(MAXWrapper* wrapper, Value* name, Value* v) {
    ReferenceTarget* t = wrapper->target();
    if (auto* standard = dynamic_cast<StandardMaterial*>(t)) {
        return set_standard_property(*standard, name, v);
    }
    if (auto* multi = dynamic_cast<MultiMaterial*>(t)) {
        return set_multi_property(*multi, name, v);
    }
    return nullptr;
}
