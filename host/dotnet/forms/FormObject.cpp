#include "host/dotnet/forms/FormObject.h"

#include <QFont>
#include <QGuiApplication>

#include "host/dotnet/ObjectGraph.h"
#include "host/dotnet/forms/ControlInput.h"
#include "host/dotnet/forms/FormWidget.h"
#include "host/dotnet/forms/HostWindowPlaces.h"

namespace dotnet::forms {

namespace {

QPointer<QWidget>& host_main_window() {
    static QPointer<QWidget> w;
    return w;
}

}  // namespace

FormObject::FormObject(const Type& t) : ControlObject(t, new FormWidget) {
    static_cast<FormWidget*>(widget())->form = this;
    widget()->resize(300, 300);
    // A form's controls write in the Windows Forms default font, 8.25-point Microsoft Sans Serif
    // (the host's theme serves it with a metric-compatible face), so that their captions fit the
    // default control sizes.
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(8.25);
    widget()->setFont(font);
    watch_control_input(*this);
}

FormObject::~FormObject() {
    if (auto* w = static_cast<FormWidget*>(widget())) {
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
    if (modeless_child_of_host && main) {
        if (widget()->parentWidget() != main) {
            // A tool window owned by the host's main window: the window system keeps it above
            // its owner, so a click on the host does not bury it.
            widget()->setParent(main, Qt::Tool);
        }
        if (!widget()->isVisible()) {
            place_host_form(*widget(), *main);
        }
        host_child = true;
    }
    visible = true;
    stack_children();
    widget()->show();
    layout_children();
    // An open form is the user's until it is closed or disposed, whatever the scripts still
    // hold of it (.NET's list of open forms keeps it).
    keep_alive(shared_from_this());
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
    if (host_child && widget()->isVisible()) {
        remember_host_form_place(*widget());
    }
    visible = false;
    widget()->hide();
    raise_event(*this, L"Closed", make_event_args());
    if (modal_loop) {
        modal_loop->quit();
    }
    dispose();
    return true;
}

std::int64_t FormObject::show_dialog() {
    constexpr std::int64_t kCancel = 2;
    // Chosen for headless runs (`kaleidra script`, tests): on the offscreen platform nobody
    // can answer a modal form, so it returns at once as if the user had cancelled it, and
    // shows nothing.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return kCancel;
    }
    if (modal_loop) {
        throw NetException{
            L"Form that is already visible cannot be displayed as a modal dialog box."};
    }
    dialog_result = 0;
    widget()->setWindowModality(Qt::ApplicationModal);
    show(false);
    const ObjectRef keep = shared_from_this();
    QEventLoop loop;
    modal_loop = &loop;
    loop.exec();
    modal_loop = nullptr;
    return dialog_result == 0 ? kCancel : dialog_result;
}

void FormObject::set_dialog_result(std::int64_t result) {
    dialog_result = result;
    if (result != 0 && modal_loop) {
        close();
    }
}

void FormObject::dispose() {
    // First: disposing may release the last reference to this object.
    if (auto* w = static_cast<FormWidget*>(widget())) {
        w->release_window_later();
    }
    ControlObject::dispose();
}

void set_host_main_window(QWidget* w) {
    if (host_main_window().data() != w) {
        forget_host_form_places();  // another main window: another session
    }
    host_main_window() = w;
}

}  // namespace dotnet::forms
