#include "host/scripting/MaterialLibraries.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/classes/StandardMaterial.h"
#include "host/classes/images/FileLookup.h"
#include "host/classes/scene/SceneFile.h"
#include "host/scripting/HeadlessTools.h"
#include "host/scripting/MAXWrapper.h"
#include "host/scripting/ScriptClass.h"
#include "host/text/ScriptPaths.h"
#include "imtl.h"
#include "maxscript/maxwrapper/maxclasses.h"

ValueMetaClass class_tag_MaterialLibrary(L"MaterialLibrary");

namespace {

ValueMetaClass class_tag_MaterialEditorLibrary(L"MaterialEditorLibrary");

// The material editor's sample slots.
constexpr int kMeditSlots = 24;

// Materials and maps held by references, so that each lives while it is listed (and goes with
// the list when nothing else uses it).
class MaterialList : public ReferenceMaker {
public:
    ~MaterialList() override { DeleteAllRefsFromMe(); }

    int Count() const { return static_cast<int>(slots.size()); }
    // Null for an entry whose object was deleted.
    MtlBase* Get(int i) { return dynamic_cast<MtlBase*>(slots.at(static_cast<std::size_t>(i))); }
    void Set(int i, MtlBase* m) { ReplaceReference(i, m); }
    void Append(MtlBase* m) {
        slots.push_back(nullptr);
        ReplaceReference(Count() - 1, m);
    }
    void Remove(int i) {
        DeleteReference(i);
        slots.erase(slots.begin() + i);
    }
    void Clear() {
        DeleteAllRefsFromMe();
        slots.clear();
    }

    int NumRefs() override { return Count(); }
    RefTargetHandle GetReference(int i) override {
        return i >= 0 && i < Count() ? slots[static_cast<std::size_t>(i)] : nullptr;
    }
    void SetReference(int i, RefTargetHandle t) override {
        if (i >= 0 && i < Count()) {
            slots[static_cast<std::size_t>(i)] = t;
        }
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

private:
    std::vector<RefTargetHandle> slots;
};

struct Libraries {
    Scene* scene = nullptr;
    const ClassDirectory* directory = nullptr;
    MaterialList* current = nullptr;  // currentMaterialLibrary
    std::wstring currentFile;         // what it was last loaded from or saved to
    MaterialList* medit = nullptr;    // the sample slots, made when first read
};

// Kept for the life of the process (never destroyed at exit, where the reference system may be
// gone already); a new scene's globals replace the lists.
Libraries& libraries() {
    static auto* the = new Libraries();
    return *the;
}

MtlBase* material_value(Value* v) {
    if (v->tag == &class_tag_MAXWrapper) {
        return dynamic_cast<MtlBase*>(static_cast<MAXWrapper*>(v)->target());
    }
    return nullptr;
}

MtlBase* material_arg(Value* v, const std::wstring& what) {
    MtlBase* m = material_value(v);
    if (!m) {
        throw RuntimeError(what + L" needs a material or a map, got: ", v);
    }
    return m;
}

bool is_text_key(Value* key) {
    return is_string(key);  // names are strings too: lib[#Floor] and lib["Floor"]
}

int whole_number_arg(Value* v, const std::wstring& what) {
    if (!is_number(v) || !is_integral(v)) {
        throw RuntimeError(what + L" needs an integer, got: ", v);
    }
    const long long n = integral_value(v);
    return n > 0x7fffffff ? 0x7fffffff : n < -0x7fffffff ? -0x7fffffff : static_cast<int>(n);
}

// A collection of materials and maps, indexed from 1 or by name. Derived classes say what they
// hold and what may change.
class MaterialCollection : public HostValue {
public:
    using HostValue::HostValue;

    virtual int size() = 0;
    virtual MtlBase* at(int index0) = 0;
    // The 0-based position of the entry called name, or -1.
    virtual int find(const std::wstring& name) {
        for (int i = 0; i < size(); ++i) {
            MtlBase* m = at(i);
            if (m && name == m->GetName().data()) {
                return i;
            }
        }
        return -1;
    }

