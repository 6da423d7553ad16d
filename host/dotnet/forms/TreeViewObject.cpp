#include "host/dotnet/forms/TreeViewObject.h"

#include <QEvent>
#include <QSignalBlocker>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

namespace {

const wchar_t* kTreeNode = L"System.Windows.Forms.TreeNode";
// TreeViewAction values.
constexpr std::int64_t kUnknown = 0;
constexpr std::int64_t kByKeyboard = 1;
constexpr std::int64_t kByMouse = 2;

void set_tree(TreeNodeObject& node, TreeViewObject* tree) {
    node.tree = tree;
    for (const ObjectRef& child : node.nodes) {
        set_tree(static_cast<TreeNodeObject&>(*child), tree);
    }
}

}  // namespace

// Notes whether the user's last input was the mouse or the keyboard, for AfterSelect's action.
class TreeInputWatch : public QObject {
public:
    TreeInputWatch(TreeViewObject& tree, QObject* parent) : QObject(parent), owner(tree) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            owner.select_action = kByMouse;
        } else if (e->type() == QEvent::KeyPress) {
            owner.select_action = kByKeyboard;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TreeViewObject& owner;
};

TreeNodeObject::TreeNodeObject(std::wstring node_text)
    : Object(type_named(kTreeNode)), text(std::move(node_text)) {}

TreeNodeObject::~TreeNodeObject() {
    for (const ObjectRef& child : nodes) {
        static_cast<TreeNodeObject&>(*child).parent = nullptr;
    }
}

void TreeNodeObject::set_expanded(bool on, bool with_children) {
    is_expanded = on;
    if (item != nullptr) {
        item->setExpanded(on);
    }
    if (with_children) {
        for (const ObjectRef& child : nodes) {
            static_cast<TreeNodeObject&>(*child).set_expanded(on, true);
        }
    }
}

void TreeNodeObject::set_text(const std::wstring& t) {
    text = t;
    if (item != nullptr) {
        item->setText(0, QString::fromStdWString(t));
    }
}

std::wstring TreeNodeObject::full_path() const {
    const std::wstring separator = tree != nullptr ? tree->path_separator : L"\\";
    return parent != nullptr ? parent->full_path() + separator + text : text;
}

int TreeNodeObject::level() const {
    return parent != nullptr ? parent->level() + 1 : 0;
}

int TreeNodeObject::index() const {
    const std::vector<ObjectRef>* list = parent != nullptr ? &parent->nodes
                                         : tree != nullptr ? &tree->roots
                                                           : nullptr;
    if (list != nullptr) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].get() == this) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void TreeNodeObject::remove() {
    const int at = index();
    if (at < 0) {
        return;
    }
    const ObjectRef keep = shared_from_this();
    if (tree != nullptr) {
        tree->detach(*this);
    }
    std::vector<ObjectRef>& list = parent != nullptr ? parent->nodes : tree->roots;
    list.erase(list.begin() + at);
    parent = nullptr;
    set_tree(*this, nullptr);
}

void TreeNodeObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const ObjectRef& child : nodes) {
        visit(child);
    }
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
}

TreeViewObject::TreeViewObject()
    : ControlObject(type_named(L"System.Windows.Forms.TreeView"), new QTreeWidget) {
    widget()->resize(121, 97);
    view()->setHeaderHidden(true);
    view()->setColumnCount(1);
    auto* watch = new TreeInputWatch(*this, qt_guard());
    view()->installEventFilter(watch);
    view()->viewport()->installEventFilter(watch);
    QObject::connect(
        view(), &QTreeWidget::currentItemChanged, qt_guard(), [this](QTreeWidgetItem* current) {
            TreeNodeObject* node = by_item.value(current, nullptr);
            if (is_disposed() || node == nullptr) {
                return;
            }
            const ObjectRef args =
                make_record(L"System.Windows.Forms.TreeViewEventArgs",
                            {node->shared_from_this(),
                             enum_value(L"System.Windows.Forms.TreeViewAction", select_action)});
            raise_event(*this, L"AfterSelect", args);
        });
    QObject::connect(view(), &QTreeWidget::itemExpanded, qt_guard(), [this](QTreeWidgetItem* i) {
        if (TreeNodeObject* node = by_item.value(i, nullptr)) {
            node->set_expanded(true, false);
        }
    });
    QObject::connect(view(), &QTreeWidget::itemCollapsed, qt_guard(), [this](QTreeWidgetItem* i) {
        if (TreeNodeObject* node = by_item.value(i, nullptr)) {
            node->set_expanded(false, false);
        }
    });
    watch_control_input(*this);
}

