#include "host/dotnet/forms/ImageObject.h"

namespace dotnet::forms {

ImageObject::ImageObject(QImage pixels, QByteArray raw_format)
    : Object(type_named(L"System.Drawing.Bitmap")),
      image(std::move(pixels)),
      format(std::move(raw_format)) {}

QImage& ImageObject::pixels() {
    if (disposed) {
        throw parameter_not_valid();
    }
    return image;
}

void ImageObject::dispose() {
    disposed = true;
    image = QImage();
    Object::dispose();
}

ImageObject& image_of(Object* o) {
    return self_as<ImageObject>(o, L"System.Drawing.Image");
}

NetException parameter_not_valid() {
    return NetException{L"Parameter is not valid."};
}

}  // namespace dotnet::forms