    Value* get_indexed(Value* key) override {
        if (is_text_key(key)) {
            const int at_name = find(static_cast<String*>(key)->text.c_str());
            return at_name < 0 ? &undefined : MAXClass::make_wrapper_for(at(at_name));
        }
        return get_item(whole_number_arg(key, L"A material library index"));
    }
    Value* get_item(int index) override {
        if (index < 1) {
            throw RuntimeError(L"Material library index must be positive, got: ",
                               Integer::intern(index));
        }
        return index <= size() ? MAXClass::make_wrapper_for(at(index - 1)) : &undefined;
    }
    Value* get_property(Value* name) override {
        static Value* count = Name::intern(L"count");
        return name == count ? Integer::intern(size()) : nullptr;
    }
    Array* to_array() override {
        one_value_local(result);
        MXS_Exit_ValueLocal_Scope scope;
        auto* result = new Array(0);
        vl.result = result;
        for (int i = 0; i < size(); ++i) {
            result->append(MAXClass::make_wrapper_for(at(i)));
        }
        return result;
    }
    void sprin1(CharStream* s) override {
        s->puts(L"#materialLibrary(");
        for (int i = 0; i < size(); ++i) {
            if (i > 0) {
                s->puts(L", ");
            }
            MAXClass::make_wrapper_for(at(i))->sprin1(s);
        }
        s->puts(L")");
    }
};

// `sceneMaterials`: the scene's roots, found by their names in the scene first.
class SceneMaterials : public MaterialCollection {
public:
    SceneMaterials() : MaterialCollection(&class_tag_MaterialLibrary) {}
    int size() override { return libraries().scene->NumRoots(); }
    MtlBase* at(int i) override { return libraries().scene->GetRoot(i); }
    int find(const std::wstring& name) override {
        Scene& scene = *libraries().scene;
        for (int i = 0; i < scene.NumRoots(); ++i) {
            if (name == scene.RootName(i).data()) {
                return i;
            }
        }
        return MaterialCollection::find(name);
    }
    void sprin1(CharStream* s) override { s->puts(L"sceneMaterials"); }
};

// `currentMaterialLibrary`: any materials and maps; assigning by a name it lacks appends.
class CurrentLibrary : public MaterialCollection {
public:
    CurrentLibrary() : MaterialCollection(&class_tag_MaterialLibrary) {}
    int size() override { return list().Count(); }
    MtlBase* at(int i) override { return list().Get(i); }

    Value* put_indexed(Value* key, Value* v) override {
        if (!is_text_key(key)) {
            return put_item(whole_number_arg(key, L"A material library index"), v);
        }
        MtlBase* m = material_arg(v, L"A material library");
        const int at_name = find(static_cast<String*>(key)->text.c_str());
        if (at_name < 0) {
            list().Append(m);
        } else {
            list().Set(at_name, m);
        }
        return v;
    }
    Value* put_item(int index, Value* v) override {
        MtlBase* m = material_arg(v, L"A material library");
        if (index < 1 || index > size()) {
            throw RuntimeError(
                L"Material library index out of range 1.." + std::to_wstring(size()) + L", got: ",
                Integer::intern(index));
        }
        list().Set(index - 1, m);
        return v;
    }
    Value* append_item(Value* v) override {
        list().Append(material_arg(v, L"append to a material library"));
        return this;
    }
    Value* delete_item(int index) override {
        if (index < 1 || index > size()) {
            throw RuntimeError(L"deleteItem: material library index out of range 1.." +
                                   std::to_wstring(size()) + L", got: ",
                               Integer::intern(index));
        }
        list().Remove(index - 1);
        return this;
    }

private:
    static MaterialList& list() { return *libraries().current; }
};

// The sample slots: a new default material in each until a script puts another there.
MaterialList& medit_slots() {
    Libraries& libs = libraries();
    if (!libs.medit) {
        libs.medit = new MaterialList();
        for (int i = 1; i <= kMeditSlots; ++i) {
            auto* m = static_cast<MtlBase*>(GetStandardMaterialDesc()->Create(FALSE));
            m->SetName(MSTR((i < 10 ? L"0" : L"") + std::to_wstring(i) + L" - Default"));
            libs.medit->Append(m);
        }
    }
    return *libs.medit;
}

int medit_slot(Value* v, const std::wstring& what) {
    const int slot = whole_number_arg(v, what);
    if (slot < 1 || slot > kMeditSlots) {
        throw RuntimeError(
            what + L": slot out of range 1.." + std::to_wstring(kMeditSlots) + L", got: ", v);
    }
    return slot;
}

// `meditMaterials`: materials or maps can be put in any of the 24 slots, none added or removed.
class MeditMaterials : public MaterialCollection {
public:
    MeditMaterials() : MaterialCollection(&class_tag_MaterialEditorLibrary) {}
    int size() override { return kMeditSlots; }
    MtlBase* at(int i) override { return medit_slots().Get(i); }

