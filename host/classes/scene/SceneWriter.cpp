// Scene file format, version 1 (UTF-8 JSON):
//
// {
//   "format": "kaleidra-scene",
//   "version": 1,
//   "roots": [{"name": "Floor", "object": 1}, ...],         object id or null
//   "objects": [
//     {
//       "id": 1,                                             positive, unique
//       "class": {"name": "Kaleidra", "superClassID": "0x00000C10",
//                 "classID": ["0x55C6D763", "0xC637BB2E"]},  the name is for readers only
//       "name": "Floor", "gbufID": 0,                        materials and maps only
//       "refs": ["params", 2, null],                         one per reference: the internal
//                                                            name of the object's own block,
//                                                            an object id, or null
//       "blocks": {"params": {"all_gamma": 1.0, ...}},       see ParamBlockJson.h
//       "data": {...}                                        the class's own state, see
//     }, ...                                                 ObjectPersistence.h
//   ]
// }
//
// Objects are listed once each, shared ones too, in depth-first order from the roots (root
// order, then references in slot order, a block's texture maps in parameter order); ids count
// from 1 in that order. Loading: members missing from an object, a block or "data" keep the
// values the class's Create(TRUE) gave; unknown members are errors. Objects no root reaches are
// deleted after loading.
#include <filesystem>
#include <map>
#include <system_error>

#include "host/classes/scene/AtomicFile.h"
#include "host/classes/scene/ObjectPersistence.h"
#include "host/classes/scene/ParamBlockJson.h"
#include "host/classes/scene/ReferenceGraph.h"
#include "host/classes/scene/SceneError.h"
#include "host/classes/scene/SceneFile.h"
#include "host/classes/scene/SceneIds.h"
#include "host/classes/scene/SceneLayout.h"
#include "host/text/Utf8.h"

namespace {

// The objects obj refers to, in the order the file lists them: its slots in order, with the
// texture maps of a block it owns in parameter order in the block's place.
std::vector<ReferenceTarget*> Children(ReferenceTarget& obj) {
    std::vector<ReferenceTarget*> children;
    for (int i = 0; i < obj.NumRefs(); ++i) {
        ReferenceTarget* target = obj.GetReference(i);
        IParamBlock2* block = AsParamBlock(target);
        if (block && block->GetOwner() == &obj) {
            for (int r = 0; r < block->NumRefs(); ++r) {
                if (ReferenceTarget* map = block->GetReference(r)) {
                    children.push_back(map);
                }
            }
        } else if (target && !block) {
            children.push_back(target);
        }
    }
    return children;
}

// Numbers the objects reachable from the roots, depth first, and keeps what each refers to.
// Without recursion: a chain is as long as scripts make it.
class ObjectNumbering {
public:
    void Visit(ReferenceTarget* root) {
        std::vector<ReferenceTarget*> pending{root};
        while (!pending.empty()) {
            ReferenceTarget* obj = pending.back();
            pending.pop_back();
            if (!obj || ids.count(obj)) {
                continue;
            }
            ids[obj] = static_cast<int>(order.size()) + 1;
            order.push_back(obj);
            children.push_back(Children(*obj));
            // Reversed, so that the first child is numbered next.
            pending.insert(pending.end(), children.back().rbegin(), children.back().rend());
        }
    }
    SceneJson IdOf(ReferenceTarget* obj) const {
        return obj ? SceneJson(ids.at(obj)) : SceneJson(nullptr);
    }

    // The chains a scene file may hold are the chains the loader accepts.
    void CheckChains() const {
        ReferenceGraph graph(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (ReferenceTarget* child : children[i]) {
                graph.Add(i, static_cast<std::size_t>(ids.at(child) - 1), std::string());
            }
        }
        RefuseLongChains(graph.Walk());
    }

