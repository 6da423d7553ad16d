// System.Drawing.Graphics over an image, with the pens and brushes it paints with: Pen,
// SolidBrush, and the ready-made Pens.* and Brushes.* of every named colour. Painting follows
// GDI+'s defaults: shapes without anti-aliasing, colours blended over what is there (Clear
// replaces), a rectangle filled over exactly its width and height and outlined around it.
#include <QPainter>

#include "host/dotnet/forms/DrawingColors.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/ImageObject.h"

namespace dotnet::forms {

namespace {

const wchar_t* kGraphics = L"System.Drawing.Graphics";
const wchar_t* kPen = L"System.Drawing.Pen";
const wchar_t* kBrush = L"System.Drawing.Brush";
const wchar_t* kSolidBrush = L"System.Drawing.SolidBrush";
const wchar_t* kColor = L"System.Drawing.Color";
const wchar_t* kRectangle = L"System.Drawing.Rectangle";
const wchar_t* I = L"System.Int32";
const wchar_t* F = L"System.Single";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

// A pen or a brush: a colour, and for a pen its width in pixels.
class PaintObject : public Object {
public:
    PaintObject(const wchar_t* type_name, NetValue paint_color, float pen_width)
        : Object(type_named(type_name)), color(std::move(paint_color)), width(pen_width) {}
    NetValue color;
    float width;
    void dispose() override {
        disposed = true;
        Object::dispose();
    }
    const PaintObject& usable() const {
        if (disposed) {
            throw parameter_not_valid();
        }
        return *this;
    }

private:
    bool disposed = false;
};

PaintObject& paint(Object* o, const wchar_t* wanted) {
    return self_as<PaintObject>(o, wanted);
}

QPen qt_pen(const NetValue& v) {
    if (is_null(v)) {
        throw NetException{L"Value cannot be null.\r\nParameter name: pen"};
    }
    const PaintObject& p = paint(object_of(v).get(), kPen).usable();
    QPen pen(qt_color(p.color));
    // A pen of width 1 or less draws one pixel wide, whatever the transform.
    pen.setWidthF(p.width <= 1.0f ? 0.0 : static_cast<double>(p.width));
    return pen;
}

QColor brush_color(const NetValue& v) {
    if (is_null(v)) {
        throw NetException{L"Value cannot be null.\r\nParameter name: brush"};
    }
    return qt_color(paint(object_of(v).get(), kBrush).usable().color);
}

// A Graphics paints into the image it was made from; the image stays while the Graphics does.
class GraphicsObject : public Object {
public:
    explicit GraphicsObject(ObjectRef target)
        : Object(type_named(kGraphics)), image(std::move(target)) {}
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        visit(image);
    }
    void dispose() override {
        disposed = true;
        Object::dispose();
    }
    // Runs `draw` with a painter on the image, set as GDI+ starts a Graphics.
    template <typename Draw>
    void paint_with(Draw draw) {
        if (disposed) {
            throw parameter_not_valid();
        }
        QPainter painter(&image_of(image.get()).pixels());
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter);
    }

private:
    ObjectRef image;
    bool disposed = false;
};

GraphicsObject& graphics(Object* o) {
    return self_as<GraphicsObject>(o, kGraphics);
}

QRect rect_of(Args a, std::size_t first) {
    return {int_of(a[first]), int_of(a[first + 1]), int_of(a[first + 2]), int_of(a[first + 3])};
}

QRect rect_of(const NetValue& rectangle) {
    const auto& r = self_as<RecordObject>(object_of(rectangle).get(), kRectangle);
    return {int_of(r.fields[0]), int_of(r.fields[1]), int_of(r.fields[2]), int_of(r.fields[3])};
}