    Value* put_indexed(Value* key, Value* v) override {
        if (is_text_key(key)) {
            const int at_name = find(static_cast<String*>(key)->text.c_str());
            if (at_name < 0) {
                throw RuntimeError(L"No material editor slot holds a material called: ", key);
            }
            return put_item(at_name + 1, v);
        }
        return put_item(medit_slot(key, L"meditMaterials"), v);
    }
    Value* put_item(int index, Value* v) override {
        MtlBase* m = material_arg(v, L"meditMaterials");
        medit_slots().Set(medit_slot(Integer::intern(index), L"meditMaterials") - 1, m);
        return v;
    }
};

Value* get_medit_material_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getMeditMaterial", 1, count_positional_args(args, count));
    return MAXClass::make_wrapper_for(
        medit_slots().Get(medit_slot(args[0], L"getMeditMaterial") - 1));
}

Value* set_medit_material_cf(Value** args, int count) {
    check_arg_count_or_throw(L"setMeditMaterial", 2, count_positional_args(args, count));
    const int slot = medit_slot(args[0], L"setMeditMaterial");
    medit_slots().Set(slot - 1, material_arg(args[1], L"setMeditMaterial"));
    return &ok;
}

std::wstring file_name_arg(Value* v, const MCHAR* fn_name) {
    if (!is_string(v) || is_name(v)) {
        throw RuntimeError(std::wstring(fn_name) + L" needs a file name, got: ", v);
    }
    return static_cast<String*>(v)->text.c_str();
}

std::wstring wide(const std::string& utf8) {
    return script_paths::script_text(std::filesystem::u8path(utf8));
}

// `loadMaterialLibrary file`: the file's roots become the current library. A file that is not
// found gives false, as the host's does; a file that is no library stops the script with what
// is wrong with it.
Value* load_material_library_cf(Value** args, int count) {
    check_arg_count_or_throw(L"loadMaterialLibrary", 1, count_positional_args(args, count));
    const std::wstring name = file_name_arg(args[0], L"loadMaterialLibrary");
    // A relative name is looked for from the working folder, then in the mapPaths folders.
    std::vector<std::string> folders;
    for (const std::wstring& folder : script_map_paths()) {
        folders.push_back(script_paths::native_path(folder).string());
    }
    const std::filesystem::path path =
        LocateFile(script_paths::native_path(name).string(), folders);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return &false_value;
    }
    Libraries& libs = libraries();
    std::unique_ptr<Scene> loaded;
    try {
        loaded = LoadScene(path.string(), *libs.directory);
    } catch (const SceneError& e) {
        throw RuntimeError(L"loadMaterialLibrary: not a material library: " + wide(e.what()));
    }
    libs.current->Clear();
    for (int i = 0; i < loaded->NumRoots(); ++i) {
        if (MtlBase* m = loaded->GetRoot(i)) {
            libs.current->Append(m);
        }
    }
    libs.currentFile = script_paths::script_text(std::filesystem::absolute(path, error));
    return &true_value;
}

// `saveMaterialLibrary file`: the current library as a scene whose roots are named after its
// materials, written atomically; false when it could not be written.
Value* save_material_library_cf(Value** args, int count) {
    check_arg_count_or_throw(L"saveMaterialLibrary", 1, count_positional_args(args, count));
    const std::wstring name = file_name_arg(args[0], L"saveMaterialLibrary");
    const std::filesystem::path path = script_paths::native_path(name);
    Libraries& libs = libraries();
    Scene saved;
    for (int i = 0; i < libs.current->Count(); ++i) {
        MtlBase* m = libs.current->Get(i);
        if (!m) {
            continue;
        }
        // Root names are unique in a scene; a second material of the same name gets a number.
        const std::wstring base = m->GetName().data();
        std::wstring root = base;
        for (int n = 2; !saved.AddRoot(MSTR(root.c_str()), m); ++n) {
            root = base + L" (" + std::to_wstring(n) + L")";
        }
    }
    try {
        SaveScene(path.string(), saved, *libs.directory);
    } catch (const SceneError&) {
        return &false_value;
    }
    std::error_code error;
    libs.currentFile = script_paths::script_text(std::filesystem::absolute(path, error));
    return &true_value;
}

Value* get_mat_lib_file_name_cf(Value** args, int count) {
    check_arg_count_or_throw(L"getMatLibFileName", 0, count_positional_args(args, count));
    return new String(libraries().currentFile);
}

Value* kept(Value* v) {
    v->make_heap_static();
    return v;
}

}  // namespace

void install_material_libraries(Scene& scene, const ClassDirectory& directory) {
    Libraries& libs = libraries();
    libs.scene = &scene;
    libs.directory = &directory;
    delete libs.current;
    libs.current = new MaterialList();
    libs.currentFile.clear();
    delete libs.medit;
    libs.medit = nullptr;
    // One value of each however often a scene's globals are defined.
    static Value* const scene_materials = kept(new SceneMaterials());
    static Value* const current = kept(new CurrentLibrary());
    static Value* const medit = kept(new MeditMaterials());
    static Value* const load =
        kept(new Primitive(L"loadMaterialLibrary", load_material_library_cf));
    static Value* const save =
        kept(new Primitive(L"saveMaterialLibrary", save_material_library_cf));
    static Value* const file_name =
        kept(new Primitive(L"getMatLibFileName", get_mat_lib_file_name_cf));
    static Value* const get_medit = kept(new Primitive(L"getMeditMaterial", get_medit_material_cf));
    static Value* const set_medit = kept(new Primitive(L"setMeditMaterial", set_medit_material_cf));
    define_script_class(L"sceneMaterials", scene_materials);
    define_script_class(L"currentMaterialLibrary", current);
    define_script_class(L"meditMaterials", medit);
    define_script_class(L"loadMaterialLibrary", load);
    define_script_class(L"saveMaterialLibrary", save);
    define_script_class(L"getMatLibFileName", file_name);
    define_script_class(L"getMeditMaterial", get_medit);
    define_script_class(L"setMeditMaterial", set_medit);
}
