// The picture of a preview's draft: made from one texel per block, the size of the full picture.
#include <gtest/gtest.h>

#include <QImage>
#include <stdexcept>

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
    const QImage picture = ToScreenImage(draft, 4, 10, 7);
    ASSERT_EQ(picture.size(), QSize(10, 7));
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 10; ++x) {
            ASSERT_EQ(picture.pixel(x, y), texels.pixel(x / 4, y / 4)) << x << ", " << y;
        }
    }
    EXPECT_NE(texels.pixel(0, 0), texels.pixel(2, 1)) << "the texels differ";

    EXPECT_THROW(ToScreenImage(draft, 4, 13, 7), std::invalid_argument) << "a column short";
    EXPECT_THROW(ToScreenImage(draft, 4, 8, 7), std::invalid_argument) << "a column too many";
    EXPECT_THROW(ToScreenImage(draft, 4, 10, 9), std::invalid_argument) << "a row short";
    EXPECT_THROW(ToScreenImage(draft, 0, 10, 7), std::invalid_argument);
}

}  // namespace
