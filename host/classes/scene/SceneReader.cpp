#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "hold.h"
#include "host/classes/scene/BoundedJson.h"
#include "host/classes/scene/LoadHolder.h"
#include "host/classes/scene/ObjectPersistence.h"
#include "host/classes/scene/ParamBlockJson.h"
#include "host/classes/scene/ReferenceGraph.h"
#include "host/classes/scene/SceneError.h"
#include "host/classes/scene/SceneFile.h"
#include "host/classes/scene/SceneIds.h"
#include "host/classes/scene/SceneText.h"
#include "host/text/Utf8.h"
#include "standin/ReferenceChains.h"

namespace {

// The scene file at path, absolute from the working folder of the load.
std::filesystem::path AbsoluteFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(path, error);
    return error ? std::filesystem::path(path) : file;
}

std::string AbsolutePathOf(const std::string& path) {
    return AbsoluteFile(path).string();
}

std::string AbsoluteFolderOf(const std::string& path) {
    return AbsoluteFile(path).parent_path().string();
}

std::string Item(const std::string& place, std::size_t i) {
    return place + "[" + std::to_string(i) + "]";
}

void CheckMembers(const SceneJson& v, std::initializer_list<const char*> allowed,
                  const std::string& place) {
    if (!v.is_object()) {
        throw SceneErrorAt(place, "expected an object, found " + DescribeJson(v));
    }
    for (const auto& member : v.items()) {
        bool known = false;
        for (const char* name : allowed) {
            known = known || member.key() == name;
        }
        if (!known) {
            throw SceneErrorAt(MemberPlace(place, member.key()), "unknown member");
        }
    }
}

const SceneJson& ArrayMember(const SceneJson& v, const char* key, const std::string& place) {
    const SceneJson& a = JsonMember(v, key, place);
    if (!a.is_array()) {
        throw SceneErrorAt(place == "document" ? key : place + "." + key,
                           "expected an array, found " + DescribeJson(a));
    }
    return a;
}

void CheckHeader(const SceneJson& doc) {
    CheckMembers(doc, {"format", "version", "roots", "objects"}, "document");
    const SceneJson& format = JsonMember(doc, "format", "document");
    if (format != SCENE_FILE_FORMAT) {
        throw SceneErrorAt("format", "not a scene file of this host: format " + ShortDump(format) +
                                         ", expected \"" SCENE_FILE_FORMAT "\"");
    }
    const SceneJson& version = JsonMember(doc, "version", "document");
    if (version != SCENE_FILE_VERSION) {
        throw SceneErrorAt("version", "version " + ShortDump(version) +
                                          " is not supported (this host reads version " +
                                          std::to_string(SCENE_FILE_VERSION) + ")");
    }
}

// The class an object names, as the file writes it.
struct ClassIdentity {
    SClass_ID superClassID = 0;
    Class_ID classID;
    std::string shownName;  // the file's "name" quoted with a space after it, or empty

    std::string Describe() const {
        return shownName + "(" + DescribeClass(superClassID, classID) + ")";
    }
};

ClassIdentity ReadClassIdentity(const SceneJson& cls, const std::string& place) {
    CheckMembers(cls, {"name", "superClassID", "classID"}, place);
    ULONG superClassID = 0, a = 0, b = 0;
    const SceneJson& super = JsonMember(cls, "superClassID", place);
    const SceneJson& id = JsonMember(cls, "classID", place);
    if (!super.is_string() || !ParseHexId(super.get<std::string>(), superClassID)) {
        throw SceneErrorAt(place + ".superClassID",
                           "expected a hex word \"0x...\", found " + DescribeJson(super));
    }
    if (!id.is_array() || id.size() != 2 || !id[0].is_string() || !id[1].is_string() ||
        !ParseHexId(id[0].get<std::string>(), a) || !ParseHexId(id[1].get<std::string>(), b)) {
        throw SceneErrorAt(place + ".classID",
                           "expected [\"0x...\", \"0x...\"], found " + DescribeJson(id));
    }
    ClassIdentity identity{superClassID, Class_ID(a, b), std::string()};
    const auto name = cls.find("name");
    if (name != cls.end()) {
        identity.shownName = ShortDump(*name) + " ";
    }
    return identity;
}

