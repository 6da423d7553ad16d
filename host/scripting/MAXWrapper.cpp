#include "host/scripting/MAXWrapper.h"

#include <deque>
#include <unordered_map>

#include "host/scripting/AddressMap.h"
#include "host/scripting/ArrayParameter.h"
#include "host/scripting/BitmapMethods.h"
#include "host/scripting/InterfaceProperties.h"
#include "host/scripting/MaterialProperties.h"
#include "host/scripting/ParamValues.h"
#include "imtl.h"
#include "iparamb2.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/ScriptRuntime.h"
#include "stdmat.h"

ValueMetaClass class_tag_MAXWrapper(L"MAXWrapper");

namespace {

// Objects whose wrapper was collected. The wrapper's reference goes with it, but an object left
// without dependents is deleted only after the collection (deleting a map may run scripts); a
// HeldRef keeps each alive until then and lets go of those that are gone meanwhile.
std::deque<HeldRef>& released_by_collection() {
    static std::deque<HeldRef> released;
    return released;
}

void delete_unreferenced_released() {
    std::deque<HeldRef> released;
    released.swap(released_by_collection());
    for (const HeldRef& held : released) {
        if (ReferenceTarget* target = held.Target()) {
            target->MaybeAutoDelete();  // only when nothing refers to it any more
        }
    }
    // Letting go of the HeldRefs deletes the targets MaybeAutoDelete marked.
}

// The wrapper of each object that has one: scripts that read `tex.submaps[i]` a thousand times
// get the same value each time instead of a new wrapper (and a new reference) per read.
AddressMap<MAXWrapper*>& wrappers() {
    static AddressMap<MAXWrapper*> known;
    return known;
}

void release_after_collection(ReferenceTarget* target) {
    static const bool hooked = [] {
        add_gc_finished_hook(delete_unreferenced_released);
        return true;
    }();
    (void)hooked;
    released_by_collection().emplace_back(target);
}

}  // namespace

MAXWrapper::Holder::~Holder() {
    if (target) {
        release_after_collection(target);
    }
}

MAXWrapper::MAXWrapper(ReferenceTarget* t)
    : HostValue(&class_tag_MAXWrapper), holder(t), made_for(t) {}

MAXWrapper::~MAXWrapper() {
    auto& known = wrappers();
    MAXWrapper** entry = known.find(made_for);
    if (entry != nullptr && *entry == this) {
        known.erase(made_for);
    }
}

ReferenceTarget* MAXWrapper::target() {
    if (!holder.target) {
        throw RuntimeError(L"Attempt to access deleted scene object");
    }
    return holder.target;
}

const void* MAXWrapper::host_object() const {
    return holder.target;
}

