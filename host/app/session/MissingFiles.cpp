#include "host/app/session/MissingFiles.h"

#include <algorithm>
#include <optional>
#include <set>

#include "host/app/session/MapParams.h"
#include "host/classes/images/ImageCache.h"
#include "host/text/Utf8.h"
#include "stdmat.h"

namespace {

// A map's list of sub-maps with on/off switches, read through its block by the parameters'
// names.
struct SwitchedList {
    IParamBlock2* block = nullptr;
    ParamID entries = 0;
    ParamID switches = 0;
};

std::optional<SwitchedList> SwitchedListOf(Texmap& map) {
    IParamBlock2* block = map.NumParamBlocks() > 0 ? map.GetParamBlock(0) : nullptr;
    if (block == nullptr) {
        return std::nullopt;
    }
    const std::optional<ParamID> entries = FindParamByName(*block, _M("submaps"));
    const std::optional<ParamID> switches = FindParamByName(*block, _M("submap_on"));
    if (!entries || !switches || block->GetDesc()->GetParamDef(*entries).type != TYPE_TEXMAP_TAB ||
        block->GetDesc()->GetParamDef(*switches).type != TYPE_BOOL_TAB) {
        return std::nullopt;
    }
    return SwitchedList{block, *entries, *switches};
}

// The maps that render: those reachable from the roots through references, except through the
// entries of a switched list that are off. A row of a list is recorded with the entry it shows.
class UsedMapsWalk {
public:
    struct Row {
        Texmap* list;
        int row;
        Texmap* entry;
    };

    explicit UsedMapsWalk(TimeValue t) : t_(t) {}

    // Depth first, each object's references in slot order, as a recursion would meet them;
    // with a stack of its own, for a chain of any length on any thread's stack.
    void Visit(ReferenceMaker* root) {
        std::vector<Pending> pending{{root, nullptr, {}}};
        while (!pending.empty()) {
            const Pending next = pending.back();
            pending.pop_back();
            if (next.maker == nullptr || !seen_.insert(next.maker).second) {
                continue;
            }
            const std::size_t first = pending.size();
            if (next.listOwner != nullptr) {
                AddListBlockChildren(*next.listOwner, next.list, pending);
            } else {
                AddChildren(*next.maker, pending);
            }
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
        }
    }

    std::vector<Texmap*> maps;  // in the order they were met, each once
    std::vector<Row> rows;

private:
    // An object still to visit; a map's switched list block comes with its map and list.
    struct Pending {
        ReferenceMaker* maker;
        Texmap* listOwner;
        SwitchedList list;
    };

    void AddChildren(ReferenceMaker& maker, std::vector<Pending>& pending) {
        auto* map = dynamic_cast<Texmap*>(&maker);
        if (map != nullptr) {
            maps.push_back(map);
        }
        const std::optional<SwitchedList> list = map ? SwitchedListOf(*map) : std::nullopt;
        for (int i = 0; i < maker.NumRefs(); ++i) {
            ReferenceMaker* target = maker.GetReference(i);
            if (list && target == list->block) {
                pending.push_back({target, map, *list});
            } else {
                pending.push_back({target, nullptr, {}});
            }
        }
    }

    // The block's references but the entries that are only ever switched off.
    void AddListBlockChildren(Texmap& map, const SwitchedList& list,
                              std::vector<Pending>& pending) {
        const int count = list.block->Count(list.entries);
        const int switches = list.block->Count(list.switches);
        std::set<ReferenceTarget*> on, off;
        for (int i = 0; i < count; ++i) {
            Texmap* entry = list.block->GetTexmap(list.entries, t_, i);
            // A switch the list has not grown to yet is on, as the switches' default is.
            const bool isOn = i >= switches || list.block->GetInt(list.switches, t_, i) != 0;
            (isOn ? on : off).insert(entry);
            if (isOn && entry != nullptr) {
                rows.push_back({&map, i + 1, entry});
            }
        }
        for (int i = 0; i < list.block->NumRefs(); ++i) {
            ReferenceTarget* target = list.block->GetReference(i);
            if (off.count(target) == 0 || on.count(target) != 0) {
                pending.push_back({target, nullptr, {}});
            }
        }
    }

    TimeValue t_;
    std::set<ReferenceMaker*> seen_;
};

// The file a bitmap texture names, when the image cache could not read it.
std::optional<std::string> MissingFileOf(Texmap* map) {
    auto* bitmap = dynamic_cast<BitmapTex*>(map);
    const MCHAR* name = bitmap != nullptr ? bitmap->GetMapName() : nullptr;
    if (name == nullptr || *name == 0) {
        return std::nullopt;
    }
    // Keyed as the bitmap texture keys it: a name with no UTF-8 form names no file at all.
    std::size_t invalid = kUtf8AllValid;
    std::string path = ToUtf8(name, &invalid);
    if (invalid != kUtf8AllValid || !ImageCache::Global().Acquire(path)->Current()->Missing()) {
        return std::nullopt;
    }
    return path;
}

std::string NameOf(Texmap& map) {
    return ToUtf8(map.GetName().data());
}

}  // namespace

MissingFile DescribeMissingFile(const std::string& path) {
    MissingFile file{path, ImageCache::Global().MissingReason(path), {}, {}};
    // The reason names the file itself most of the time; whoever shows it names it once.
    if (file.reason.rfind(path + ": ", 0) == 0) {
        file.reason.erase(0, path.size() + 2);
    }
    return file;
}

std::vector<MissingFile> UsedMissingFiles(const std::vector<ReferenceMaker*>& roots, TimeValue t) {
    UsedMapsWalk walk(t);
    for (ReferenceMaker* root : roots) {
        walk.Visit(root);
    }
    std::vector<MissingFile> missing;
    const auto find = [&missing](const std::string& path) {
        return std::find_if(missing.begin(), missing.end(),
                            [&path](const MissingFile& f) { return f.path == path; });
    };
    for (Texmap* map : walk.maps) {
        const std::optional<std::string> path = MissingFileOf(map);
        if (!path) {
            continue;
        }
        auto listed = find(*path);
        if (listed == missing.end()) {
            missing.push_back(DescribeMissingFile(*path));
            listed = missing.end() - 1;
        }
        listed->users.push_back(NameOf(*map));
    }
    for (const UsedMapsWalk::Row& row : walk.rows) {
        const std::optional<std::string> path = MissingFileOf(row.entry);
        const auto listed = path ? find(*path) : missing.end();
        if (listed != missing.end()) {
            listed->rows.push_back({NameOf(*row.list), row.row});
        }
    }
    return missing;
}
