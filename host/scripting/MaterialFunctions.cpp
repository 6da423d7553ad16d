#include "host/scripting/MaterialFunctions.h"

#include <filesystem>

#include "host/classes/scene/Scene.h"
#include "host/scripting/MAXWrapper.h"
#include "host/scripting/ScriptClass.h"
#include "host/text/ScriptPaths.h"
#include "imtl.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"

namespace {

using script_paths::script_text;

MtlBase* material_arg(Value* v, const MCHAR* fn_name) {
    if (v->tag == &class_tag_MAXWrapper) {
        if (auto* m = dynamic_cast<MtlBase*>(static_cast<MAXWrapper*>(v)->target())) {
            return m;
        }
    }
    throw RuntimeError(std::wstring(fn_name) + L" needs a material or a map, got: ", v);
}

// A 1-based sub-map slot of `m`.
int slot_arg(MtlBase* m, Value* v, const MCHAR* fn_name) {
    if (!is_number(v) || !is_integral(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a slot number, got: ", v);
    }
    const long long slot = integral_value(v);
    if (slot < 1 || slot > m->NumSubTexmaps()) {
        throw RuntimeError(std::wstring(fn_name) + L": slot out of range 1.." +
                               std::to_wstring(m->NumSubTexmaps()) + L", got: ",
                           v);
    }
    return static_cast<int>(slot - 1);
}

Value* get_num_sub_texmaps_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getNumSubTexmaps", 1, count_positional_args(args, count));
    return Integer::intern(material_arg(args[0], L"getNumSubTexmaps")->NumSubTexmaps());
}

Value* get_sub_texmap_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getSubTexmap", 2, count_positional_args(args, count));
    MtlBase* m = material_arg(args[0], L"getSubTexmap");
    return MAXClass::make_wrapper_for(m->GetSubTexmap(slot_arg(m, args[1], L"getSubTexmap")));
}

Value* set_sub_texmap_cf(Value** args, int count) {
    check_arg_count_or_throw(L"setSubTexmap", 3, count_positional_args(args, count));
    MtlBase* m = material_arg(args[0], L"setSubTexmap");
    const int slot = slot_arg(m, args[1], L"setSubTexmap");
    m->SetSubTexmap(slot, texmap_from_value(args[2]));
    return &ok;
}

void define_function(const MCHAR* name, primitive_fn fn) {
    auto* f = new Primitive(name, fn);
    f->make_heap_static();
    define_script_class(name, f);
}

void define_text(const MCHAR* name, const std::wstring& text) {
    auto* s = new String(text);
    s->make_heap_static();
    define_script_class(name, s);
}

}  // namespace

void install_material_functions(const Scene& scene) {
    define_function(L"getNumSubTexmaps", get_num_sub_texmaps_cf);
    define_function(L"getSubTexmap", get_sub_texmap_cf);
    define_function(L"setSubTexmap", set_sub_texmap_cf);
    // The host gives the opened file's folder with a separator at its end, and its name; both
    // are empty for a scene never saved.
    std::wstring folder, name;
    if (!scene.SourceFile().empty()) {
        const std::filesystem::path file = std::filesystem::u8path(scene.SourceFile());
        folder = script_text(file.parent_path());
        if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') {
            folder += static_cast<wchar_t>(std::filesystem::path::preferred_separator);
        }
        name = script_text(file.filename());
    }
    define_text(L"maxFilePath", folder);
    define_text(L"maxFileName", name);
}
