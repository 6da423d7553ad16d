// System.Windows.Forms.Control's members for scripts, and its Controls collection.
#include <QPalette>
#include <utility>
#include <vector>

#include "host/dotnet/forms/ControlInput.h"
#include "host/dotnet/forms/ControlObject.h"
#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

// The type name of Control, used to define the type, to name the element type in the collection's
// method signatures, and as the Controls and Parent property types.
const wchar_t* kControl = L"System.Windows.Forms.Control";
// The nested collection type's name: it defines the type, gives the Controls property its type,
// and is checked by collection() when a script calls a collection member.
const wchar_t* kCollection = L"System.Windows.Forms.Control+ControlCollection";

// Control.Controls: a view of the owner's child list. Scripts walk it with `for c in
// form.Controls`, which reads the controls as they are at that moment.
class ControlCollection : public CollectionObject {
public:
    // Each read of Control.Controls builds a new one of these over the same owner, so two reads
    // are distinct objects that show the same child list.
    ControlCollection(ObjectRef o, const wchar_t* type_name)
        : CollectionObject(type_name, std::move(o)) {}
    // Goes through control(), so an owner that is not a control raises the .NET invalid-cast
    // exception rather than failing silently.
    ControlObject& list() const { return control(owner.get()); }
    // Copies the owner's children into `current` on every call, so a walk sees the list as it was
    // when it began; the returned pointer holds until the next call on this collection refills it.
    const std::vector<NetValue>* elements() const override {
        const std::vector<ObjectRef>& now = list().controls();
        current.assign(now.begin(), now.end());
        return &current;
    }

private:
    // Mutable so that the const elements() can refill it.
    mutable std::vector<NetValue> current;
};

// The collection behind an object; a wrong object raises a .NET invalid-cast exception that names
// the collection type.
ControlCollection& collection(Object* o) {
    return self_as<ControlCollection>(o, kCollection);
}

// make_color takes alpha first, then red, green and blue.
NetValue color_value(const QColor& c) {
    return make_color(c.alpha(), c.red(), c.green(), c.blue());
}

// Changes one palette role on the control's own widget, reading the channels from the script's
// Color record.
void set_color(Object* s, QPalette::ColorRole role, const NetValue& v) {
    const Argb c = color_channels(object_of(v).get());
    QWidget* w = control(s).widget();
    QPalette p = w->palette();
    p.setColor(role, QColor(c.r, c.g, c.b, c.a));
    w->setPalette(p);
    // Without auto-fill a plain widget does not paint its Window role, so a new BackColor would
    // not show.
    w->setAutoFillBackground(true);
}

// The control's place, size or margin changed: lays out what that moves.
void relayout_parent(ControlObject& c) {
    // The parent decides through layout_for_child: a docked child's move makes the parent's layout
    // wait, while an undocked one only lays out its own children. A control without a parent lays
    // out its own children.
    if (ControlObject* p = c.parent_control()) {
        p->layout_for_child(c);
    } else {
        c.layout_children();
    }
}

// The control's geometry as scripts read it: after any layout that waits above it.
QRect geometry_read(Object* s) {
    ControlObject& c = control(s);
    c.lay_out_before_reading();
    return c.widget()->geometry();
}

// Controls.Item and RemoveAt: an index inside the collection.
std::size_t index_in(const ControlObject& list, const NetValue& i) {
    // Both ends are checked: with three children, Item(-1) and Item(3) both throw "Index … is out
    // of range.", and Item(2) passes.
    const std::int32_t at = int_of(i);
    if (at < 0 || static_cast<std::size_t>(at) >= list.control_count()) {
        throw NetException{L"Index " + std::to_wstring(at) + L" is out of range."};
    }
    return static_cast<std::size_t>(at);
}

// An integer geometry property: reads and writes one of the widget's x, y, width, height.
void geometry_property(TypeBuilder& b, const wchar_t* name, int which) {
    // `which` indexes x, y, width, height (0 to 3). The getter reads after any waiting layout, but
    // the setter starts from the widget's geometry as it stands.
    b.property(
        name, L"System.Int32",
        [which](Object* s) -> NetValue {
            const QRect g = geometry_read(s);
            const int parts[] = {g.x(), g.y(), g.width(), g.height()};
            return parts[which];
        },
        [which](Object* s, const NetValue& v) {
            ControlObject& c = control(s);
            QRect g = c.widget()->geometry();
            const int n = int_of(v);
            // moveLeft and moveTop keep the size. setWidth and setHeight keep the left and top
            // edges, and a negative value becomes 0, so Width = -5 sets 0.
            if (which == 0) {
                g.moveLeft(n);
            } else if (which == 1) {
                g.moveTop(n);
            } else if (which == 2) {
                g.setWidth(std::max(0, n));
            } else {
                g.setHeight(std::max(0, n));
            }
            c.widget()->setGeometry(g);
            // After the widget moved, the parent or the control itself lays out what the change
            // displaces.
            relayout_parent(c);
        });
}

