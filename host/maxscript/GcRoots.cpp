#include "host/maxscript/GcRoots.h"

#include <map>
#include <vector>

#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace {

std::map<int, std::function<void()>>& providers() {
    static std::map<int, std::function<void()>> all;
    return all;
}

std::vector<std::function<void()>>& finished_hooks() {
    static std::vector<std::function<void()>> all;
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

void add_gc_finished_hook(std::function<void()> hook) {
    finished_hooks().push_back(std::move(hook));
}

namespace mxs::detail {

void mark_provided_roots() {
    for (const auto& entry : providers()) {
        entry.second();
    }
}

void run_gc_finished_hooks() {
    // A hook may run scripts that allocate and collect again: iterate over a copy by index.
    const std::size_t count = finished_hooks().size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::function<void()> hook = finished_hooks()[i];
        hook();
    }
}

}  // namespace mxs::detail
