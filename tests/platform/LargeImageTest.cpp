#include "platform/LargeImage.h"

#include <QPainter>
#include <gtest/gtest.h>

// A large image must behave as any QImage of its size and format: every pixel writable,
// lines padded as Qt pads them, copies independent once changed, and the pixels alive for as
// long as any copy holds them.

namespace {

struct LargeImageCase
{
    int width;
    int height;
    QImage::Format format;
};

class LargeImages : public ::testing::TestWithParam<LargeImageCase>
{
};

// The same drawing on a large image and on a plain one gives the same pixels.
void Draw(QImage &image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(image.width() / 2, image.height() / 2, image.width(), image.height()),
                     Qt::blue);
}

TEST_P(LargeImages, BehaveAsAPlainImage)
{
    const LargeImageCase &c = GetParam();
    QImage plain(c.width, c.height, c.format);
    QImage image = MakeLargeImage(c.width, c.height, c.format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), plain.size());
    EXPECT_EQ(image.format(), c.format);
    EXPECT_EQ(image.bytesPerLine(), plain.bytesPerLine());

    Draw(plain);
    Draw(image);
    EXPECT_EQ(image, plain);
    // The last pixel of the last line is written: the drawing reached the end of the pixels.
    EXPECT_NE(image.pixel(c.width - 1, c.height - 1), image.pixel(0, 0));

    QImage copy = image;
    copy.fill(Qt::black); // the copy is changed, the original is not
    EXPECT_EQ(image, plain);
    EXPECT_NE(copy, plain);

    QImage kept = image;
    image = QImage(); // the first holder lets go; the pixels live on in the other
    EXPECT_EQ(kept, plain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeImages,
                         ::testing::Values(
                             // A field's raster, above one large page.
                             LargeImageCase{800, 800, QImage::Format_RGB32},
                             // Lines that need padding, over one large page.
                             LargeImageCase{1601, 1500, QImage::Format_Grayscale8},
                             // Smaller than a large page.
                             LargeImageCase{40, 30, QImage::Format_RGB32},
                             LargeImageCase{2, 2, QImage::Format_ARGB32}));

TEST(LargeImage, NoSizeGivesANullImage)
{
    EXPECT_TRUE(MakeLargeImage(0, 800, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(MakeLargeImage(800, -1, QImage::Format_RGB32).isNull());
}

} // namespace
