// System.Drawing.Image, Bitmap and Imaging.ImageFormat for scripts: images made in memory or
// read from a file, their pixels read and set one by one, and saved in a format of Qt's image
// library. Files are read and written as every script file is (the host's reader and its
// atomic writer), so their failures are the same .NET exceptions.
#include <limits>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include "host/dotnet/FileErrors.h"
#include "host/dotnet/forms/DrawingColors.h"
#include "host/dotnet/forms/FormsTypes.h"
#include "host/dotnet/forms/ImageObject.h"

namespace dotnet::forms {

namespace {

const wchar_t* kImage = L"System.Drawing.Image";
const wchar_t* kBitmap = L"System.Drawing.Bitmap";
const wchar_t* kFormat = L"System.Drawing.Imaging.ImageFormat";
const wchar_t* I = L"System.Int32";
const wchar_t* S = L"System.String";
const wchar_t* V = L"System.Void";
using Args = const std::vector<NetValue>&;

// An ImageFormat: its .NET name and the name Qt's image writer knows it by.
class ImageFormatObject : public Object {
public:
    ImageFormatObject(std::wstring net_name, QByteArray qt_name)
        : Object(type_named(kFormat)),
          name(std::move(net_name)),
          writer_format(std::move(qt_name)) {}
    std::wstring name;
    QByteArray writer_format;
    bool equals(const NetValue& other) const override {
        const auto* o = dynamic_cast<const ImageFormatObject*>(object_of(other).get());
        return o && o->writer_format == writer_format;
    }
    std::wstring to_string() const override { return name; }
};

// The formats scripts save in, with the extension-free names Qt's plug-ins use.
struct KnownFormat {
    const wchar_t* name;
    const char* qt_name;
};
constexpr KnownFormat kFormats[] = {
    {L"Png", "png"}, {L"Bmp", "bmp"},   {L"Jpeg", "jpeg"},
    {L"Gif", "gif"}, {L"Tiff", "tiff"}, {L"Icon", "ico"},
};

// The largest image made in memory: GDI+ keeps an image's byte count in 32 bits.
constexpr qint64 kMostImageBytes = std::numeric_limits<std::int32_t>::max();

ObjectRef new_bitmap(int width, int height) {
    if (width <= 0 || height <= 0 ||
        static_cast<qint64>(width) * static_cast<qint64>(height) * 4 > kMostImageBytes) {
        throw parameter_not_valid();
    }
    QImage pixels(width, height, QImage::Format_ARGB32);
    if (pixels.isNull()) {
        throw NetException{L"Out of memory."};
    }
    pixels.fill(Qt::transparent);
    return std::make_shared<ImageObject>(std::move(pixels), QByteArray("png"));
}

// The image in the file at `path`; a file that is no image Qt reads is .NET's
// OutOfMemoryException, as Image.FromFile reports it.
ObjectRef read_image(const NetValue& path) {
    const std::string bytes = read_file_bytes(path, false);
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QImage pixels = reader.read();
    if (pixels.isNull()) {
        throw NetException{L"Out of memory."};
    }
    return std::make_shared<ImageObject>(pixels.convertToFormat(QImage::Format_ARGB32), format);
}

// Image.Save: the image encoded whole, then written through the host's writer; a format Qt
// cannot write is GDI+'s generic error.
void save_image(Object* self, const std::wstring& path, const QByteArray& format) {
    const QImage& pixels = image_of(self).pixels();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // JPEG and GIF hold no alpha: like GDI+ they keep the colours of transparent pixels.
    const bool keeps_alpha = format == "png" || format == "tiff" || format == "ico";
    if (!writer.write(keeps_alpha ? pixels : pixels.convertToFormat(QImage::Format_RGB32))) {
        throw NetException{L"A generic error occurred in GDI+."};
    }
    write_file_bytes(path,
                     std::string(encoded.constData(), static_cast<std::size_t>(encoded.size())));
}

// A pixel position a script passes, checked as Bitmap.GetPixel checks it.
QPoint pixel_at(const QImage& pixels, const NetValue& x, const NetValue& y) {
    const int px = int_of(x);
    const int py = int_of(y);
    if (px < 0 || px >= pixels.width()) {
        throw NetException{L"Parameter must be positive and < Width.\r\nParameter name: x"};
    }
    if (py < 0 || py >= pixels.height()) {
        throw NetException{L"Parameter must be positive and < Height.\r\nParameter name: y"};
    }
    return {px, py};
}

void define_image_format_type() {
    TypeBuilder b = define_type(kFormat, TypeKind::Class);
    for (const KnownFormat& f : kFormats) {
        b.static_property(f.name, kFormat, [f](Object*) -> NetValue {
            return std::static_pointer_cast<Object>(
                std::make_shared<ImageFormatObject>(f.name, QByteArray(f.qt_name)));
        });
    }
}

void define_image_type() {
    define_type(kImage, TypeKind::Class)
        .static_method(L"FromFile", {S}, kImage,
                       [](Object*, Args a) -> NetValue { return read_image(a[0]); })
        .property(L"Width", I, [](Object* s) -> NetValue { return image_of(s).pixels().width(); })
        .property(L"Height", I, [](Object* s) -> NetValue { return image_of(s).pixels().height(); })
        .property(L"Size", L"System.Drawing.Size",
                  [](Object* s) -> NetValue {
                      const QImage& p = image_of(s).pixels();
                      return make_record(L"System.Drawing.Size", {p.width(), p.height()});
                  })
        .property(L"RawFormat", kFormat,
                  [](Object* s) -> NetValue {
                      const QByteArray& raw = image_of(s).raw_format();
                      for (const KnownFormat& f : kFormats) {
                          if (raw == f.qt_name) {
                              return std::static_pointer_cast<Object>(
                                  std::make_shared<ImageFormatObject>(f.name, raw));
                          }
                      }
                      return std::static_pointer_cast<Object>(
                          std::make_shared<ImageFormatObject>(L"MemoryBmp", "png"));
                  })
        .method(L"Save", {S}, V,
                [](Object* s, Args a) -> NetValue {
                    save_image(s, string_of(a[0]), image_of(s).raw_format());
                    return none();
                })
        .method(L"Save", {S, kFormat}, V,
                [](Object* s, Args a) -> NetValue {
                    const auto* f = dynamic_cast<const ImageFormatObject*>(object_of(a[1]).get());
                    if (!f) {
                        throw NetException{L"Value cannot be null.\r\nParameter name: format"};
                    }
                    save_image(s, string_of(a[0]), f->writer_format);
                    return none();
                })
        .method(L"Dispose", {}, V, [](Object* s, Args) -> NetValue {
            s->dispose();
            return none();
        });
}

void define_bitmap_type() {
    define_type(kBitmap, TypeKind::Class)
        .inherits(kImage)
        .constructor({I, I}, [](Args a) { return new_bitmap(int_of(a[0]), int_of(a[1])); })
        // new Bitmap(path): any file GDI+ cannot read, a missing one too, is a bad parameter.
        .constructor({S},
                     [](Args a) -> ObjectRef {
                         try {
                             return read_image(a[0]);
                         } catch (const NetException&) {
                             throw parameter_not_valid();
                         }
                     })
        // new Bitmap(image): a copy of its pixels.
        .constructor({kImage},
                     [](Args a) -> ObjectRef {
                         ImageObject& source = image_of(object_of(a[0]).get());
                         return std::make_shared<ImageObject>(source.pixels().copy(), "png");
                     })
        .method(L"GetPixel", {I, I}, L"System.Drawing.Color",
                [](Object* s, Args a) -> NetValue {
                    const QImage& p = image_of(s).pixels();
                    const QPoint at = pixel_at(p, a[0], a[1]);
                    const QRgb c = p.pixel(at);
                    return make_color(qAlpha(c), qRed(c), qGreen(c), qBlue(c));
                })
        .method(L"SetPixel", {I, I, L"System.Drawing.Color"}, V, [](Object* s, Args a) -> NetValue {
            QImage& p = image_of(s).pixels();
            const QPoint at = pixel_at(p, a[0], a[1]);
            p.setPixel(at, qt_color(a[2]).rgba());
            return none();
        });
}

}  // namespace

void define_image_types() {
    define_image_format_type();
    define_image_type();
    define_bitmap_type();
}

}  // namespace dotnet::forms
