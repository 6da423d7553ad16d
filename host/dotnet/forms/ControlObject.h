// System.Windows.Forms.Control over a Qt widget: the members every control has (name, text,
// tag, bounds, docking, visibility, colours, focus, its child controls); Qt's input raises its
// events (mouse, focus) through ControlInput.h, which every control's constructor sets up once
// its widgets exist. A control owns its widget; a parent control holds its child controls, and
// their widgets are children of its widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "host/dotnet/DotNet.h"

namespace dotnet::forms {

class ControlObject : public Object {
public:
    // Takes ownership of `w`.
    ControlObject(const Type& t, QWidget* w);
    ~ControlObject() override;
    // A control belongs to a window the user works in.
    bool can_raise_events() const override { return true; }

    QWidget* widget() const { return view.data(); }
    // The context of every Qt connection and event filter that calls into this object: they
    // end with it, even while its widget waits for deferred deletion.
    QObject* qt_guard() const { return guard.get(); }
    ControlObject* parent_control() const;
    // The outermost control of the chain of parents (the form), or this one.
    ControlObject* top_level();

    // The child controls in collection order: index 0 is the top of the z-order and is docked
    // last, as in Windows Forms.
    const std::vector<ObjectRef>& controls() const { return children; }
    void add_control(const ObjectRef& child);
    // Called after a child joined the collection (layout panels note its cell).
    virtual void on_control_added(ControlObject& child) { (void)child; }
    void remove_control(const Object* child);
    // Controls.Clear: every child leaves at once.
    void remove_all_controls();
    // Places docked children: from the last in the collection to the first, each docked one
    // takes its edge of what is left of the client area.
    virtual void layout_children();
    // Places what a child joining or leaving the collection moves: all children when it is
    // docked (docking places the siblings), else only what is inside the child, so that adding
    // n controls costs O(n). Panels that place every child (flow, table) lay out all of them.
    virtual void layout_for_child(ControlObject& child);
    // Puts the widgets of this control and of the controls inside it in the collections' order
    // (the first on top) where controls were added while hidden; called before they show.
    void stack_children();

    std::wstring name;
    NetValue tag;
    std::int64_t dock = 0;  // DockStyle
    // Control.Margin: the space layout panels keep around the control (3 pixels by default).
    QMargins margin{3, 3, 3, 3};
    // Control.Padding: the space kept inside the control around its docked children.
    QMargins padding{0, 0, 0, 0};
    // Control.Anchor (AnchorStyles): kept for scripts to read; our layout places controls by
    // their docking and their layout panel only, so anchoring moves nothing on a resize.
    std::int64_t anchor = 5;  // Top, Left
    // Members that change nothing on screen for headless scripts (a font, a border style, a
    // text alignment): kept as set, by member name, for scripts to read back.
    std::map<std::wstring, NetValue> kept_members;
    // Control.Visible as set; a control without a parent shows nothing until it has one (forms
    // show with Show).
    bool visible = true;
    void set_visible(bool v);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    void dispose() override;
    bool is_disposed() const { return disposed; }

    // Control.Text: the widget's own text where it shows one (a button's caption, a form's
    // title).
    virtual std::wstring text() const { return plain_text; }
    virtual void set_text(const std::wstring& t) { plain_text = t; }

    // Controls with a click of their own (buttons) raise Click themselves; others raise it on
    // a mouse click.
    virtual bool raises_click_on_mouse() const { return true; }
    // The widget that takes the focus and the mouse (the control's inner editor, if any).
    virtual QWidget* input_widget() const { return widget(); }
    // Called once the handlers of LostFocus have run (a spin box takes its typed text then).
    virtual void focus_lost() {}

private:
    QPointer<QWidget> view;
    std::unique_ptr<QObject> guard = std::make_unique<QObject>();
    std::wstring plain_text;
    std::vector<ObjectRef> children;
    std::weak_ptr<Object> parent;
    bool disposed = false;
    // Controls were added while this control was hidden: their widgets lie in the order added.
    bool stacking_stale = false;
    void restack_children();
};

// The control behind an object, or a .NET invalid-cast exception.
ControlObject& control(Object* o);

}  // namespace dotnet::forms
