/*
 * Lists class descriptors in the order they were registered, with no duplicates. Lookups go by
 * (super class ID, class ID) or by name, and each one walks the whole list.
 */
#include "host/classes/ClassDirectory.h"

#include <cwchar>

bool ClassDirectory::Register(ClassDesc* desc, const ObjectPersistence* persistence) {
    // Find checks for a duplicate first, so the entry registered earliest is the one kept.
    if (!desc || Find(desc->SuperClassID(), desc->ClassID())) {
        return false;
    }
    entries.push_back(ClassEntry{desc, persistence});
    return true;
}

int ClassDirectory::RegisterLibrary(int (*numClasses)(), ClassDesc* (*classDesc)(int)) {
    int added = 0;
    const int n = numClasses ? numClasses() : 0;
    // If classDesc is null, nothing is added.
    for (int i = 0; i < n && classDesc; ++i) {
        // A null or duplicate descriptor doesn't count toward `added`.
        if (Register(classDesc(i))) {
            ++added;
        }
    }
    return added;
}

const ClassEntry* ClassDirectory::Find(SClass_ID superClassID, const Class_ID& classID) const {
    for (const ClassEntry& e : entries) {
        if (e.desc->SuperClassID() == superClassID && e.desc->ClassID() == classID) {
            return &e;
        }
    }
    return nullptr;
}

namespace {

bool SameName(const MCHAR* a, const MCHAR* b) {
    // A null name on either side never counts as a match.
    return a && b && std::wcscmp(a, b) == 0;
}

}  // namespace

const ClassEntry* ClassDirectory::FindByName(const MCHAR* name) const {
    for (const ClassEntry& e : entries) {
        // Within each entry, the non-localized name is checked before the internal name.
        if (SameName(e.desc->NonLocalizedClassName(), name) ||
            SameName(e.desc->InternalName(), name)) {
            return &e;
        }
    }
    return nullptr;
}
