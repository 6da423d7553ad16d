#include "host/dotnet/forms/ControlObject.h"

#include <algorithm>

#include "host/dotnet/forms/ManyWidgets.h"
#include "host/dotnet/forms/WidgetDisposal.h"

namespace dotnet::forms {

ControlObject::ControlObject(const Type& t, QWidget* w) : Object(t), view(w) {}

ControlObject::~ControlObject() {
    guard.reset();
    // Child controls that something else still holds, and that were not disposed with this one,
    // keep their widgets: only the widgets of those going with it go with its widget.
    std::vector<QWidget*> held;
    for (const ObjectRef& child : children) {
        auto* c = static_cast<ControlObject*>(child.get());
        if (child.use_count() > 1 && !c->is_disposed()) {
            c->parent.reset();
            held.push_back(c->widget());
        }
    }
    if (QWidget* w = view.data(); w && !held.empty()) {
        detach_widgets(*w, held);
    }
    if (QWidget* w = view.data()) {
        delete_control_widget(w);
    }
}

ControlObject* ControlObject::parent_control() const {
    return static_cast<ControlObject*>(parent.lock().get());
}

ControlObject* ControlObject::top_level() {
    ControlObject* c = this;
    while (ControlObject* p = c->parent_control()) {
        c = p;
    }
    return c;
}

void ControlObject::add_control(const ObjectRef& child) {
    auto* c = dynamic_cast<ControlObject*>(child.get());
    if (!c) {
        throw NetException{L"Unable to cast object to type 'System.Windows.Forms.Control'."};
    }
    if (c == this || top_level() == c) {
        throw NetException{
            L"A circular control reference has been made. A control cannot be "
            L"owned by or parented to itself."};
    }
    if (ControlObject* old = c->parent_control()) {
        old->remove_control(c);
    }
    children.push_back(child);
    c->parent = weak_from_this();
    c->widget()->setParent(widget());
    // Earlier controls stay above later ones. Moving a widget below its siblings walks them all:
    // a hidden control stacks its children once, when it is shown (stack_children).
    if (widget()->isVisible()) {
        c->stack_children();
        c->widget()->lower();
    } else {
        stacking_stale = true;
    }
    c->widget()->setVisible(c->visible);
    on_control_added(*c);
    layout_for_child(*c);
}

void ControlObject::set_visible(bool v) {
    visible = v;
    if (v) {
        stack_children();
    }
    if (widget()->parentWidget()) {
        widget()->setVisible(v);
    }
}

void ControlObject::remove_control(const Object* child) {
    // From the end: Controls.Clear removes the last control each time.
    const auto found = std::find_if(children.rbegin(), children.rend(),
                                    [child](const ObjectRef& c) { return c.get() == child; });
    if (found == children.rend()) {
        return;
    }
    const ObjectRef removed = *found;
    auto* c = static_cast<ControlObject*>(removed.get());
    c->parent.reset();
    c->widget()->hide();
    c->widget()->setParent(nullptr);
    children.erase(std::next(found).base());
    layout_for_child(*c);
}

void ControlObject::stack_children() {
    std::vector<ControlObject*> pending{this};
    while (!pending.empty()) {
        ControlObject* c = pending.back();
        pending.pop_back();
        if (c->stacking_stale) {
            c->restack_children();
        }
        for (const ObjectRef& child : c->children) {
            pending.push_back(static_cast<ControlObject*>(child.get()));
        }
    }
}

void ControlObject::restack_children() {
    stacking_stale = false;
    std::vector<QWidget*> order;
    std::vector<bool> shown;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* c = static_cast<ControlObject*>(it->get());
        order.push_back(c->widget());
        shown.push_back(c->visible);
    }
    restack_widgets(*widget(), order, shown);
}

void ControlObject::remove_all_controls() {
    std::vector<ObjectRef> removed;
    removed.swap(children);
    std::vector<QWidget*> leaving;
    for (const ObjectRef& child : removed) {
        auto* c = static_cast<ControlObject*>(child.get());
        c->parent.reset();
        leaving.push_back(c->widget());
    }
    detach_widgets(*widget(), leaving);
    layout_children();
}

void ControlObject::layout_for_child(ControlObject& child) {
    if (child.dock != 0) {
        layout_children();
    } else {
        child.layout_children();
    }
}

void ControlObject::layout_children() {
    QRect room = widget()->contentsRect().marginsRemoved(padding);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* c = static_cast<ControlObject*>(it->get());
        QWidget* w = c->widget();
        switch (c->dock) {
            case 1:  // Top
                w->setGeometry(room.left(), room.top(), room.width(), w->height());
                room.setTop(room.top() + w->height());
                break;
            case 2:  // Bottom
                w->setGeometry(room.left(), room.bottom() + 1 - w->height(), room.width(),
                               w->height());
                room.setBottom(room.bottom() - w->height());
                break;
            case 3:  // Left
                w->setGeometry(room.left(), room.top(), w->width(), room.height());
                room.setLeft(room.left() + w->width());
                break;
            case 4:  // Right
                w->setGeometry(room.right() + 1 - w->width(), room.top(), w->width(),
                               room.height());
                room.setRight(room.right() - w->width());
                break;
            case 5:  // Fill
                w->setGeometry(room);
                break;
            default:
                break;
        }
        // Hidden widgets get their resize events only when shown: lay out now.
        c->layout_children();
    }
}

void ControlObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const ObjectRef& c : children) {
        visit(c);
    }
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
    for (const auto& [member, value] : kept_members) {
        if (const ObjectRef o = object_of(value)) {
            visit(o);
        }
    }
}

void ControlObject::dispose() {
    if (disposed) {
        return;
    }
    disposed = true;
    if (QWidget* w = widget()) {
        w->hide();
    }
    for (const ObjectRef& c : children) {
        c->dispose();
    }
    Object::dispose();
}

ControlObject& control(Object* o) {
    return self_as<ControlObject>(o, L"System.Windows.Forms.Control");
}

}  // namespace dotnet::forms
