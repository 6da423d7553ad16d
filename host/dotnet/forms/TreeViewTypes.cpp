// TreeView's, TreeNode's and TreeNodeCollection's members for scripts, with AfterSelect's
// TreeViewEventArgs.
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/TreeViewObject.h"

namespace dotnet::forms {

namespace {

const wchar_t* kTreeView = L"System.Windows.Forms.TreeView";
const wchar_t* kTreeNode = L"System.Windows.Forms.TreeNode";
const wchar_t* kNodes = L"System.Windows.Forms.TreeNodeCollection";
const wchar_t* kAction = L"System.Windows.Forms.TreeViewAction";
const wchar_t* I = L"System.Int32";
const wchar_t* S = L"System.String";
const wchar_t* B = L"System.Boolean";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

TreeViewObject& tree_view(Object* o) {
    return self_as<TreeViewObject>(o, kTreeView);
}

TreeNodeObject& node(Object* o) {
    return self_as<TreeNodeObject>(o, kTreeNode);
}

NetValue node_value(TreeNodeObject* n) {
    return n != nullptr ? n->shared_from_this() : ObjectRef();
}

// TreeView.Nodes or TreeNode.Nodes: a view of the owner's list, walked with `for n in`.
class NodeCollection : public CollectionObject {
public:
    explicit NodeCollection(ObjectRef o) : CollectionObject(kNodes, std::move(o)) {}
    // The tree whose roots these are, or null for a node's nodes.
    TreeViewObject* tree() const { return dynamic_cast<TreeViewObject*>(owner.get()); }
    // The node whose nodes these are, or null for a tree's roots.
    TreeNodeObject* parent() const { return dynamic_cast<TreeNodeObject*>(owner.get()); }
    std::vector<ObjectRef>& list() const {
        return parent() != nullptr ? parent()->nodes : tree()->roots;
    }
    const std::vector<NetValue>* elements() const override {
        current.assign(list().begin(), list().end());
        return &current;
    }
    void insert(const ObjectRef& n, int index) const { insert_node(tree(), parent(), n, index); }
    const ObjectRef& at(int index) const {
        const std::vector<ObjectRef>& l = list();
        if (index < 0 || static_cast<std::size_t>(index) >= l.size()) {
            throw NetException{
                L"Index was out of range. Must be non-negative and less than the "
                L"size of the collection.\r\nParameter name: index"};
        }
        return l[static_cast<std::size_t>(index)];
    }

private:
    mutable std::vector<NetValue> current;
};

NodeCollection& nodes(Object* o) {
    return self_as<NodeCollection>(o, kNodes);
}

NetValue node_collection(Object* owner) {
    return std::static_pointer_cast<Object>(
        std::make_shared<NodeCollection>(owner->shared_from_this()));
}

ObjectRef new_node(const std::wstring& text) {
    return std::make_shared<TreeNodeObject>(text);
}

void define_node_collection_type() {
    define_type(kNodes, TypeKind::Class)
        .method(L"Add", {S}, kTreeNode,
                [](Object* s, Args a) -> NetValue {
                    const ObjectRef n = new_node(string_of(a[0]));
                    nodes(s).insert(n, -1);
                    return n;
                })
        .method(L"Add", {S, S}, kTreeNode,
                [](Object* s, Args a) -> NetValue {
                    const ObjectRef n = new_node(string_of(a[1]));
                    node(n.get()).name = string_of(a[0]);
                    nodes(s).insert(n, -1);
                    return n;
                })
        // Adding a node returns its index, as in .NET.
        .method(L"Add", {kTreeNode}, I,
                [](Object* s, Args a) -> NetValue {
                    nodes(s).insert(object_of(a[0]), -1);
                    return static_cast<std::int32_t>(nodes(s).list().size() - 1);
                })
        .method(L"AddRange", {L"System.Windows.Forms.TreeNode[]"}, V,
                [](Object* s, Args a) -> NetValue {
                    for (const NetValue& n :
                         self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items) {
                        nodes(s).insert(object_of(n), -1);
                    }
                    return none();
                })
        .method(L"Insert", {I, kTreeNode}, V,
                [](Object* s, Args a) -> NetValue {
                    nodes(s).insert(object_of(a[1]), int_of(a[0]));
                    return none();
                })
        .method(L"Remove", {kTreeNode}, V,
                [](Object* s, Args a) -> NetValue {
                    TreeNodeObject& n = node(object_of(a[0]).get());
                    const std::vector<ObjectRef>& l = nodes(s).list();
                    if (std::find(l.begin(), l.end(), object_of(a[0])) != l.end()) {
                        n.remove();
                    }
                    return none();
                })
        .method(L"RemoveAt", {I}, V,
                [](Object* s, Args a) -> NetValue {
                    const ObjectRef n = nodes(s).at(int_of(a[0]));
                    node(n.get()).remove();
                    return none();
                })
        .method(L"Clear", {}, V,
                [](Object* s, Args) -> NetValue {
                    while (!nodes(s).list().empty()) {
                        const ObjectRef last = nodes(s).list().back();
                        node(last.get()).remove();
                    }
                    return none();
                })
        .method(L"IndexOf", {kTreeNode}, I,
                [](Object* s, Args a) -> NetValue {
                    const std::vector<ObjectRef>& l = nodes(s).list();
                    const auto at = std::find(l.begin(), l.end(), object_of(a[0]));
                    return at == l.end() ? -1 : static_cast<std::int32_t>(at - l.begin());
                })
        .method(L"Contains", {kTreeNode}, B,
                [](Object* s, Args a) -> NetValue {
                    const std::vector<ObjectRef>& l = nodes(s).list();
                    return std::find(l.begin(), l.end(), object_of(a[0])) != l.end();
                })
        .property(
            L"Count", I,
            [](Object* s) -> NetValue { return static_cast<std::int32_t>(nodes(s).list().size()); })
        .indexer(L"Item", I, kTreeNode,
                 [](Object* s, const NetValue& i) -> NetValue { return nodes(s).at(int_of(i)); });
}

void define_tree_node_type() {
    define_type(kTreeNode, TypeKind::Class)
        .constructor({}, [](Args) { return new_node(L""); })
        .constructor({S}, [](Args a) { return new_node(string_of(a[0])); })
        .constructor({S, L"System.Windows.Forms.TreeNode[]"},
                     [](Args a) {
                         const ObjectRef n = new_node(string_of(a[0]));
                         for (const NetValue& child :
                              self_as<ArrayObject>(object_of(a[1]).get(), L"System.Array").items) {
                             insert_node(nullptr, &node(n.get()), object_of(child), -1);
                         }
                         return n;
                     })
        .property(
            L"Text", S, [](Object* s) -> NetValue { return node(s).text; },
            [](Object* s, const NetValue& v) { node(s).set_text(string_of(v)); })
        .property(
            L"Name", S, [](Object* s) -> NetValue { return node(s).name; },
            [](Object* s, const NetValue& v) { node(s).name = string_of(v); })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return node(s).tag; },
            [](Object* s, const NetValue& v) { node(s).tag = v; })
        .property(
            L"Checked", B, [](Object* s) -> NetValue { return node(s).checked; },
            [](Object* s, const NetValue& v) { node(s).checked = bool_of(v); })
        .property(L"Nodes", kNodes, [](Object* s) { return node_collection(s); })
        .property(L"Parent", kTreeNode, [](Object* s) { return node_value(node(s).parent); })
        .property(L"TreeView", kTreeView,
                  [](Object* s) -> NetValue {
                      TreeViewObject* t = node(s).tree;
                      return t != nullptr ? t->shared_from_this() : ObjectRef();
                  })
        .property(L"Index", I, [](Object* s) -> NetValue { return node(s).index(); })
        .property(L"Level", I, [](Object* s) -> NetValue { return node(s).level(); })
        .property(L"FullPath", S,
                  [](Object* s) -> NetValue {
                      if (node(s).tree == nullptr) {
                          throw NetException{
                              L"The path cannot be obtained: the node is in no "
                              L"TreeView."};
                      }
                      return node(s).full_path();
                  })
        .property(L"IsExpanded", B, [](Object* s) -> NetValue { return node(s).expanded(); })
        .property(L"IsSelected", B,
                  [](Object* s) -> NetValue {
                      TreeNodeObject& n = node(s);
                      return n.tree != nullptr && n.tree->selected_node() == &n;
                  })
        .property(L"FirstNode", kTreeNode,
                  [](Object* s) -> NetValue {
                      const auto& l = node(s).nodes;
                      return l.empty() ? ObjectRef() : l.front();
                  })
        .property(L"LastNode", kTreeNode,
                  [](Object* s) -> NetValue {
                      const auto& l = node(s).nodes;
                      return l.empty() ? ObjectRef() : l.back();
                  })
        .method(L"Expand", {}, V,
                [](Object* s, Args) -> NetValue {
                    node(s).set_expanded(true, false);
                    return none();
                })
        .method(L"ExpandAll", {}, V,
                [](Object* s, Args) -> NetValue {
                    node(s).set_expanded(true, true);
                    return none();
                })
        .method(L"Collapse", {}, V,
                [](Object* s, Args) -> NetValue {
                    node(s).set_expanded(false, true);
                    return none();
                })
        .method(L"Remove", {}, V, [](Object* s, Args) -> NetValue {
            node(s).remove();
            return none();
        });
}