// Reference messages are off while the objects are filled: nothing outside the load refers to
// them yet, and a message per edit would travel up every chain filled so far.
class RefMsgsOff {
public:
    RefMsgsOff() { DisableRefMsgs(); }
    ~RefMsgsOff() { EnableRefMsgs(); }
    RefMsgsOff(const RefMsgsOff&) = delete;
    RefMsgsOff& operator=(const RefMsgsOff&) = delete;
};

SceneError ReferenceCycle(const std::string& place, const SceneJson& id) {
    return SceneErrorAt(place,
                        "reference cycle: object " + id.dump() + " refers back to this object");
}

std::string BlockName(const ParamBlockDesc2& pbd) {
    return ToUtf8(pbd.int_name);
}

// The reference slot of each parameter block the class builds for its objects.
std::map<int, ParamBlockDesc2*> BlockSlots(ClassDesc& desc) {
    std::map<int, ParamBlockDesc2*> slots;
    for (int d = 0; d < desc.NumParamBlockDescs(); ++d) {
        ParamBlockDesc2* pbd = desc.GetParamBlockDesc(d);
        if (pbd && pbd->ref_no >= 0) {
            slots[pbd->ref_no] = pbd;
        }
    }
    return slots;
}

class SceneLoader {
public:
    SceneLoader(const SceneJson& document, const ClassDirectory& dir)
        : doc(document), directory(dir) {}

    std::unique_ptr<Scene> Load() {
        CheckHeader(doc);
        const SceneJson& objects = ArrayMember(doc, "objects", "document");
        std::vector<const ClassEntry*> classes = IndexObjects(objects);
        graph = ReferenceGraph(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Create(classes[i], Item("objects", i));
        }
        {
            const RefMsgsOff quiet;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (classes[i]) {
                    Fill(i, *classes[i], objects[i], Item("objects", i));
                }
            }
        }
        CheckReferences(objects);
        auto scene = std::make_unique<Scene>();
        const SceneJson& roots = ArrayMember(doc, "roots", "document");
        for (std::size_t r = 0; r < roots.size(); ++r) {
            AddRoot(*scene, roots[r], Item("roots", r));
        }
        return scene;
    }

    // An object whose class no loaded plug-in offers: where it is, its name, and every place
    // of the file that refers to it (each left empty).
    struct MissingObject {
        std::string description;
        std::string name;
        std::vector<std::string> referencedFrom;
    };

    // The file's objects of missing classes by index, for the scene's report.
    void ReportMissing(Scene& scene, const std::string& path) const {
        for (const auto& [index, object] : missing) {
            std::string refs;
            for (const std::string& place : object.referencedFrom) {
                refs += (refs.empty() ? "" : ", ") + place;
            }
            scene.AddMissingObject(object.description);
            scene.AddLoadWarning(
                path + ": " + object.description + ": no loaded plug-in offers this class; " +
                (object.name.empty() ? std::string("the object") : "the object " + object.name) +
                " is missing and " +
                (refs.empty() ? std::string("nothing refers to it")
                              : "its place is left empty (referenced from " + refs + ")"));
        }
    }

    // Everything created and not reachable from the returned scene is deleted.
    LoadHolder holder;
    // Values kept although outside their parameter's range, each with its place.
    std::vector<std::string> warnings;

    // Deletes everything a failed load created.
    void Discard() {
        const RefMsgsOff quiet;
        holder.Discard();
    }