// The Qt font of a System.Drawing.Font, read through its members: its size is in points.
QFont qt_font(const NetValue& font) {
    if (is_null(font)) {
        throw NetException{L"Value cannot be null.\r\nParameter name: font"};
    }
    Object* f = object_of(font).get();
    const Type& t = f->type();
    auto member = [&](const wchar_t* name) { return t.find_property(name, false)->get(f); };
    QFont q(QString::fromStdWString(string_of(member(L"Name"))));
    q.setPointSizeF(number_of(member(L"Size")));
    q.setBold(bool_of(member(L"Bold")));
    q.setItalic(bool_of(member(L"Italic")));
    q.setUnderline(bool_of(member(L"Underline")));
    q.setStrikeOut(bool_of(member(L"Strikeout")));
    return q;
}

void fill(Object* s, const NetValue& brush, const QRect& r) {
    const QColor c = brush_color(brush);
    graphics(s).paint_with([&](QPainter& p) { p.fillRect(r, c); });
}

void outline(Object* s, const NetValue& pen, const QRect& r) {
    const QPen q = qt_pen(pen);
    graphics(s).paint_with([&](QPainter& p) {
        p.setPen(q);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    });
}

void draw_image(Object* s, const NetValue& image, const QRect& target) {
    const QImage& source = image_of(object_of(image).get()).pixels();
    graphics(s).paint_with([&](QPainter& p) { p.drawImage(target, source); });
}

void define_graphics_type() {
    const wchar_t* image = L"System.Drawing.Image";
    define_type(kGraphics, TypeKind::Class)
        .static_method(
            L"FromImage", {image}, kGraphics,
            [](Object*, Args a) -> NetValue {
                if (is_null(a[0])) {
                    throw NetException{L"Value cannot be null.\r\nParameter name: image"};
                }
                image_of(object_of(a[0]).get()).pixels();  // refused once disposed
                return std::static_pointer_cast<Object>(
                    std::make_shared<GraphicsObject>(object_of(a[0])));
            })
        .method(L"Clear", {kColor}, V,
                [](Object* s, Args a) -> NetValue {
                    const QColor c = qt_color(a[0]);
                    graphics(s).paint_with([&](QPainter& p) {
                        p.setCompositionMode(QPainter::CompositionMode_Source);
                        p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()), c);
                    });
                    return none();
                })
        .method(L"FillRectangle", {kBrush, I, I, I, I}, V,
                [](Object* s, Args a) -> NetValue {
                    fill(s, a[0], rect_of(a, 1));
                    return none();
                })
        .method(L"FillRectangle", {kBrush, kRectangle}, V,
                [](Object* s, Args a) -> NetValue {
                    fill(s, a[0], rect_of(a[1]));
                    return none();
                })
        .method(L"DrawRectangle", {kPen, I, I, I, I}, V,
                [](Object* s, Args a) -> NetValue {
                    outline(s, a[0], rect_of(a, 1));
                    return none();
                })
        .method(L"DrawRectangle", {kPen, kRectangle}, V,
                [](Object* s, Args a) -> NetValue {
                    outline(s, a[0], rect_of(a[1]));
                    return none();
                })
        .method(L"DrawLine", {kPen, I, I, I, I}, V,
                [](Object* s, Args a) -> NetValue {
                    const QPen q = qt_pen(a[0]);
                    graphics(s).paint_with([&](QPainter& p) {
                        p.setPen(q);
                        p.drawLine(int_of(a[1]), int_of(a[2]), int_of(a[3]), int_of(a[4]));
                    });
                    return none();
                })
        // Text is drawn with its top left at (x, y), smoothed as GDI+ draws it by default.
        .method(L"DrawString", {L"System.String", L"System.Drawing.Font", kBrush, F, F}, V,
                [](Object* s, Args a) -> NetValue {
                    const QString text = QString::fromStdWString(string_of(a[0]));
                    const QFont font = qt_font(a[1]);
                    const QColor c = brush_color(a[2]);
                    const QPointF at(number_of(a[3]), number_of(a[4]));
                    graphics(s).paint_with([&](QPainter& p) {
                        p.setRenderHint(QPainter::TextAntialiasing, true);
                        p.setFont(font);
                        p.setPen(c);
                        p.drawText(QRectF(at, QSizeF(1e6, 1e6)), Qt::AlignLeft | Qt::AlignTop,
                                   text);
                    });
                    return none();
                })
        .method(L"DrawImage", {image, I, I}, V,
                [](Object* s, Args a) -> NetValue {
                    // At the image's own size: both sides are at the screen's resolution.
                    const QSize size = image_of(object_of(a[0]).get()).pixels().size();
                    draw_image(s, a[0], QRect(QPoint(int_of(a[1]), int_of(a[2])), size));
                    return none();
                })
        .method(L"DrawImage", {image, I, I, I, I}, V,
                [](Object* s, Args a) -> NetValue {
                    draw_image(s, a[0], rect_of(a, 1));
                    return none();
                })
        .method(L"DrawImage", {image, kRectangle}, V,
                [](Object* s, Args a) -> NetValue {
                    draw_image(s, a[0], rect_of(a[1]));
                    return none();
                })
        .method(L"Dispose", {}, V, [](Object* s, Args) -> NetValue {
            s->dispose();
            return none();
        });
}