// The record's fields are in Left, Top, Right, Bottom order, the same order QMargins takes and
// padding_value writes back.
QMargins margins_of(const NetValue& v) {
    const auto& f =
        self_as<RecordObject>(object_of(v).get(), L"System.Windows.Forms.Padding").fields;
    return QMargins(int_of(f[0]), int_of(f[1]), int_of(f[2]), int_of(f[3]));
}

NetValue padding_value(const QMargins& m) {
    return make_record(L"System.Windows.Forms.Padding", {m.left(), m.top(), m.right(), m.bottom()});
}

// System.Windows.Forms.Padding: Left, Top, Right, Bottom; All is their common value, or -1.
void define_padding() {
    const wchar_t* I = L"System.Int32";
    const wchar_t* P = L"System.Windows.Forms.Padding";
    // Returns a getter for field i of the Padding record.
    auto field = [](std::size_t i) {
        return [i](Object* s) { return self_as<RecordObject>(s, L"Padding").fields[i]; };
    };
    define_type(P, TypeKind::ValueType)
        .constructor({I},
                     [P](const std::vector<NetValue>& a) {
                         // Padding(4) sets all four sides to 4.
                         return make_record(P, {a[0], a[0], a[0], a[0]});
                     })
        .constructor({I, I, I, I},
                     [P](const std::vector<NetValue>& a) {
                         return make_record(P, {a[0], a[1], a[2], a[3]});
                     })
        .property(L"Left", I, field(0))
        .property(L"Top", I, field(1))
        .property(L"Right", I, field(2))
        .property(L"Bottom", I, field(3))
        .property(L"Horizontal", I,
                  [](Object* s) -> NetValue {
                      const auto& f = self_as<RecordObject>(s, L"Padding").fields;
                      return int_of(f[0]) + int_of(f[2]);
                  })
        .property(L"Vertical", I,
                  [](Object* s) -> NetValue {
                      const auto& f = self_as<RecordObject>(s, L"Padding").fields;
                      return int_of(f[1]) + int_of(f[3]);
                  })
        .property(L"All", I, [](Object* s) -> NetValue {
            const auto& f = self_as<RecordObject>(s, L"Padding").fields;
            // Compares the stored values directly: Padding(5) gives All = 5, and Padding(1, 2, 1,
            // 2) gives -1.
            const bool same = f[0] == f[1] && f[0] == f[2] && f[0] == f[3];
            return same ? int_of(f[0]) : -1;
        });
}

// A record property of two integers (Point, Size) over the widget's geometry.
void pair_property(TypeBuilder& b, const wchar_t* name, const wchar_t* type, bool size) {
    // Copied into a wstring so that the lambda owns the name itself, not the pointer it was
    // passed.
    const std::wstring type_name = type;
    b.property(
        name, type,
        [type_name, size](Object* s) -> NetValue {
            const QRect g = geometry_read(s);
            // Built in place: copied out of an initializer list, GCC 12 at -O3 warns that the
            // variant's string might be read uninitialized.
            std::vector<NetValue> fields;
            fields.reserve(2);
            fields.emplace_back(size ? g.width() : g.x());
            fields.emplace_back(size ? g.height() : g.y());
            return make_record(type_name, std::move(fields));
        },
        [size](Object* s, const NetValue& v) {
            // Takes any value-type record. Its first two fields are read as X and Y for Location,
            // or as Width and Height for Size.
            const auto& f = self_as<RecordObject>(object_of(v).get(), L"System.ValueType").fields;
            ControlObject& c = control(s);
            QRect g = c.widget()->geometry();
            if (size) {
                // A negative width or height becomes 0. A new Location keeps the size, because
                // moveTopLeft shifts the whole rectangle.
                g.setSize(QSize(std::max(0, int_of(f[0])), std::max(0, int_of(f[1]))));
            } else {
                g.moveTopLeft(QPoint(int_of(f[0]), int_of(f[1])));
            }
            c.widget()->setGeometry(g);
            relayout_parent(c);
        });
}