    std::vector<ReferenceTarget*> order;

private:
    std::map<ReferenceTarget*, int> ids;
    std::vector<std::vector<ReferenceTarget*>> children;
};

SceneJson ClassToJson(ClassDesc& desc) {
    return SceneJson{{"name", SceneUtf8(desc.NonLocalizedClassName())},
                     {"superClassID", HexId(desc.SuperClassID())},
                     {"classID", {HexId(desc.ClassID().PartA()), HexId(desc.ClassID().PartB())}}};
}

SceneJson ObjectToJson(ReferenceTarget& obj, const ObjectNumbering& numbering,
                       const ClassDirectory& directory, const SavedFileNames& fileNames,
                       const std::string& place) {
    const ClassEntry* entry = directory.Find(obj.SuperClassID(), obj.ClassID());
    if (!entry) {
        MSTR name;
        obj.GetClassName(name, false);
        throw SceneErrorAt(place, "class \"" + ToUtf8(name.ToStdWString()) + "\" (" +
                                      DescribeClass(obj.SuperClassID(), obj.ClassID()) +
                                      ") is not in the class directory");
    }
    SceneJson out{{"id", numbering.IdOf(&obj)}, {"class", ClassToJson(*entry->desc)}};
    if (auto* mtl = dynamic_cast<MtlBase*>(&obj)) {
        out["name"] = SceneUtf8(mtl->GetName().ToStdWString());
        out["gbufID"] = mtl->GetGBufID();
    }
    SceneJson refs = SceneJson::array();
    SceneJson blocks = SceneJson::object();
    auto texmapId = [&](Texmap* map) { return numbering.IdOf(map); };
    for (int i = 0; i < obj.NumRefs(); ++i) {
        ReferenceTarget* target = obj.GetReference(i);
        IParamBlock2* block = AsParamBlock(target);
        if (!block) {
            refs.push_back(numbering.IdOf(target));
            continue;
        }
        const std::string refPlace = place + ".refs[" + std::to_string(i) + "]";
        if (block->GetOwner() != &obj) {
            throw SceneErrorAt(refPlace, "refers to a parameter block of another object");
        }
        const std::string blockName = SceneUtf8(block->GetDesc()->int_name);
        if (blocks.contains(blockName)) {
            throw SceneErrorAt(refPlace, "a second block named \"" + blockName + "\"");
        }
        refs.push_back(blockName);
        blocks[blockName] = ParamBlockToJson(*block, texmapId);
    }
    out["refs"] = refs;
    if (!blocks.empty()) {
        out["blocks"] = blocks;
    }
    if (entry->persistence) {
        SceneJson data = SceneJson::object();
        entry->persistence->Save(obj, data, fileNames);
        out["data"] = data;
    }
    return out;
}

SceneJson SceneToJson(Scene& scene, const ClassDirectory& directory,
                      const SavedFileNames& fileNames) {
    ObjectNumbering numbering;
    for (int r = 0; r < scene.NumRoots(); ++r) {
        numbering.Visit(scene.GetRoot(r));
    }
    numbering.CheckChains();
    SceneJson roots = SceneJson::array();
    for (int r = 0; r < scene.NumRoots(); ++r) {
        roots.push_back({{"name", SceneUtf8(scene.RootName(r).ToStdWString())},
                         {"object", numbering.IdOf(scene.GetRoot(r))}});
    }
    SceneJson objects = SceneJson::array();
    for (std::size_t i = 0; i < numbering.order.size(); ++i) {
        objects.push_back(ObjectToJson(*numbering.order[i], numbering, directory, fileNames,
                                       "objects[" + std::to_string(i) + "]"));
    }
    return SceneJson{{"format", SCENE_FILE_FORMAT},
                     {"version", SCENE_FILE_VERSION},
                     {"roots", roots},
                     {"objects", objects}};
}

}  // namespace

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::string ListMissing(const Scene& scene) {
    std::string list;
    for (const std::string& object : scene.MissingObjects()) {
        list += (list.empty() ? "" : "; ") + object;
    }
    return list;
}

}  // namespace

std::vector<std::string> SaveScene(const std::string& path, Scene& scene,
                                   const ClassDirectory& directory) {
    const std::size_t missing = scene.MissingObjects().size();
    // The file the scene came from is the only place where those objects still exist.
    if (missing != 0 && !scene.SourceFile().empty() && SameFile(path, scene.SourceFile())) {
        throw SceneError(path + ": not saved over the file the scene was read from: it holds " +
                         std::to_string(missing) + (missing == 1 ? " object" : " objects") +
                         " whose plug-in is missing (" + ListMissing(scene) +
                         "), which saving would lose; save the scene to another file");
    }
    std::string text;
    try {
        text = LayOutScene(SceneToJson(scene, directory, SavedFileNames(scene.Folder(), path)));
    } catch (const SceneError& e) {
        throw SceneError(path + ": " + e.what());
    }
    WriteFileAtomically(path, text);
    std::vector<std::string> warnings;
    if (missing != 0) {
        warnings.push_back(path + ": saved without the " + std::to_string(missing) +
                           (missing == 1 ? " object" : " objects") + " whose plug-in is missing (" +
                           ListMissing(scene) + "); " + scene.SourceFile() + " still holds them");
    }
    return warnings;
}
