#include "host/maxscript/SceneNodes.h"

#include <string>

#include "host/maxscript/BuiltinArgs.h"
#include "host/maxscript/LibraryBuiltins.h"
#include "maxscript/maxscript.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

ValueMetaClass class_tag_ObjectSet(L"ObjectSet");
ValueMetaClass class_tag_PathName(L"PathName");

// A set of nodes: counted, indexed, iterated and converted as any collection; always empty.
class NodeSet : public HostValue {
public:
    NodeSet(ValueMetaClass* kind, std::wstring shown) : HostValue(kind), text(std::move(shown)) {}

    Value* get_property(Value* name) override {
        return is_name_spelled(name, L"count") ? Integer::intern(0) : nullptr;
    }
    Value* get_item(int index) override {
        if (index < 1) {
            throw RuntimeError(L"Index must be positive, got: ", Integer::intern(index));
        }
        return &undefined;
    }
    Array* to_array() override { return new Array(0); }
    void sprin1(CharStream* s) override { s->puts(text); }

private:
    std::wstring text;
};

bool has_wildcard(const std::wstring& path) {
    return path.find_first_of(L"*?") != std::wstring::npos;
}

// `$path`: with no nodes, the selection (`$`) and any named node are undefined; a path with
// wildcards names a set, empty.
Value* path_name_cf(Value** args, int count) {
    positional(kPathNameLookup, args, count, 1);
    const std::wstring& path = string_arg(args[0], kPathNameLookup)->text;
    if (has_wildcard(path)) {
        return new NodeSet(&class_tag_PathName, L"$" + path);
    }
    return &undefined;
}

// What select and deselect take: a node, or a collection of nodes (empty here, as no node
// exists).
void check_nodes(Value* v, const MCHAR* fn_name) {
    if (v->tag == &class_tag_ObjectSet || v->tag == &class_tag_PathName) {
        return;
    }
    if (is_array(v) && static_cast<Array*>(v)->count() == 0) {
        return;
    }
    throw RuntimeError(std::wstring(fn_name) + L" needs a node or a collection of nodes, got: ", v);
}

Value* select_cf(Value** args, int count) {
    positional(L"select", args, count, 1);
    check_nodes(args[0], L"select");
    return &ok;
}

Value* deselect_cf(Value** args, int count) {
    positional(L"deselect", args, count, 1);
    check_nodes(args[0], L"deselect");
    return &ok;
}

Value* clear_selection_cf(Value** args, int count) {
    positional(L"clearSelection", args, count, 0);
    return &ok;
}

void define_node_set(const MCHAR* name) {
    auto* set = new NodeSet(&class_tag_ObjectSet, std::wstring(L"$") + name);
    set->make_heap_static();
    define_constant(name, set);
}

}  // namespace

void define_scene_node_builtins() {
    define_primitive(kPathNameLookup, path_name_cf);
    for (const MCHAR* name : {L"objects", L"geometry", L"shapes", L"lights", L"cameras", L"helpers",
                              L"spacewarps", L"selection"}) {
        define_node_set(name);
    }
    // Ordinary globals: tools define functions of these names of their own.
    define_function(L"select", select_cf);
    define_function(L"deselect", deselect_cf);
    define_function(L"clearSelection", clear_selection_cf);
}

}  // namespace mxs::detail
