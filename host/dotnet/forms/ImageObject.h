// System.Drawing's images: a Bitmap's pixels are a QImage of non-premultiplied 32-bit ARGB, as a
// Bitmap made with a width and height holds them (Format32bppArgb, every pixel transparent
// black at first). Graphics paint into it with QPainter; scripts read it back with GetPixel.
#pragma once

#include <QImage>
#include <QString>

#include "host/dotnet/SystemTypes.h"

namespace dotnet::forms {

class ImageObject : public Object {
public:
    ImageObject(QImage pixels, QByteArray raw_format);
    // The pixels; raises .NET's ArgumentException once the image is disposed, as GDI+ does for
    // every member of a disposed image.
    QImage& pixels();
    // The format the image was read in ("png"), or "png" for one made in memory: what
    // Save(path) without a format writes.
    const QByteArray& raw_format() const { return format; }
    void dispose() override;

private:
    QImage image;
    QByteArray format;
    bool disposed = false;
};

// The image behind a script's Image or Bitmap; raises an invalid-cast exception otherwise.
ImageObject& image_of(Object* o);

// GDI+'s answer to most bad arguments, and to any use of a disposed image or graphics.
NetException parameter_not_valid();

}  // namespace dotnet::forms
