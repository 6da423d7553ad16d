// A chain of the plug-in's maps built in memory: each map's only sub-map is the map below it,
// and a probe at the bottom says when it is deleted, which happens only once every map above
// it is gone.
#pragma once

#include "imtl.h"
#include "iparamb2.h"
#include "map/MultiMapParamIDs.h"
#include "tests/support/paramblock_test_support.h"

// `length` maps made by mapClass over a probe that sets *bottomDeleted; built from the bottom.
// Returns the top, which nothing refers to yet.
inline Texmap* NewMapChain(ClassDesc& mapClass, int length, bool* bottomDeleted) {
    Texmap* top = new ProbeMap(bottomDeleted);
    for (int i = 0; i < length; ++i) {
        auto* map = static_cast<Texmap*>(mapClass.Create(FALSE));
        map->GetParamBlock(0)->Append(pb_submaps, 1, &top);
        top = map;
    }
    return top;
}
