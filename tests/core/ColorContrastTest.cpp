// The contrast of text against its background, and colours darkened just enough to read.

#include "core/Colors.h"

#include <gtest/gtest.h>

namespace {

// Relative luminance: white 1, black 0; pure red 0.2126, pure green 0.7152.
TEST(ColorContrast, RatiosOfKnownPairs)
{
    struct Case
    {
        QColor a, b;
        double ratio;
    } const cases[] = {
        {Qt::black, Qt::white, 21.0},                  // (1 + 0.05) / 0.05
        {Qt::white, Qt::white, 1.0},                   // the same colour
        {QColor(255, 0, 0), Qt::white, 1.05 / 0.2626}, // 3.998: short of 4.5
        // 128/255 = 0.50196 -> ((0.50196 + 0.055) / 1.055)^2.4 = 0.2158; x 0.7152 = 0.1544.
        {QColor(0, 128, 0), Qt::white, 1.05 / 0.2044},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01) << "either order";
    }
}

TEST(ColorContrast, ReadableOnDarkensKeepingTheHue)
{
    const QColor paleGreen(128, 255, 128), red(255, 0, 0), black(0, 0, 0);
    for (const QColor &colour : {paleGreen, red, QColor(96, 150, 255), QColor(255, 64, 64)}) {
        const QColor ink = ReadableOn(colour, {Qt::white, QColor(240, 255, 240)});
        EXPECT_GE(ContrastRatio(ink, Qt::white), kReadableContrast) << colour.name().toStdString();
        EXPECT_GE(ContrastRatio(ink, QColor(240, 255, 240)), kReadableContrast);
        EXPECT_NEAR(ink.hslHueF(), colour.hslHueF(), 0.01) << colour.name().toStdString();
        // Darkened in steps of 1 % of its lightness: it ends just past the mark, not far
        // beyond it.
        EXPECT_LT(ContrastRatio(ink, Qt::white), kReadableContrast + 0.5);
    }
    // A colour that reads already is kept as it is.
    EXPECT_EQ(ReadableOn(black, {Qt::white}), black);
    EXPECT_EQ(ReadableOn(QColor(0, 128, 0), {Qt::white}), QColor(0, 128, 0));
}

} // namespace
