#include "host/dotnet/forms/FormObject.h"

#include <QCloseEvent>
#include <QFont>

namespace dotnet::forms {

namespace {

QPointer<QWidget>& host_main_window() {
    static QPointer<QWidget> w;
    return w;
}

// The form's window: its close box asks the form, which may refuse.
class FormWindow : public QWidget {
public:
    FormObject* form = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override {
        if (form && !form->is_disposed()) {
            // The form may be released by its own handlers; keep it for the call.
            const ObjectRef keep = form->shared_from_this();
            if (!form->close()) {
                e->ignore();
                return;
            }
        }
        e->accept();
    }
};

FormObject& form(Object* o) {
    return self_as<FormObject>(o, L"System.Windows.Forms.Form");
}

NetValue none() {
    return std::monostate{};
}

}  // namespace

FormObject::FormObject(const Type& t) : ControlObject(t, new FormWindow) {
    static_cast<FormWindow*>(widget())->form = this;
    widget()->resize(300, 300);
    // A form's controls write in the Windows Forms default size, 8.25 points, so that their
    // captions fit the default control sizes.
    QFont font = widget()->font();
    font.setPointSizeF(8.25);
    widget()->setFont(font);
    watch_input();
}

FormObject::~FormObject() {
    if (auto* w = static_cast<FormWindow*>(widget())) {
        w->form = nullptr;
    }
}

std::wstring FormObject::text() const {
    return widget()->windowTitle().toStdWString();
}

void FormObject::set_text(const std::wstring& t) {
    widget()->setWindowTitle(QString::fromStdWString(t));
}

void FormObject::show(bool modeless_child_of_host) {
    if (is_disposed()) {
        throw NetException{L"Cannot access a disposed object.\nObject name: '" +
                           type().short_name() + L"'."};
    }
    QWidget* main = host_main_window().data();
    if (modeless_child_of_host && main && widget()->parentWidget() != main) {
        widget()->setParent(main, Qt::Window);
        // Beside the host's window, where it hides none of it.
        widget()->move(main->frameGeometry().topRight() + QPoint(8, 0));
    }
    visible = true;
    widget()->show();
    layout_children();
}

bool FormObject::close() {
    if (is_disposed()) {
        return true;
    }
    const ObjectRef args = make_cancel_event_args(false);
    raise_event(*this, L"Closing", args);
    if (bool_of(static_cast<RecordObject&>(*args).fields[0])) {
        return false;
    }
    visible = false;
    widget()->hide();
    raise_event(*this, L"Closed", make_event_args());
    dispose();
    return true;
}

void set_host_main_window(QWidget* w) {
    host_main_window() = w;
}

void define_form_types() {
    const wchar_t* F = L"System.Windows.Forms.Form";
    define_type(F, TypeKind::Class)
        .inherits(L"System.Windows.Forms.Control")
        .constructor(
            {},
            [](const std::vector<NetValue>&) -> ObjectRef {
                return std::make_shared<FormObject>(type_named(L"System.Windows.Forms.Form"));
            })
        .property(
            L"TopMost", L"System.Boolean",
            [](Object* s) -> NetValue {
                return form(s).widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            },
            [](Object* s, const NetValue& v) {
                form(s).widget()->setWindowFlag(Qt::WindowStaysOnTopHint, bool_of(v));
            })
        .method(L"Show", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).show(false);
                    return none();
                })
        .method(L"Close", {}, L"System.Void",
                [](Object* s, const std::vector<NetValue>&) {
                    form(s).close();
                    return none();
                })
        .event(L"Closing", L"System.ComponentModel.CancelEventArgs")
        .event(L"Closed", L"System.EventArgs");
    define_type(L"MaxCustomControls.MaxForm", TypeKind::Class)
        .inherits(F)
        .constructor(
            {},
            [](const std::vector<NetValue>&) -> ObjectRef {
                return std::make_shared<FormObject>(type_named(L"MaxCustomControls.MaxForm"));
            })
        .method(L"ShowModeless", {}, L"System.Void", [](Object* s, const std::vector<NetValue>&) {
            form(s).show(true);
            return none();
        });
}

}  // namespace dotnet::forms
