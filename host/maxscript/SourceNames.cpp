#include "host/maxscript/SourceNames.h"

#include <mutex>
#include <unordered_set>

namespace mxs::detail {

const MCHAR* intern_source_name(const std::wstring& name) {
    // Few names ever run (one per script file or command), so the set stays small; elements
    // of a node-based set keep their address as it grows.
    static std::mutex lock;
    static std::unordered_set<std::wstring> names;
    if (name.empty()) {
        return L"";
    }
    std::lock_guard<std::mutex> guard(lock);
    return names.insert(name).first->c_str();
}

}  // namespace mxs::detail
