// Scene text of a chain of maps: the root "chain" is map 1, whose only sub-map is map 2, and so
// on down to map `length`, which has none. Written directly (not through a saved scene) so that
// long chains cost nothing to make.
#pragma once

#include <string>

#include "host/classes/scene/SceneIds.h"
#include "imtl.h"

inline std::string ChainSceneText(ClassDesc& mapClass, int length) {
    const std::string cls = R"({"superClassID": ")" + HexId(mapClass.SuperClassID()) +
                            R"(", "classID": [")" + HexId(mapClass.ClassID().PartA()) + R"(", ")" +
                            HexId(mapClass.ClassID().PartB()) + R"("]})";
    std::string text = R"({"format": "kaleidra-scene", "version": 1, "roots": [)" +
                       std::string(length > 0 ? R"({"name": "chain", "object": 1})" : "") +
                       R"(], "objects": [)";
    for (int id = 1; id <= length; ++id) {
        const std::string next = id < length ? std::to_string(id + 1) : std::string();
        text += (id > 1 ? ",\n" : "\n") + std::string(R"({"id": )") + std::to_string(id) +
                R"(, "class": )" + cls + R"(, "refs": ["params"], "blocks": {"params": )" +
                R"({"submaps": [)" + next + "]}}}";
    }
    return text + "]}\n";
}
