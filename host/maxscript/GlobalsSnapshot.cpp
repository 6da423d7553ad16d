#include <vector>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

ScriptGlobalsSnapshot::ScriptGlobalsSnapshot() {
    init_MAXScript();
    globals->map_keys_and_vals([&](Value* name, Value* entry) {
        Value* value = is_globalthunk(entry) ? static_cast<GlobalThunk*>(entry)->cell : nullptr;
        entries.push_back({name, entry, value});
        names.insert(name);
    });
    // A script may assign a global and drop the last use of its old value before restore():
    // the old value must still be there to be given back.
    root_provider = add_gc_root_provider([this] {
        for (const Entry& e : entries) {
            Collectable::mark(e.entry);
            Collectable::mark(e.value);
        }
    });
}

ScriptGlobalsSnapshot::~ScriptGlobalsSnapshot() {
    remove_gc_root_provider(root_provider);
}

void ScriptGlobalsSnapshot::restore() const {
    std::vector<Value*> added;
    globals->map_keys_and_vals([&](Value* name, Value*) {
        if (names.count(name) == 0) {
            added.push_back(name);
        }
    });
    for (Value* name : added) {
        globals->remove(name);
    }
    for (const Entry& e : entries) {
        globals->put(e.name, e.entry);
        if (is_globalthunk(e.entry)) {
            static_cast<GlobalThunk*>(e.entry)->cell = e.value;
        }
    }
}
