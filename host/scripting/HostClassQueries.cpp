#include "host/scripting/HostClassQueries.h"

#include "host/scripting/MAXWrapper.h"
#include "host/scripting/ScriptClass.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/ScriptRuntime.h"

namespace {

ValueMetaClass class_tag_MAXSuperClass(L"MAXSuperClass");

// A super class of the host's classes, as scripts name it.
class SuperClass : public Value {
public:
    SuperClass(const MCHAR* class_name, SClass_ID id)
        : Value(&class_tag_MAXSuperClass), name(class_name), super_id(id) {}
    void sprin1(CharStream* s) override { s->puts(name); }
    SClass_ID id() const { return super_id; }

private:
    const MCHAR* name;
    SClass_ID super_id;
};

SuperClass& material_class() {
    static auto* made = [] {
        auto* c = new SuperClass(L"material", MATERIAL_CLASS_ID);
        c->make_heap_static();
        return c;
    }();
    return *made;
}

SuperClass& texture_map_class() {
    static auto* made = [] {
        auto* c = new SuperClass(L"textureMap", TEXMAP_CLASS_ID);
        c->make_heap_static();
        return c;
    }();
    return *made;
}

Value* super_class_for(SClass_ID id) {
    if (id == MATERIAL_CLASS_ID) {
        return &material_class();
    }
    if (id == TEXMAP_CLASS_ID) {
        return &texture_map_class();
    }
    return nullptr;
}

// The live object of a wrapper, or null for any other value (a deleted object raises the
// wrapper's error).
ReferenceTarget* object_of(Value* v) {
    return v->tag == &class_tag_MAXWrapper ? static_cast<MAXWrapper*>(v)->target() : nullptr;
}

Value* host_class_of(Value* v) {
    if (ReferenceTarget* obj = object_of(v)) {
        return ScriptClass::of(obj);
    }
    if (v->tag == &class_tag_MAXClass) {
        return super_class_for(static_cast<ScriptClass*>(v)->super_class_id());
    }
    return nullptr;
}

Value* host_super_class_of(Value* v) {
    if (ReferenceTarget* obj = object_of(v)) {
        return super_class_for(obj->SuperClassID());
    }
    return nullptr;
}

int host_is_kind_of(Value* v, Value* cls) {
    ReferenceTarget* obj = object_of(v);
    if (!obj) {
        return -1;
    }
    if (cls->tag == &class_tag_MAXClass) {
        return static_cast<ScriptClass*>(cls)->is_class_of(obj) ? 1 : 0;
    }
    if (cls->tag == &class_tag_MAXSuperClass) {
        return static_cast<SuperClass*>(cls)->id() == obj->SuperClassID() ? 1 : 0;
    }
    return -1;
}

void define_if_free(const MCHAR* name, Value* v) {
    Value* entry = globals->get(Name::intern(name));
    if (entry == nullptr ||
        (is_constglobalthunk(entry) && static_cast<GlobalThunk*>(entry)->cell->tag == v->tag)) {
        define_script_class(name, v);
    }
}

}  // namespace

void install_host_class_queries() {
    HostClassQueries queries;
    queries.class_of = host_class_of;
    queries.super_class_of = host_super_class_of;
    queries.is_kind_of = host_is_kind_of;
    set_host_class_queries(queries);
    define_if_free(L"material", &material_class());
    define_if_free(L"textureMap", &texture_map_class());
}
