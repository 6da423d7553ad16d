// System.Windows.Forms.TreeView over a Qt tree widget, and its TreeNode objects. A node holds
// its text, tag and child nodes whether or not it is in a tree, as in Windows Forms (a script
// builds a branch, then adds it); while it is in a tree it also has the Qt item that shows it,
// made when it joins and deleted when it leaves. A node is in one place at most.
#pragma once

#include <QHash>
#include <QTreeWidget>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class TreeViewObject;

class TreeNodeObject : public Object {
public:
    explicit TreeNodeObject(std::wstring node_text);
    ~TreeNodeObject() override;

    std::wstring text;
    std::wstring name;
    NetValue tag;
    bool checked = false;
    std::vector<ObjectRef> nodes;
    // The node whose Nodes hold this one (null for a root or a node in no collection) and the
    // tree whose roots hold it or one of its parents.
    TreeNodeObject* parent = nullptr;
    TreeViewObject* tree = nullptr;
    QTreeWidgetItem* item = nullptr;

    bool expanded() const { return is_expanded; }
    void set_expanded(bool on, bool with_children);
    void set_text(const std::wstring& t);
    // TreeNode.FullPath: the texts from the root down, joined by the tree's separator.
    std::wstring full_path() const;
    int level() const;
    // The index in the collection that holds it, or -1.
    int index() const;
    // TreeNode.Remove: leaves its collection (and its tree).
    void remove();

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    std::wstring to_string() const override { return L"TreeNode: " + text; }

private:
    bool is_expanded = false;
};

class TreeViewObject : public ControlObject {
public:
    TreeViewObject();
    ~TreeViewObject() override;
    QTreeWidget* view() const { return static_cast<QTreeWidget*>(widget()); }

    std::vector<ObjectRef> roots;
    std::wstring path_separator = L"\\";

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    void dispose() override;

    // Shows `node` (joined at `index` of its parent's nodes) and what is below it.
    void attach(TreeNodeObject& node, int index);
    // Forgets the items of `node` and below, then deletes its item.
    void detach(TreeNodeObject& node);

    TreeNodeObject* selected_node() const;
    // Selects `node` (null: none) as a script does: AfterSelect with the action Unknown.
    void select(TreeNodeObject* node);

private:
    QHash<const QTreeWidgetItem*, TreeNodeObject*> by_item;
    // The action AfterSelect reports (TreeViewAction): the user's last input, or Unknown while
    // a script selects.
    std::int64_t select_action = 0;
    friend class TreeInputWatch;
    void forget(TreeNodeObject& node);
};

// Adds `node` to the nodes of `parent` (a TreeNode or null for the roots of `tree`, either of
// which may be null when the node joins a branch in no tree) at `index`, -1 for the end;
// refused with .NET's exception when the node is in a collection already.
void insert_node(TreeViewObject* tree, TreeNodeObject* parent, const ObjectRef& node, int index);

}  // namespace dotnet::forms
