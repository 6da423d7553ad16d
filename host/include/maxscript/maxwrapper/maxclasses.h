// Wrappers of host objects in scripts.
#pragma once

#include "../kernel/value.h"

class ReferenceTarget;

class ScripterExport MAXClass {
public:
    // The script value standing for `ref` (undefined for null); null when the host offers no
    // wrappers of its objects. Like every new value it is collectable at once: protect it
    // before the next collection.
    static Value* make_wrapper_for(ReferenceTarget* ref);
};
