// System.Windows.Forms.Clipboard (text only) over the application's clipboard, and the mouse
// pointer: Cursor.Position over Qt's cursor, Cursor.Current with the Cursors scripts set while
// they work (the wait cursor shows over the host's windows until set back to Default).
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kCursor = L"System.Windows.Forms.Cursor";
const wchar_t* S = L"System.String";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

class CursorObject : public Object {
public:
    CursorObject(std::wstring cursor_name, Qt::CursorShape cursor_shape)
        : Object(type_named(kCursor)), name(std::move(cursor_name)), shape(cursor_shape) {}
    std::wstring name;
    Qt::CursorShape shape;
    bool equals(const NetValue& other) const override {
        const auto* o = dynamic_cast<const CursorObject*>(object_of(other).get());
        return o && o->shape == shape;
    }
    std::wstring to_string() const override { return L"[Cursor: " + name + L"]"; }
};

struct NamedCursor {
    const wchar_t* name;
    Qt::CursorShape shape;
};
constexpr NamedCursor kCursors[] = {
    {L"Default", Qt::ArrowCursor},     {L"Arrow", Qt::ArrowCursor},
    {L"WaitCursor", Qt::WaitCursor},   {L"AppStarting", Qt::BusyCursor},
    {L"Hand", Qt::PointingHandCursor}, {L"IBeam", Qt::IBeamCursor},
    {L"Cross", Qt::CrossCursor},       {L"SizeAll", Qt::SizeAllCursor},
    {L"SizeWE", Qt::SizeHorCursor},    {L"SizeNS", Qt::SizeVerCursor},
    {L"No", Qt::ForbiddenCursor},      {L"Help", Qt::WhatsThisCursor},
};

// Cursor.Current as the script last set it.
ObjectRef& current_cursor() {
    static ObjectRef current = std::make_shared<CursorObject>(L"Default", Qt::ArrowCursor);
    return current;
}

void set_current_cursor(const NetValue& v) {
    const auto* c = dynamic_cast<const CursorObject*>(object_of(v).get());
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (c != nullptr && c->shape != Qt::ArrowCursor) {
        QGuiApplication::setOverrideCursor(QCursor(c->shape));
    }
    current_cursor() =
        c != nullptr ? object_of(v) : std::make_shared<CursorObject>(L"Default", Qt::ArrowCursor);
}

void define_clipboard_type() {
    define_type(L"System.Windows.Forms.Clipboard", TypeKind::Class)
        .static_method(L"SetText", {S}, V,
                       [](Object*, Args a) -> NetValue {
                           const std::wstring& text = string_of(a[0]);
                           if (text.empty()) {
                               throw NetException{L"Value cannot be null.\r\nParameter name: text"};
                           }
                           QGuiApplication::clipboard()->setText(QString::fromStdWString(text));
                           return none();
                       })
        .static_method(L"GetText", {}, S,
                       [](Object*, Args) -> NetValue {
                           return QGuiApplication::clipboard()->text().toStdWString();
                       })
        .static_method(L"ContainsText", {}, L"System.Boolean",
                       [](Object*, Args) -> NetValue {
                           return !QGuiApplication::clipboard()->text().isEmpty();
                       })
        .static_method(L"Clear", {}, V, [](Object*, Args) -> NetValue {
            QGuiApplication::clipboard()->clear();
            return none();
        });
}

void define_cursor_types() {
    TypeBuilder cursors = define_type(L"System.Windows.Forms.Cursors", TypeKind::Class);
    for (const NamedCursor& c : kCursors) {
        cursors.static_property(c.name, kCursor, [c](Object*) -> NetValue {
            return std::static_pointer_cast<Object>(
                std::make_shared<CursorObject>(c.name, c.shape));
        });
    }
    define_type(kCursor, TypeKind::Class)
        .static_property(
            L"Position", L"System.Drawing.Point",
            [](Object*) -> NetValue {
                const QPoint p = QCursor::pos();
                return make_record(L"System.Drawing.Point", {p.x(), p.y()});
            },
            [](Object*, const NetValue& v) {
                const auto& p = self_as<RecordObject>(object_of(v).get(), L"System.Drawing.Point");
                QCursor::setPos(int_of(p.fields[0]), int_of(p.fields[1]));
            })
        .static_property(
            L"Current", kCursor, [](Object*) -> NetValue { return current_cursor(); },
            [](Object*, const NetValue& v) { set_current_cursor(v); });
}

}  // namespace

void define_clipboard_and_cursor_types() {
    define_clipboard_type();
    define_cursor_types();
}

}  // namespace dotnet::forms
