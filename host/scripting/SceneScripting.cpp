#include "host/scripting/SceneScripting.h"

#include "host/scripting/MaterialFunctions.h"

#include <cwctype>
#include <set>
#include <vector>

#include "host/classes/ClassDirectory.h"
#include "host/classes/scene/Scene.h"
#include "host/dotnet/DotNet.h"
#include "host/scripting/HeadlessTools.h"
#include "host/scripting/HostScriptClasses.h"
#include "host/scripting/MAXWrapper.h"
#include "host/scripting/MaterialFunctions.h"
#include "host/scripting/MaterialLibraries.h"
#include "host/scripting/ScriptBitmaps.h"
#include "host/scripting/ScriptClass.h"
#include "maxscript/maxwrapper/maxclasses.h"

namespace {

Scene* the_scene = nullptr;

// Every object reachable from the starts, each once, in the order a walk from the first start
// meets them.
std::vector<ReferenceTarget*> reachable_from(const std::vector<ReferenceTarget*>& starts) {
    std::vector<ReferenceTarget*> found;
    std::set<ReferenceTarget*> seen;
    std::vector<ReferenceTarget*> pending(starts.rbegin(), starts.rend());
    while (!pending.empty()) {
        ReferenceTarget* t = pending.back();
        pending.pop_back();
        if (!t || !seen.insert(t).second) {
            continue;
        }
        found.push_back(t);
        for (int r = t->NumRefs() - 1; r >= 0; --r) {
            pending.push_back(t->GetReference(r));
        }
    }
    return found;
}

// The scene's roots, or with `target:` the object given: where getClassInstances looks.
std::vector<ReferenceTarget*> search_starts(Value** args, int count) {
    std::vector<ReferenceTarget*> starts;
    Value* target = key_arg(args, count, Name::intern(L"target"));
    if (target == &unsupplied) {
        for (int i = 0; i < the_scene->NumRoots(); ++i) {
            starts.push_back(the_scene->GetRoot(i));
        }
    } else if (target->tag == &class_tag_MAXWrapper) {
        starts.push_back(static_cast<MAXWrapper*>(target)->target());
    } else {
        throw RuntimeError(L"getClassInstances target: needs a scene object, got: ", target);
    }
    return starts;
}

Value* get_class_instances_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getClassInstances", 1, count_positional_args(args, count));
    if (args[0]->tag != &class_tag_MAXClass) {
        throw RuntimeError(L"getClassInstances needs a class, got: ", args[0]);
    }
    auto* cls = static_cast<ScriptClass*>(args[0]);
    one_value_local(result);
    MXS_Exit_ValueLocal_Scope scope;
    auto* result = new Array(0);
    vl.result = result;
    for (ReferenceTarget* t : reachable_from(search_starts(args, count))) {
        if (cls->is_class_of(t)) {
            result->append(MAXClass::make_wrapper_for(t));
        }
    }
    return result;
}

// A class name scripts can write as a plain identifier.
bool is_identifier(const MCHAR* name) {
    if (!name || !*name || std::iswdigit(static_cast<wint_t>(*name))) {
        return false;
    }
    for (const MCHAR* c = name; *c; ++c) {
        if (!std::iswalnum(static_cast<wint_t>(*c)) && *c != L'_') {
            return false;
        }
    }
    return true;
}

}  // namespace

void install_scene_script_globals(Scene& scene, const ClassDirectory& directory) {
    the_scene = &scene;
    install_host_script_classes();
    // Scripts of a scene may build windows out of .NET objects, as the map's texture window does.
    dotnet::install_dotnet_bridge();
    for (int i = 0; i < directory.Count(); ++i) {
        ClassDesc* cd = directory.GetEntry(i).desc;
        // Scripts know a class by its internal name; a class without one that is a plain
        // identifier goes by its non-localised class name.
        const MCHAR* name = cd->InternalName();
        if (!is_identifier(name)) {
            name = cd->NonLocalizedClassName();
        }
        if (!is_identifier(name) || globals->get(Name::intern(name))) {
            continue;  // the first class of a name wins; built-in globals stay as they are
        }
        auto* cls = new ScriptClass(name, cd);
        cls->make_heap_static();
        define_script_class(name, cls);
    }
    install_material_libraries(scene, directory);
    auto* instances = new Primitive(L"getClassInstances", get_class_instances_cf);
    instances->make_heap_static();
    define_script_class(L"getClassInstances", instances);
    install_material_functions(scene);
    install_headless_tools();
    install_script_bitmaps(scene);
}
