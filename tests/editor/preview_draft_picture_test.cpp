// The picture of a preview's draft: made from one texel per block, the size of the full picture,
// in images reused once the screen has let them go.
#include <gtest/gtest.h>

#include <QImage>
#include <stdexcept>

#include "host/app/qt/editor/ScreenImagePool.h"
#include "host/app/qt/pictures/QtImage.h"

namespace {

// Each texel fills its square of the picture, the squares of the right and bottom edges cut; a
// draft whose texels do not cover the picture is refused.
TEST(PreviewDraftPicture, EachTexelFillsItsSquareCutAtTheEdges) {
    FloatImage draft(3, 2);  // a 10 × 7 picture in squares of 4 pixels
    for (int row = 0; row < draft.height; ++row) {
        for (int column = 0; column < draft.width; ++column) {
            float* texel = draft.Texel(column, row);
            texel[0] = 0.3f * static_cast<float>(column);
            texel[1] = 0.5f * static_cast<float>(row);
            texel[2] = 0.1f;
            texel[3] = 1.0f;
        }
    }
    const QImage texels = ToScreenImage(draft);  // one pixel per texel: the colours
    QImage picture(10, 7, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ToScreenImage(draft, 4, picture);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(picture.pixel(x, y), texels.pixel(x / 4, y / 4)) << x << ", " << y;
        }
    }
    EXPECT_NE(texels.pixel(0, 0), texels.pixel(2, 1)) << "the texels differ";

    const struct {
        const char* what;
        int block, width, height;
        QImage::Format format;
    } refused[] = {
        {"a column short", 4, 13, 7, QImage::Format_RGB32},
        {"a column too many", 4, 8, 7, QImage::Format_RGB32},
        {"a row short", 4, 10, 9, QImage::Format_RGB32},
        {"no block", 0, 10, 7, QImage::Format_RGB32},
        {"another format", 4, 10, 7, QImage::Format_ARGB32},
    };
    for (const auto& r : refused) {
        QImage other(r.width, r.height, r.format);
        EXPECT_THROW(ToScreenImage(draft, r.block, other), std::invalid_argument) << r.what;
    }
}

// An image comes back for the next draft only once no one else holds it (a picture on show is
// never written over), and only for a picture of its size.
TEST(PreviewDraftPicture, ImagesAreReusedOnlyOnceLetGo) {
    ScreenImagePool pool;
    QImage first = pool.Take(QSize(8, 8));
    ASSERT_EQ(first.size(), QSize(8, 8));
    EXPECT_EQ(first.format(), QImage::Format_RGB32);
    const uchar* firstPixels = first.constBits();
    pool.Keep(first);

    const QImage second = pool.Take(QSize(8, 8));
    EXPECT_NE(second.constBits(), firstPixels) << "the first is still held here";
    pool.Keep(second);

    first = QImage();  // the screen lets it go
    QImage again = pool.Take(QSize(8, 8));
    EXPECT_EQ(again.constBits(), firstPixels) << "its memory serves again";
    EXPECT_TRUE(again.isDetached());
    pool.Keep(again);
    again = QImage();
    EXPECT_NE(pool.Take(QSize(16, 8)).constBits(), firstPixels) << "another size";

    // The pool keeps the newest few: the oldest, let go or not, is forgotten.
    for (std::size_t i = 0; i < ScreenImagePool::kKept; ++i) {
        pool.Keep(QImage(8, 8, QImage::Format_RGB32));
    }
    EXPECT_NE(pool.Take(QSize(8, 8)).constBits(), firstPixels);
}

}  // namespace
