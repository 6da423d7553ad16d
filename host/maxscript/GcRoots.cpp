#include "GcRoots.h"

#include <map>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

std::map<int, std::function<void()>>& providers() {
    static std::map<int, std::function<void()>> all;
    return all;
}

}  // namespace

int add_gc_root_provider(std::function<void()> provider) {
    static int next_id = 0;
    providers().emplace(++next_id, std::move(provider));
    return next_id;
}

void remove_gc_root_provider(int id) {
    providers().erase(id);
}

void mark_provided_roots() {
    for (const auto& entry : providers()) {
        entry.second();
    }
}