private:
    std::vector<const ClassEntry*> IndexObjects(const SceneJson& objects) {
        std::vector<const ClassEntry*> classes;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const std::string place = Item("objects", i);
            const SceneJson& obj = objects[i];
            CheckMembers(obj, {"id", "class", "name", "gbufID", "refs", "blocks", "data"}, place);
            const int id = JsonToInt(JsonMember(obj, "id", place), place + ".id");
            if (id <= 0) {
                throw SceneErrorAt(place + ".id", "ids are positive");
            }
            if (!indexOfId.emplace(id, i).second) {
                throw SceneErrorAt(place + ".id", "a second object with id " + std::to_string(id));
            }
            const ClassIdentity identity =
                ReadClassIdentity(JsonMember(obj, "class", place), place + ".class");
            const ClassEntry* entry = directory.Find(identity.superClassID, identity.classID);
            // A class no loaded plug-in offers leaves its object out, as the host loads a scene
            // whose plug-in is missing: the rest of the scene still loads.
            if (!entry) {
                missing[i] = MissingObject{
                    place + " (class " + identity.Describe() + ")", ObjectName(obj), {}};
            }
            classes.push_back(entry);
        }
        return classes;
    }

    static std::string ObjectName(const SceneJson& obj) {
        const auto name = obj.find("name");
        return name != obj.end() && name->is_string() ? ShortDump(*name) : std::string();
    }

    // An object of a missing class has no place in created but null.
    void Create(const ClassEntry* entry, const std::string& place) {
        if (!entry) {
            created.push_back(nullptr);
            classNames.push_back("missing class");
            return;
        }
        const ClassEntry& cls = *entry;
        void* made = cls.desc->Create(TRUE);
        if (!made) {
            throw SceneErrorAt(place, "the class could not create an object");
        }
        auto* obj = static_cast<ReferenceTarget*>(static_cast<Animatable*>(made));
        holder.Hold(obj);
        created.push_back(obj);
        classNames.push_back(ToUtf8(cls.desc->ClassName()));
        if (obj->SuperClassID() != cls.desc->SuperClassID() ||
            obj->ClassID() != cls.desc->ClassID()) {
            throw SceneErrorAt(place, "the class descriptor made an object of another class");
        }
    }

    // The index of the object id names, or kNone for null.
    std::size_t Resolve(const SceneJson& id, const std::string& place) {
        if (id.is_null()) {
            return kNone;
        }
        if (!id.is_number_integer()) {
            throw SceneErrorAt(place, "expected an object id or null, found " + DescribeJson(id));
        }
        const auto it = indexOfId.find(JsonToInt(id, place));
        if (it == indexOfId.end()) {
            throw SceneErrorAt(place, "no object has id " + id.dump());
        }
        const auto gone = missing.find(it->second);
        if (gone != missing.end()) {
            gone->second.referencedFrom.push_back(place);
        }
        return it->second;
    }

    ReferenceTarget* Target(std::size_t index) { return index == kNone ? nullptr : created[index]; }

    // The object a reference of object `from` names at place; loops are looked for once the
    // whole file is read.
    std::size_t ResolveFrom(std::size_t from, const SceneJson& id, const std::string& place) {
        const std::size_t to = Resolve(id, place);
        // The shortest loop is refused before the object is ever handed itself.
        if (to == from) {
            throw ReferenceCycle(place, id);
        }
        if (to != kNone) {
            graph.Add(from, to, place);
        }
        return to;
    }

    void Fill(std::size_t index, const ClassEntry& cls, const SceneJson& json,
              const std::string& place) {
        ReferenceTarget& obj = *created[index];
        FillMaterialBase(obj, json, place);
        std::map<std::string, IParamBlock2*> blocks;
        if (json.contains("refs")) {
            blocks = FillRefs(index, cls, ArrayMember(json, "refs", place), place + ".refs");
        }
        CheckBlockSlots(obj, *cls.desc, place);
        if (json.contains("blocks")) {
            FillBlocks(index, blocks, json["blocks"], place + ".blocks");
        }
        if (json.contains("data")) {
            if (!cls.persistence) {
                throw SceneErrorAt(place + ".data", "the class keeps no data of its own");
            }
            cls.persistence->Load(obj, json["data"], place + ".data");
        }
    }

    void FillMaterialBase(ReferenceTarget& obj, const SceneJson& json, const std::string& place) {
        auto* mtl = dynamic_cast<MtlBase*>(&obj);
        for (const char* key : {"name", "gbufID"}) {
            if (json.contains(key) && !mtl) {
                throw SceneErrorAt(place + "." + key, "the object is no material or map");
            }
        }
        if (json.contains("name")) {
            mtl->SetName(MSTR(JsonToText(json["name"], place + ".name")));
        }
        if (json.contains("gbufID")) {
            const int gbufID = JsonToInt(json["gbufID"], place + ".gbufID");
            if (gbufID < 0) {
                throw SceneErrorAt(place + ".gbufID", "G-buffer IDs are not negative");
            }
            mtl->SetGBufID(static_cast<ULONG>(gbufID));
        }
    }

    // Each slot gets what the file names: a block of the object, another object or null. A slot
    // where the class keeps a parameter block holds that block and nothing else; any other
    // object must be of a kind the slot takes, which the object tells by refusing to store it.
    std::map<std::string, IParamBlock2*> FillRefs(std::size_t index, const ClassEntry& cls,
                                                  const SceneJson& refs, const std::string& place) {
        ReferenceTarget& obj = *created[index];
        if (refs.size() != static_cast<std::size_t>(obj.NumRefs())) {
            throw SceneErrorAt(place, "the object has " + std::to_string(obj.NumRefs()) +
                                          " references, the file lists " +
                                          std::to_string(refs.size()));
        }
        const std::map<int, ParamBlockDesc2*> blockSlots = BlockSlots(*cls.desc);
        std::map<std::string, IParamBlock2*> blocks;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const std::string at = Item(place, i);
            const int slot = static_cast<int>(i);
            if (refs[i].is_string()) {
                const std::string name = refs[i].get<std::string>();
                if (blocks.count(name)) {
                    throw SceneErrorAt(
                        at, "a second reference to block \"" + ShortExcerpt(name) + "\"");
                }
                blocks[name] = OwnBlock(obj, *cls.desc, slot, name, at);
                continue;
            }
            const auto blockSlot = blockSlots.find(slot);
            if (blockSlot != blockSlots.end()) {
                throw SceneErrorAt(at, "expected the parameter block \"" +
                                           BlockName(*blockSlot->second) + "\", found " +
                                           DescribeJson(refs[i]));
            }
            const std::size_t to = ResolveFrom(index, refs[i], at);
            ReferenceTarget* target = Target(to);
            RefuseLoop(target, &obj, refs[i], at);
            target = UnlessTooLong(target, &obj);
            if (obj.GetReference(slot) != target) {
                obj.ReplaceReference(slot, target);
            }
            if (obj.GetReference(slot) != target) {
                throw SceneErrorAt(at, "object " + refs[i].dump() + " (" + classNames[to] +
                                           ") is of a kind this reference does not take");
            }
        }
        return blocks;
    }

    // The block named name in reference slot: the one the object built for itself, or a new
    // one from the class's block descriptor. A block the class keeps in another slot is
    // refused.
    static IParamBlock2* OwnBlock(ReferenceTarget& obj, ClassDesc& desc, int slot,
                                  const std::string& name, const std::string& place) {
        for (int d = 0; d < desc.NumParamBlockDescs(); ++d) {
            ParamBlockDesc2* pbd = desc.GetParamBlockDesc(d);
            if (!pbd || BlockName(*pbd) != name) {
                continue;
            }
            if (pbd->ref_no >= 0 && pbd->ref_no != slot) {
                throw SceneErrorAt(place, "the class keeps block \"" + ShortExcerpt(name) +
                                              "\" in reference " + std::to_string(pbd->ref_no));
            }
            IParamBlock2* current = AsParamBlock(obj.GetReference(slot));
            if (current && current->GetOwner() == &obj && current->GetDesc() == pbd) {
                return current;
            }
            IParamBlock2* block = CreateParameterBlock2(pbd, &obj);
            obj.ReplaceReference(slot, block);
            if (obj.GetReference(slot) != block) {
                throw SceneErrorAt(place, "the object does not take block \"" + ShortExcerpt(name) +
                                              "\" in this reference");
            }
            return block;
        }
        throw SceneErrorAt(place,
                           "the class has no parameter block \"" + ShortExcerpt(name) + "\"");
    }

    // The reference system refuses a reference that would close a loop; the file is told where.
    static void RefuseLoop(ReferenceTarget* target, ReferenceMaker* maker, const SceneJson& id,
                           const std::string& place) {
        if (target && target->TestForLoop(FOREVER, maker) != REF_SUCCEED) {
            throw ReferenceCycle(place, id);
        }
    }

    // A reference the reference system refuses because the chain it would make is too long is
    // left empty: the walk over the file's references (CheckReferences) then reports the chain
    // and where it starts, which one reference cannot tell.
    static ReferenceTarget* UnlessTooLong(ReferenceTarget* target, ReferenceMaker* maker) {
        return ReferenceChains::Test(target, maker) == REF_SUCCEED ? target : nullptr;
    }

    // Every slot where the class keeps a parameter block holds one, whether the file named it
    // or the object built it.
    static void CheckBlockSlots(ReferenceTarget& obj, ClassDesc& desc, const std::string& place) {
        for (const auto& [slot, pbd] : BlockSlots(desc)) {
            IParamBlock2* block = AsParamBlock(obj.GetReference(slot));
            if (!block || block->GetDesc() != pbd) {
                throw SceneErrorAt(place, "reference " + std::to_string(slot) +
                                              " lacks the parameter block \"" + BlockName(*pbd) +
                                              "\"");
            }
        }
    }

    // Loops, and chains too long to render, found in one walk over every reference.
    void CheckReferences(const SceneJson& objects) {
        const ReferenceGraph::Result walk = graph.Walk();
        if (walk.loopPlace) {
            throw ReferenceCycle(*walk.loopPlace, objects[walk.loopTarget]["id"]);
        }
        RefuseLongChains(walk);
    }

    void FillBlocks(std::size_t index, const std::map<std::string, IParamBlock2*>& blocks,
                    const SceneJson& json, const std::string& place) {
        if (!json.is_object()) {
            throw SceneErrorAt(place, "expected an object, found " + DescribeJson(json));
        }
        for (const auto& member : json.items()) {
            const std::string at = MemberPlace(place, member.key());
            const auto it = blocks.find(member.key());
            if (it == blocks.end()) {
                throw SceneErrorAt(at, "no reference of the object holds this block");
            }
            IParamBlock2* block = it->second;
            auto texmap = [&](const SceneJson& id, const std::string& entryPlace) -> Texmap* {
                ReferenceTarget* target = Target(ResolveFrom(index, id, entryPlace));
                auto* map = dynamic_cast<Texmap*>(target);
                if (target && !map) {
                    throw SceneErrorAt(entryPlace, "object " + id.dump() + " is no texture map");
                }
                RefuseLoop(map, block, id, entryPlace);
                return static_cast<Texmap*>(UnlessTooLong(map, block));
            };
            JsonToParamBlock(member.value(), *block, texmap, at, warnings);
        }
    }

    void AddRoot(Scene& scene, const SceneJson& root, const std::string& place) {
        CheckMembers(root, {"name", "object"}, place);
        const MSTR name(JsonToText(JsonMember(root, "name", place), place + ".name"));
        ReferenceTarget* target =
            Target(Resolve(JsonMember(root, "object", place), place + ".object"));
        auto* mtl = dynamic_cast<MtlBase*>(target);
        if (target && !mtl) {
            throw SceneErrorAt(place + ".object", "a root is a material or a map");
        }
        if (!scene.AddRoot(name, mtl)) {
            throw SceneErrorAt(place + ".name", "a second root with this name");
        }
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    const SceneJson& doc;
    const ClassDirectory& directory;
    std::map<int, std::size_t> indexOfId;
    std::map<std::size_t, MissingObject> missing;
    std::vector<ReferenceTarget*> created;
    // Each created object's class name, for messages.
    std::vector<std::string> classNames;
    ReferenceGraph graph{0};
};

}  // namespace

std::unique_ptr<Scene> LoadScene(const std::string& path, const ClassDirectory& directory) {
    const SceneJson doc = ParseSceneText(path, ReadSceneText(path));
    // A load is no user edit: nothing to undo, and no keys from animate mode.
    SuspendAll suspend(TRUE, FALSE, TRUE);
    SceneLoader loader(doc, directory);
    try {
        std::unique_ptr<Scene> scene = loader.Load();
        loader.holder.Release();
        scene->SetFolder(AbsoluteFolderOf(path));
        scene->SetSourceFile(AbsolutePathOf(path));
        loader.ReportMissing(*scene, path);
        for (const std::string& warning : loader.warnings) {
            scene->AddLoadWarning(path + ": " + warning);
        }
        return scene;
    } catch (const SceneError& e) {
        loader.Discard();
        throw SceneError(path + ": " + e.what());
    } catch (...) {
        loader.Discard();
        throw;
    }
}