NetValue new_paint(const wchar_t* type_name, const NetValue& color, float width) {
    color_channels(object_of(color).get());  // refuses anything but a colour
    return std::static_pointer_cast<Object>(std::make_shared<PaintObject>(type_name, color, width));
}

void define_pen_and_brush_types() {
    define_type(kPen, TypeKind::Class)
        .constructor({kColor}, [](Args a) { return object_of(new_paint(kPen, a[0], 1.0f)); })
        .constructor(
            {kColor, F},
            [](Args a) {
                return object_of(new_paint(kPen, a[0], static_cast<float>(number_of(a[1]))));
            })
        .property(
            L"Color", kColor, [](Object* s) { return paint(s, kPen).color; },
            [](Object* s, const NetValue& v) {
                color_channels(object_of(v).get());
                paint(s, kPen).color = v;
            })
        .property(
            L"Width", F, [](Object* s) -> NetValue { return paint(s, kPen).width; },
            [](Object* s, const NetValue& v) {
                paint(s, kPen).width = static_cast<float>(number_of(v));
            })
        .method(L"Dispose", {}, V, [](Object* s, Args) -> NetValue {
            s->dispose();
            return none();
        });
    define_type(kBrush, TypeKind::Class).method(L"Dispose", {}, V, [](Object* s, Args) -> NetValue {
        s->dispose();
        return none();
    });
    define_type(kSolidBrush, TypeKind::Class)
        .inherits(kBrush)
        .constructor({kColor}, [](Args a) { return object_of(new_paint(kSolidBrush, a[0], 0.0f)); })
        .property(
            L"Color", kColor, [](Object* s) { return paint(s, kBrush).color; },
            [](Object* s, const NetValue& v) {
                color_channels(object_of(v).get());
                paint(s, kBrush).color = v;
            });
    // Pens.Red, Brushes.Red, ...: one of each for every colour Color names.
    TypeBuilder pens = define_type(L"System.Drawing.Pens", TypeKind::Class);
    TypeBuilder brushes = define_type(L"System.Drawing.Brushes", TypeKind::Class);
    type_named(kColor).each_property([&](const PropertyInfo& named) {
        if (!named.is_static || named.type.full_name() != kColor) {
            return;
        }
        const Getter color = named.get;
        pens.static_property(named.name, kPen,
                             [color](Object*) { return new_paint(kPen, color(nullptr), 1.0f); });
        brushes.static_property(named.name, kBrush, [color](Object*) {
            return new_paint(kSolidBrush, color(nullptr), 0.0f);
        });
    });
}

}  // namespace

void define_graphics_types() {
    define_pen_and_brush_types();
    define_graphics_type();
}

}  // namespace dotnet::forms