void define_tree_view_type() {
    define_type(kAction, TypeKind::Enum)
        .enum_member(L"Unknown", 0)
        .enum_member(L"ByKeyboard", 1)
        .enum_member(L"ByMouse", 2)
        .enum_member(L"Collapse", 3)
        .enum_member(L"Expand", 4);
    define_type(L"System.Windows.Forms.TreeViewEventArgs", TypeKind::Class)
        .inherits(L"System.EventArgs")
        .property(
            L"Node", kTreeNode,
            [](Object* s) { return self_as<RecordObject>(s, L"TreeViewEventArgs").fields[0]; })
        .property(L"Action", kAction, [](Object* s) {
            return self_as<RecordObject>(s, L"TreeViewEventArgs").fields[1];
        });
    auto each_root = [](Object* s, bool expand) {
        for (const ObjectRef& root : tree_view(s).roots) {
            node(root.get()).set_expanded(expand, true);
        }
        return none();
    };
    define_type(kTreeView, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor({}, [](Args) -> ObjectRef { return std::make_shared<TreeViewObject>(); })
        .property(L"Nodes", kNodes, [](Object* s) { return node_collection(s); })
        .property(
            L"SelectedNode", kTreeNode,
            [](Object* s) { return node_value(tree_view(s).selected_node()); },
            [](Object* s, const NetValue& v) {
                tree_view(s).select(is_null(v) ? nullptr : &node(object_of(v).get()));
            })
        .property(
            L"PathSeparator", S, [](Object* s) -> NetValue { return tree_view(s).path_separator; },
            [](Object* s, const NetValue& v) { tree_view(s).path_separator = string_of(v); })
        .method(L"ExpandAll", {}, V, [each_root](Object* s, Args) { return each_root(s, true); })
        .method(L"CollapseAll", {}, V, [each_root](Object* s, Args) { return each_root(s, false); })
        // Updates show at once here: there is no drawing to hold back.
        .method(L"BeginUpdate", {}, V, [](Object*, Args) { return none(); })
        .method(L"EndUpdate", {}, V, [](Object*, Args) { return none(); })
        .event(L"AfterSelect", L"System.Windows.Forms.TreeViewEventArgs");
}

}  // namespace

void define_tree_view_types() {
    define_node_collection_type();
    define_tree_node_type();
    define_tree_view_type();
}

}  // namespace dotnet::forms
