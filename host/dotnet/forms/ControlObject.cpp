#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

ControlObject::ControlObject(const Type& t, QWidget* w) : Object(t), view(w) {}

ControlObject::~ControlObject() {
    guard.reset();
    // Deferred: the object may go while Qt is still delivering an event to its widget (a
    // handler that closes the window and collects).
    if (QWidget* w = view.data()) {
        w->hide();
        w->deleteLater();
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
    // Earlier controls stay above later ones.
    c->widget()->lower();
    c->widget()->setVisible(c->visible);
    on_control_added(*c);
    layout_children();
}

void ControlObject::set_visible(bool v) {
    visible = v;
    if (widget()->parentWidget()) {
        widget()->setVisible(v);
    }
}

void ControlObject::remove_control(const Object* child) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            auto* c = static_cast<ControlObject*>(it->get());
            c->parent.reset();
            c->widget()->hide();
            c->widget()->setParent(nullptr);
            children.erase(it);
            layout_children();
            return;
        }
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
