// The properties scripts read and write on the host's materials: a standard material's maps
// (`diffuseMap`), colours (`diffuseColor`, `diffuse`) and amounts (`opacity`); a
// multi/sub-object material's `numsubs`, `materialList`, `materialIDList` and `names`.
#pragma once

#include "maxscript/maxscript.h"

class MAXWrapper;

// The property's value, or null when the wrapped object has no such material property.
Value* material_property(MAXWrapper* wrapper, Value* name);
// Sets it and returns v, or returns null when the wrapped object has no such material property.
Value* set_material_property(MAXWrapper* wrapper, Value* name, Value* v);