TreeViewObject::~TreeViewObject() {
    // The widget deletes the items, now or later: the nodes, which may live on, forget them.
    for (const ObjectRef& root : roots) {
        auto& node = static_cast<TreeNodeObject&>(*root);
        forget(node);
        set_tree(node, nullptr);
    }
}

void TreeViewObject::dispose() {
    for (const ObjectRef& root : roots) {
        forget(static_cast<TreeNodeObject&>(*root));
    }
    ControlObject::dispose();
}

void TreeViewObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    ControlObject::each_child(visit);
    for (const ObjectRef& root : roots) {
        visit(root);
    }
}

void TreeViewObject::attach(TreeNodeObject& node, int index) {
    if (view() == nullptr) {
        return;  // disposed: the nodes keep their data only
    }
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdWString(node.text)));
    if (node.parent != nullptr && node.parent->item != nullptr) {
        node.parent->item->insertChild(index, item);
    } else {
        view()->insertTopLevelItem(index, item);
    }
    node.item = item;
    by_item.insert(item, &node);
    for (std::size_t i = 0; i < node.nodes.size(); ++i) {
        attach(static_cast<TreeNodeObject&>(*node.nodes[i]), static_cast<int>(i));
    }
    item->setExpanded(node.expanded());
}

void TreeViewObject::forget(TreeNodeObject& node) {
    by_item.remove(node.item);
    node.item = nullptr;
    for (const ObjectRef& child : node.nodes) {
        forget(static_cast<TreeNodeObject&>(*child));
    }
}

void TreeViewObject::detach(TreeNodeObject& node) {
    QTreeWidgetItem* item = node.item;
    forget(node);
    if (view() == nullptr || item == nullptr) {
        return;
    }
    // Deleting the current item moves the current one elsewhere: Windows Forms raises no
    // AfterSelect for that, and leaves no node selected.
    const bool was_selected = view()->currentItem() == item;
    const QSignalBlocker quiet(view());
    delete item;  // takes it and its children out of the tree
    if (was_selected) {
        view()->setCurrentItem(nullptr);
    }
}

TreeNodeObject* TreeViewObject::selected_node() const {
    if (view() == nullptr) {
        return nullptr;
    }
    return by_item.value(view()->currentItem(), nullptr);
}

void TreeViewObject::select(TreeNodeObject* node) {
    if (node != nullptr && node->tree != this) {
        return;
    }
    if (view() == nullptr) {
        return;
    }
    select_action = kUnknown;
    view()->setCurrentItem(node != nullptr ? node->item : nullptr);
}

void insert_node(TreeViewObject* tree, TreeNodeObject* parent, const ObjectRef& node, int index) {
    auto& n = self_as<TreeNodeObject>(node.get(), L"System.Windows.Forms.TreeNode");
    if (n.parent != nullptr || n.tree != nullptr) {
        throw NetException{L"Cannot add or insert the item '" + n.text +
                           L"' in more than one place. You must first remove it from its current "
                           L"location or clone it."};
    }
    for (const TreeNodeObject* above = parent; above != nullptr; above = above->parent) {
        if (above == &n) {
            throw NetException{L"Cannot add or insert the item '" + n.text +
                               L"' in more than one place. You must first remove it from its "
                               L"current location or clone it."};
        }
    }
    std::vector<ObjectRef>& list = parent != nullptr ? parent->nodes : tree->roots;
    const std::size_t at = index < 0 ? list.size() : static_cast<std::size_t>(index);
    if (at > list.size()) {
        throw NetException{
            L"Index was out of range. Must be non-negative and less than or equal "
            L"to the size of the collection.\r\nParameter name: index"};
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), node);
    n.parent = parent;
    TreeViewObject* shown_in = parent != nullptr ? parent->tree : tree;
    set_tree(n, shown_in);
    if (shown_in != nullptr) {
        shown_in->attach(n, static_cast<int>(at));
    }
}

}  // namespace dotnet::forms