// A method taking nothing that runs `fn` on the control.
void plain_method(TypeBuilder& b, const wchar_t* name, void (*fn)(ControlObject&)) {
    // A plain function pointer, so only lambdas that capture nothing can be passed.
    b.method(name, {}, L"System.Void", [fn](Object* s, const std::vector<NetValue>&) {
        fn(control(s));
        return none();
    });
}

void define_collection() {
    const wchar_t* C = kControl;
    define_type(kCollection, TypeKind::Class)
        .property(L"Count", L"System.Int32",
                  [](Object* s) -> NetValue {
                      // The count is narrowed to Int32, the type the property declares.
                      return static_cast<std::int32_t>(collection(s).list().control_count());
                  })
        .indexer(L"Item", L"System.Int32", C,
                 [](Object* s, const NetValue& i) -> NetValue {
                     const ControlObject& list = collection(s).list();
                     // index_in throws for a bad index before control_at is reached.
                     return list.control_at(index_in(list, i));
                 })
        .method(L"Add", {C}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    // add_control takes the child from any old parent first, and it throws for a
                    // non-control, for the control itself, or for its own top-level control.
                    collection(s).list().add_control(object_of(a[0]));
                    return none();
                })
        .method(L"AddRange", {L"System.Windows.Forms.Control[]"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    // Adds the controls one at a time in array order. If one throws, those before
                    // it stay added.
                    for (const NetValue& c :
                         self_as<ArrayObject>(object_of(a[0]).get(), L"System.Array").items) {
                        collection(s).list().add_control(object_of(c));
                    }
                    return none();
                })
        .method(L"Remove", {C}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    // A control that is not a child here gives index -1, which remove_control
                    // ignores, so nothing happens.
                    collection(s).list().remove_control(object_of(a[0]).get());
                    return none();
                })
        .method(L"RemoveAt", {L"System.Int32"}, L"System.Void",
                [](Object* s, const std::vector<NetValue>& a) {
                    ControlObject& list = collection(s).list();
                    list.remove_control_at(index_in(list, a[0]));
                    return none();
                })
        .method(L"Clear", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    // Every child leaves at once, their widgets depart together, and the owner
                    // lays out again.
                    collection(s).list().remove_all_controls();
                    return none();
                })
        .method(L"Contains", {C}, L"System.Boolean",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    // True only when the object is a control whose parent is this owner.
                    return collection(s).list().index_of(object_of(a[0]).get()) >= 0;
                })
        .method(L"IndexOf", {C}, L"System.Int32",
                [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                    // -1 when the object is not a child of this owner.
                    return static_cast<std::int32_t>(
                        collection(s).list().index_of(object_of(a[0]).get()));
                });
}

}  // namespace

// The collection type name is a parameter, so another type can give this same view of its children
// its own collection type.
ObjectRef make_control_collection(const ObjectRef& owner, const wchar_t* collection_type) {
    return std::make_shared<ControlCollection>(owner, collection_type);
}

// The control behind a collection object; a non-collection throws the invalid-cast exception.
ControlObject& collection_owner(Object* o) {
    return collection(o).list();
}

