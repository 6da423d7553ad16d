#include "ui/HeldScriptValues.h"

#include <utility>
#include <vector>

#include "maxscript/maxscript.h"

namespace kaleidra {

namespace {

// Holds per value. Two maps may hold the same value (a script can assign one to both); a
// scene has few open windows, so a plain list serves.
std::vector<std::pair<Value*, int>>& Holds() {
    static std::vector<std::pair<Value*, int>> holds;
    return holds;
}

std::vector<std::pair<Value*, int>>::iterator Find(Value* v) {
    auto& holds = Holds();
    auto it = holds.begin();
    while (it != holds.end() && it->first != v) {
        ++it;
    }
    return it;
}

}  // namespace

void HoldScriptValue(Value* v) {
    const auto held = Find(v);
    if (held != Holds().end()) {
        ++held->second;
        return;
    }
    Holds().emplace_back(v, 1);
    v->make_heap_permanent();
}

void ReleaseScriptValue(Value* v) {
    const auto held = Find(v);
    if (held == Holds().end()) {
        return;
    }
    if (--held->second == 0) {
        Holds().erase(held);
        v->make_collectable();
    }
}

void ReplaceHeldScriptValue(Value*& slot, Value* v) {
    if (v != nullptr) {
        HoldScriptValue(v);
    }
    Value* const old = slot;
    slot = v;
    if (old != nullptr) {
        ReleaseScriptValue(old);
    }
}

}  // namespace kaleidra