namespace {

struct DescAndName {
    const ParamBlockDesc2* desc;
    const Value* name;
    bool operator==(const DescAndName& o) const { return desc == o.desc && name == o.name; }
};

struct DescAndNameHash {
    std::size_t operator()(const DescAndName& k) const {
        return std::hash<const void*>{}(k.desc) * 31 + std::hash<const void*>{}(k.name);
    }
};

// What a block description held when a name was looked for in it: its count and the internal
// names of its first and last parameters. Internal names are the static texts of the module that
// made the description, so a description with the same count and the same name pointers at both
// ends is the one the look-up was made in (one made later where a freed one was, or one that
// gained a parameter, differs).
struct DescShape {
    int count = -1;
    const MCHAR* first = nullptr;
    const MCHAR* last = nullptr;
    bool operator==(const DescShape& o) const {
        return count == o.count && first == o.first && last == o.last;
    }
};

DescShape shape_of(ParamBlockDesc2* desc) {
    const int n = desc->Count();
    if (n == 0) {
        return DescShape{0, nullptr, nullptr};
    }
    return DescShape{n, desc->GetParamDefByIndex(0).int_name,
                     desc->GetParamDefByIndex(n - 1).int_name};
}

// A name looked up in a block description: the index it was found at, or -1 when the
// description has no such parameter. A bitmap's `fileName` is no parameter and is asked for
// once per row of a refill, so a miss is remembered as well as a find.
struct FoundParameter {
    DescShape shape;
    int index = -1;
    const MCHAR* int_name = nullptr;
};

// The parameters found by name, per block description: a script reading `tex.probability[i]`
// in a loop asks for the same few names again and again. Names are interned and never freed;
// an entry is used only while the description has the shape it was made in, and a find only
// while the definition at its index still has the name pointer it was found by.
FoundParameter& found_parameter(const ParamBlockDesc2* desc, const Value* name) {
    static std::unordered_map<DescAndName, FoundParameter, DescAndNameHash> found;
    return found[DescAndName{desc, name}];
}

int index_by_name(ParamBlockDesc2* desc, Value* name) {
    for (int i = 0; i < desc->Count(); ++i) {
        if (is_name_spelled(name, desc->GetParamDefByIndex(i).int_name)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

bool MAXWrapper::find_parameter(Value* name, IParamBlock2*& block, ParamDef*& def) {
    ReferenceTarget* t = target();
    for (int b = 0; b < t->NumParamBlocks(); ++b) {
        IParamBlock2* pb = t->GetParamBlock(b);
        ParamBlockDesc2* desc = pb ? pb->GetDesc() : nullptr;
        if (!desc) {
            continue;
        }
        FoundParameter& known = found_parameter(desc, name);
        const DescShape shape = shape_of(desc);
        if (!(known.shape == shape) ||
            (known.index >= 0 &&
             desc->GetParamDefByIndex(known.index).int_name != known.int_name)) {
            known.shape = shape;
            known.index = index_by_name(desc, name);
            known.int_name =
                known.index >= 0 ? desc->GetParamDefByIndex(known.index).int_name : nullptr;
        }
        if (known.index >= 0) {
            block = pb;
            def = &desc->GetParamDefByIndex(known.index);
            return true;
        }
    }
    return false;
}

Value* MAXWrapper::get_property(Value* name) {
    IParamBlock2* pb = nullptr;
    ParamDef* def = nullptr;
    if (find_parameter(name, pb, def)) {
        if (def->IsTab()) {
            return new ArrayParameter(this, name);
        }
        return read_param(pb, *def, 0);
    }
    Value* published = nullptr;
    if (get_interface_property(target(), name, published)) {
        return published;
    }
    if (Value* material = material_property(this, name)) {
        return material;
    }
    if (auto* map = dynamic_cast<MtlBase*>(target()); map && is_name_spelled(name, L"name")) {
        return new String(map->GetName().data());
    }
    if (auto* bitmap = dynamic_cast<BitmapTex*>(target())) {
        return bitmap_property(this, bitmap, name);
    }
    return nullptr;
}

Value* MAXWrapper::set_property(Value* name, Value* v) {
    IParamBlock2* pb = nullptr;
    ParamDef* def = nullptr;
    if (find_parameter(name, pb, def)) {
        if (!def->IsTab()) {
            write_param(pb, *def, 0, v);
        } else if (is_array(v)) {
            ArrayParameter::assign(pb, *def, static_cast<Array*>(v));
        } else if (Array* copy = as_host_value(v) ? as_host_value(v)->to_array() : nullptr) {
            ArrayParameter::assign(pb, *def, copy);
        } else {
            throw RuntimeError(std::wstring(L"Parameter ") + def->int_name +
                                   L" is a table and needs an array, got: ",
                               v);
        }
        return v;
    }
    if (set_interface_property(target(), name, v)) {
        return v;
    }
    if (set_material_property(this, name, v)) {
        return v;
    }
    // A material's or map's name, as the material editor shows it.
    if (auto* map = dynamic_cast<MtlBase*>(target()); map && is_name_spelled(name, L"name")) {
        if (!is_string(v)) {
            throw RuntimeError(L"A name must be a string, got: ", v);
        }
        map->SetName(MSTR(static_cast<String*>(v)->text.c_str()));
        return v;
    }
    if (auto* bitmap = dynamic_cast<BitmapTex*>(target())) {
        return set_bitmap_property(bitmap, name, v);
    }
    return nullptr;
}

void MAXWrapper::sprin1(CharStream* s) {
    if (!holder.target) {
        s->puts(L"<Deleted scene object>");
        return;
    }
    MSTR class_name;
    holder.target->GetClassName(class_name, false);
    std::wstring text = class_name.data();
    if (auto* map = dynamic_cast<MtlBase*>(holder.target)) {
        text = std::wstring(map->GetName().data()) + L":" + text;
    }
    s->puts(text);
}

Texmap* texmap_from_value(Value* v) {
    if (v == &undefined) {
        return nullptr;
    }
    if (v->tag == &class_tag_MAXWrapper) {
        if (auto* map = dynamic_cast<Texmap*>(static_cast<MAXWrapper*>(v)->target())) {
            return map;
        }
    }
    throw RuntimeError(L"A texture map or undefined is needed, got: ", v);
}

Value* make_host_wrapper(ReferenceTarget* ref) {
    MAXWrapper** known = wrappers().find(ref);
    // A wrapper whose object was deleted stays with its old address; a new object there gets a
    // wrapper of its own.
    if (known != nullptr && (*known)->host_object() == ref) {
        return *known;
    }
    auto* made = new MAXWrapper(ref);
    wrappers().put(ref, made);
    return made;
}