// Defines the collection and Padding types before Control, whose members use them.
void define_control_type() {
    define_collection();
    define_padding();
    const wchar_t* S = L"System.String";
    const wchar_t* B = L"System.Boolean";
    TypeBuilder b = define_type(kControl, TypeKind::Class);
    b.constructor({},
                  [](const std::vector<NetValue>&) -> ObjectRef {
                      // The ControlObject takes ownership of the new widget.
                      auto c = std::make_shared<ControlObject>(type_named(kControl), new QWidget);
                      c->widget()->resize(0, 0);  // Control.DefaultSize is empty
                      // Input filters are installed once the widget exists, and they raise the
                      // mouse and focus events declared at the end.
                      watch_control_input(*c);
                      return c;
                  })
        .property(
            L"Name", S, [](Object* s) -> NetValue { return control(s).name; },
            [](Object* s, const NetValue& v) {
                // Also sets the widget's Qt object name, so Qt-side lookups by name find the same
                // control.
                control(s).name = string_of(v);
                control(s).widget()->setObjectName(QString::fromStdWString(string_of(v)));
            })
        .property(
            L"Text", S, [](Object* s) -> NetValue { return control(s).text(); },
            [](Object* s, const NetValue& v) { control(s).set_text(string_of(v)); })
        .property(
            L"Tag", L"System.Object", [](Object* s) { return control(s).tag; },
            [](Object* s, const NetValue& v) { control(s).tag = v; })
        .property(
            L"Visible", B, [](Object* s) -> NetValue { return control(s).visible; },
            [](Object* s, const NetValue& v) { control(s).set_visible(bool_of(v)); })
        .property(
            L"Enabled", B, [](Object* s) -> NetValue { return control(s).widget()->isEnabled(); },
            [](Object* s, const NetValue& v) { control(s).widget()->setEnabled(bool_of(v)); })
        .property(
            L"Dock", L"System.Windows.Forms.DockStyle",
            [](Object* s) {
                return enum_value(L"System.Windows.Forms.DockStyle", control(s).dock);
            },
            [](Object* s, const NetValue& v) {
                // Docked or not, the siblings' room changes: the parent lays out again.
                ControlObject& c = control(s);
                // A Dock change alters the siblings' room, so the parent's layout waits; the
                // control's own children are laid out now, inside its possibly new size.
                c.dock = enum_of(v);
                if (ControlObject* p = c.parent_control()) {
                    p->request_layout();
                }
                c.layout_children();
            })
        .property(
            L"BackColor", L"System.Drawing.Color",
            [](Object* s) {
                // Reads only the Window role, although the setter writes Window and Base alike.
                return color_value(control(s).widget()->palette().color(QPalette::Window));
            },
            [](Object* s, const NetValue& v) {
                // Base is the background role of editing widgets, and Window is the background
                // role of the others; setting both covers either kind.
                set_color(s, QPalette::Window, v);
                set_color(s, QPalette::Base, v);
            })
        .property(
            L"ForeColor", L"System.Drawing.Color",
            [](Object* s) {
                return color_value(control(s).widget()->palette().color(QPalette::WindowText));
            },
            [](Object* s, const NetValue& v) {
                // WindowText and Text are the matching foreground roles for the two kinds of
                // widget.
                set_color(s, QPalette::WindowText, v);
                set_color(s, QPalette::Text, v);
            })
        .property(L"Bounds", L"System.Drawing.Rectangle",
                  [](Object* s) -> NetValue {
                      // Read-only here, and read after any layout that waits above the control.
                      const QRect g = geometry_read(s);
                      return make_record(L"System.Drawing.Rectangle",
                                         {g.x(), g.y(), g.width(), g.height()});
                  })
        .property(L"Controls", kCollection,
                  [](Object* s) -> NetValue {
                      // A fresh collection on each read (see ControlCollection).
                      return make_control_collection(s->shared_from_this(), kCollection);
                  })
        .property(L"Parent", kControl,
                  [](Object* s) -> NetValue {
                      ControlObject* p = control(s).parent_control();
                      // A null reference when the control has no parent.
                      return p ? p->shared_from_this() : ObjectRef{};
                  })
        .property(L"TopLevelControl", kControl,
                  [](Object* s) -> NetValue { return control(s).top_level()->shared_from_this(); })
        .property(L"Focused", B,
                  [](Object* s) -> NetValue { return control(s).input_widget()->hasFocus(); })
        .method(L"Focus", {}, B,
                [](Object* s, const std::vector<NetValue>&) -> NetValue {
                    QWidget* w = control(s).input_widget();
                    // Returns what Qt reports right after the request, which is false when the
                    // focus did not land.
                    w->setFocus(Qt::OtherFocusReason);
                    return w->hasFocus();
                })
        .method(L"Show", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    // set_visible(true) also takes a removed control's widget out of its old
                    // parent and stacks any children that were added while hidden.
                    control(s).set_visible(true);
                    return none();
                })
        .method(L"Hide", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    control(s).set_visible(false);
                    return none();
                })
        .method(L"BringToFront", {}, L"System.Void", [](Object* s, const std::vector<NetValue>&) {
            // After the stacking that waits, which would bury it again.
            if (ControlObject* p = control(s).parent_control()) {
                // settle also runs any waiting layout and lets departing widgets go now, rather
                // than in the event loop.
                p->settle();
            }
            control(s).widget()->raise();
            return none();
        });
    // Stored for scripts to read back; layout never consults it.
    b.property(
         L"Anchor", L"System.Windows.Forms.AnchorStyles",
         [](Object* s) {
             return enum_value(L"System.Windows.Forms.AnchorStyles", control(s).anchor);
         },
         [](Object* s, const NetValue& v) { control(s).anchor = enum_of(v); })
        .property(
            L"Padding", L"System.Windows.Forms.Padding",
            [](Object* s) { return padding_value(control(s).padding); },
            [](Object* s, const NetValue& v) {
                // Padding only changes the room inside this control, so its own children are laid
                // out at once.
                control(s).padding = margins_of(v);
                control(s).layout_children();
            })
        .property(
            L"Margin", L"System.Windows.Forms.Padding",
            [](Object* s) { return padding_value(control(s).margin); },
            [](Object* s, const NetValue& v) {
                // The margin matters to the parent's placing, so the parent relays out through
                // layout_for_child.
                control(s).margin = margins_of(v);
                relayout_parent(control(s));
            })
        .property(
            L"ClientSize", L"System.Drawing.Size",
            [](Object* s) -> NetValue {
                // Reads after any layout waiting above, then reports the contents rectangle,
                // without the frame.
                control(s).lay_out_before_reading();
                const QRect r = control(s).widget()->contentsRect();
                return make_record(L"System.Drawing.Size", {r.width(), r.height()});
            },
            // The client area grows by what the frame and margins take around it.
            [](Object* s, const NetValue& v) {
                const auto& f =
                    self_as<RecordObject>(object_of(v).get(), L"System.ValueType").fields;
                ControlObject& c = control(s);
                QWidget* w = c.widget();
                // The frame is the outer size minus the contents size. For a widget of 100x80 with
                // contents of 96x76, ClientSize = 200x100 resizes it to 204x104.
                const QSize frame = w->size() - w->contentsRect().size();
                w->resize(std::max(0, int_of(f[0])) + frame.width(),
                          std::max(0, int_of(f[1])) + frame.height());
                relayout_parent(c);
            });
    pair_property(b, L"Location", L"System.Drawing.Point", false);
    pair_property(b, L"Size", L"System.Drawing.Size", true);
    // Between SuspendLayout and ResumeLayout, layout waits whatever is read; resuming lays the
    // children out once, PerformLayout at any time.
    plain_method(b, L"SuspendLayout", [](ControlObject& c) { c.suspend_layout(); });
    // ResumeLayout() always performs, like ResumeLayout(true).
    plain_method(b, L"ResumeLayout", [](ControlObject& c) { c.resume_layout(true); });
    // Lays out now, whatever suspend count the control holds.
    plain_method(b, L"PerformLayout", [](ControlObject& c) { c.layout_children(); });
    // Refresh, Invalidate and Update all only schedule a repaint through update(); none of them
    // paints synchronously.
    plain_method(b, L"Refresh", [](ControlObject& c) { c.widget()->update(); });
    plain_method(b, L"Invalidate", [](ControlObject& c) { c.widget()->update(); });
    plain_method(b, L"Update", [](ControlObject& c) { c.widget()->update(); });
    // The overload with a flag lays out only when it is true and the last suspension ends;
    // otherwise waiting layout stays queued.
    b.method(L"ResumeLayout", {L"System.Boolean"}, L"System.Void",
             [](Object* s, const std::vector<NetValue>& a) {
                 control(s).resume_layout(bool_of(a[0]));
                 return none();
             });
    // 0 to 3 pick x, y, width and height in geometry_property.
    geometry_property(b, L"Left", 0);
    geometry_property(b, L"Top", 1);
    geometry_property(b, L"Width", 2);
    geometry_property(b, L"Height", 3);
    // Declared so that scripts can attach handlers; the input filters and the controls raise them.
    for (const wchar_t* e :
         {L"Click", L"Enter", L"Leave", L"GotFocus", L"LostFocus", L"Validated"}) {
        b.event(e, L"System.EventArgs");
    }
    // Validating carries CancelEventArgs, so its handlers can cancel.
    b.event(L"Validating", L"System.ComponentModel.CancelEventArgs");
    for (const wchar_t* e : {L"MouseClick", L"MouseDown", L"MouseUp", L"MouseMove"}) {
        b.event(e, L"System.Windows.Forms.MouseEventArgs");
    }
}

}  // namespace dotnet::forms
