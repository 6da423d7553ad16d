#include "host/scripting/MAXWrapper.h"

#include <deque>
#include <unordered_map>

#include "host/scripting/ArrayParameter.h"
#include "host/scripting/BitmapMethods.h"
#include "host/scripting/InterfaceProperties.h"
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
std::unordered_map<const ReferenceTarget*, MAXWrapper*>& wrappers() {
    static std::unordered_map<const ReferenceTarget*, MAXWrapper*> known;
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

// Holds the reference to the wrapped object; the reference machinery clears the slot when the
// object is deleted. A wrapper that goes hands its object to the end of the collection, where
// the object is deleted if nothing else refers to it (as dropping a reference does).
class MAXWrapper::Holder : public ReferenceMaker {
public:
    explicit Holder(ReferenceTarget* t) { ReplaceReference(0, t); }
    ~Holder() override {
        if (target) {
            release_after_collection(target);
        }
    }
    ReferenceTarget* target = nullptr;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? target : nullptr; }
    void SetReference(int i, RefTargetHandle t) override {
        if (i == 0) {
            target = t;
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }
};

MAXWrapper::MAXWrapper(ReferenceTarget* t)
    : HostValue(&class_tag_MAXWrapper), holder(std::make_unique<Holder>(t)), made_for(t) {}

MAXWrapper::~MAXWrapper() {
    auto& known = wrappers();
    const auto entry = known.find(made_for);
    if (entry != known.end() && entry->second == this) {
        known.erase(entry);
    }
}

ReferenceTarget* MAXWrapper::target() {
    if (!holder->target) {
        throw RuntimeError(L"Attempt to access deleted scene object");
    }
    return holder->target;
}

const void* MAXWrapper::host_object() const {
    return holder->target;
}

namespace {

// The index of a parameter found by name, per block description: a script reading
// `tex.probability[i]` in a loop asks for the same few names again and again. Names are
// interned and never freed; an entry is checked against the definition before it is used.
int& found_index(const ParamBlockDesc2* desc, const Value* name) {
    static std::unordered_map<const ParamBlockDesc2*, std::unordered_map<const Value*, int>> found;
    return found[desc].try_emplace(name, -1).first->second;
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
        int& known = found_index(desc, name);
        if (known < 0 || known >= desc->Count() ||
            !is_name_spelled(name, desc->GetParamDefByIndex(known).int_name)) {
            known = -1;
            for (int i = 0; i < desc->Count() && known < 0; ++i) {
                if (is_name_spelled(name, desc->GetParamDefByIndex(i).int_name)) {
                    known = i;
                }
            }
        }
        if (known >= 0) {
            block = pb;
            def = &desc->GetParamDefByIndex(known);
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
    if (auto* bitmap = dynamic_cast<BitmapTex*>(target())) {
        return set_bitmap_property(bitmap, name, v);
    }
    return nullptr;
}

void MAXWrapper::sprin1(CharStream* s) {
    if (!holder->target) {
        s->puts(L"<Deleted scene object>");
        return;
    }
    MSTR class_name;
    holder->target->GetClassName(class_name, false);
    std::wstring text = class_name.data();
    if (auto* map = dynamic_cast<MtlBase*>(holder->target)) {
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
    MAXWrapper*& known = wrappers()[ref];
    // A wrapper whose object was deleted stays with its old address; a new object there gets a
    // wrapper of its own.
    if (known == nullptr || known->host_object() != ref) {
        known = new MAXWrapper(ref);
    }
    return known;
}
