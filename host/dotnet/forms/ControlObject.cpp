#include "host/dotnet/forms/ControlObject.h"

#include <QEvent>
#include <QMouseEvent>

namespace dotnet::forms {

namespace {

std::int64_t mouse_button_value(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 0x100000;
        case Qt::RightButton:
            return 0x200000;
        case Qt::MiddleButton:
            return 0x400000;
        default:
            return 0;
    }
}

// Turns Qt's input on a control's widget into the control's .NET events.
class InputEvents : public QObject {
public:
    InputEvents(ControlObject* c, QObject* parent, bool outer_widget)
        : QObject(parent), owner(c), outer(outer_widget) {}

    bool eventFilter(QObject*, QEvent* e) override {
        // Mouse input the inner widget leaves unhandled passes to the outer one: seen once.
        const bool mouse_event = e->type() == QEvent::MouseButtonPress ||
                                 e->type() == QEvent::MouseButtonRelease ||
                                 e->type() == QEvent::MouseMove;
        if (outer && mouse_event) {
            return false;
        }
        switch (e->type()) {
            case QEvent::MouseButtonPress:
                mouse(L"MouseDown", e);
                break;
            case QEvent::MouseButtonRelease:
                // Windows Forms' order: Click and MouseClick, then MouseUp.
                if (owner->raises_click_on_mouse()) {
                    auto* m = static_cast<QMouseEvent*>(e);
                    if (owner->input_widget()->rect().contains(m->position().toPoint())) {
                        raise(L"Click", make_event_args());
                        mouse(L"MouseClick", e);
                    }
                }
                mouse(L"MouseUp", e);
                break;
            case QEvent::MouseMove:
                mouse(L"MouseMove", e);
                break;
            case QEvent::FocusIn:
                raise(L"Enter", make_event_args());
                raise(L"GotFocus", make_event_args());
                break;
            case QEvent::FocusOut:
                raise(L"Leave", make_event_args());
                raise(L"LostFocus", make_event_args());
                break;
            case QEvent::Resize:
                owner->layout_children();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void raise(const wchar_t* event, const ObjectRef& args) {
        if (!owner->is_disposed()) {
            raise_event(*owner, event, args);
        }
    }
    void mouse(const wchar_t* event, QEvent* e) {
        auto* m = static_cast<QMouseEvent*>(e);
        // MouseMove reports the buttons held; the others the button that changed.
        std::int64_t button = mouse_button_value(m->button());
        if (e->type() == QEvent::MouseMove) {
            button = 0;
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
                if (m->buttons() & b) {
                    button |= mouse_button_value(b);
                }
            }
        }
        const QPoint p = owner->input_widget()->mapTo(owner->widget(), m->position().toPoint());
        raise(event, make_mouse_event_args(button, e->type() == QEvent::MouseMove ? 0 : 1, p.x(),
                                           p.y(), 0));
    }

    ControlObject* owner;
    bool outer;
};

}  // namespace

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

void ControlObject::watch_input() {
    QWidget* input = input_widget();
    input->installEventFilter(new InputEvents(this, qt_guard(), false));
    if (input != widget()) {
        // Resizes and focus may reach the control itself (the inner widget's focus proxy);
        // its mouse input arrives through the inner widget.
        widget()->installEventFilter(new InputEvents(this, qt_guard(), true));
    }
    input->setMouseTracking(true);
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
    QRect room = widget()->contentsRect();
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
