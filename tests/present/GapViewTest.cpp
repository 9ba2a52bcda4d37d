// What the gap calculator shows: the sentence naming the jaws that meet, and the cross-section
// picture of the two fields.

#include "present/GapView.h"
#include "core/Colors.h"
#include "core/Globals.h"
#include "dosimetry/GapCalculator.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GapCalculator, AdjoinSentence)
{
    GapValues gap;
    gap.InitValues();
    EXPECT_EQ(GapAdjoinSentence(gap),
              QStringLiteral("Adjoin an unknown jaw of an unknown field with an unknown jaw of an "
                             "unknown field."));
    gap.field1Index = 0;
    gap.jaw1Name = QStringLiteral("Y1");
    gap.field2Index = 3;
    gap.field2Name = QStringLiteral("Boost");
    gap.jaw2Name = QStringLiteral("Y2");
    EXPECT_EQ(
        GapAdjoinSentence(gap),
        QStringLiteral("Adjoin the Y1 jaw of the #1 field with the Y2 jaw of the Boost field."));
    // A chosen field that is no photon field: no names, so "an unknown" jaw of "the #" field.
    gap.jaw2Name.clear();
    gap.field2Name.clear();
    EXPECT_TRUE(
        GapAdjoinSentence(gap).endsWith(QStringLiteral("with an unknown jaw of the #4 field.")));
}

// Colour of one pixel as 0xRRGGBB.
uint32_t Rgb(const QImage &picture, int x, int y)
{
    return picture.pixel(x, y) & 0xffffffu;
}

TEST(GapPicture, StartingStateGapSegmentAndTicks)
{
    InitGlobals();
    GapValues gap;
    gap.InitValues();
    gap.Calc();
    QImage picture(620, 230, QImage::Format_ARGB32);
    DrawGapPicture(&picture, gap);
    // k = 620 / 22 px per cm; S1 = S2 = 0.25 → 7.05 px: the gap runs from 303 to 317 on the
    // skin line y = 115, the skin line beyond it is black.
    const uint32_t red = gBrightRedC.rgb() & 0xffffffu;
    for (int x = 303; x <= 317; ++x)
        EXPECT_EQ(Rgb(picture, x, 115), red) << x;
    EXPECT_EQ(Rgb(picture, 302, 115), gBlackC.rgb() & 0xffffffu);
    EXPECT_EQ(Rgb(picture, 318, 115), gBlackC.rgb() & 0xffffffu);
    // Depth ticks on the centre line: at 1 cm y = 115 + round(28.18) = 143, a tick from x 306
    // to 314 (the beam edges cross that row near 304 and 316).
    EXPECT_EQ(Rgb(picture, 306, 143), gGraphLineC.rgb() & 0xffffffu);
    EXPECT_EQ(Rgb(picture, 314, 143), gGraphLineC.rgb() & 0xffffffu);
    // Skin ticks 1 cm out on the right: x = 310 + 28 = 338, 4 px up from the skin line.
    EXPECT_EQ(Rgb(picture, 338, 112), gBlackC.rgb() & 0xffffffu);
    // A corner far from every line stays white.
    EXPECT_EQ(Rgb(picture, 2, 228), gWhiteC.rgb() & 0xffffffu);
}

// A junction above the skin (d < 0) is said in red at the top of the picture, which the window
// and the printed page both show; at or below the skin the top stays free of red.
TEST(GapPicture, AJunctionAboveTheSkinIsSaidAtTheTop)
{
    InitGlobals();
    for (const double d : {-0.5, 0.0, 1.5}) {
        SCOPED_TRACE(d);
        GapValues gap;
        gap.InitValues();
        gap.d = d;
        gap.Calc();
        QImage picture(620, 230, QImage::Format_ARGB32);
        DrawGapPicture(&picture, gap);
        int red = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 150; ++x) // left of field 1's red axis (x 163 to 170)
                red += Rgb(picture, x, y) == (gRedC.rgb() & 0xffffffu) ? 1 : 0;
        EXPECT_EQ(red > 0, d < 0.0) << red;
    }
}

TEST(GapPicture, ThinGeometryDrawsWhatIsDefined)
{
    InitGlobals();
    struct Thin
    {
        const char *what;
        double SSD1, SSD2, L1, D1, L2, D2, zoom;
    };
    const Thin cases[] = {
        {"jaws that cancel the scale", 100, 100, -5, 2, -1, 2, 1},
        {"negative scale", 100, 100, -10, -10, 2, 2, 1},
        {"SSD 0 on one side", 0, 100, 5, 5, 5, 5, 1},
        {"huge distances", 100, 100, 1e12, 1e12, 1e12, 1e12, 2},
        {"not a number", NAN, 100, 5, 5, 5, 5, 1},
    };
    for (const Thin &c : cases) {
        SCOPED_TRACE(c.what);
        GapValues gap;
        gap.InitValues();
        gap.SSD1 = c.SSD1;
        gap.SSD2 = c.SSD2;
        gap.field1ProximalJaw = c.L1;
        gap.field1DistalJaw = c.D1;
        gap.field2ProximalJaw = c.L2;
        gap.field2DistalJaw = c.D2;
        gap.zoomFactor = c.zoom;
        gap.Calc();
        QImage picture(620, 230, QImage::Format_ARGB32);
        DrawGapPicture(&picture, gap);
        // The skin line and the centre line are always there.
        EXPECT_EQ(Rgb(picture, 0, 115), gBlackC.rgb() & 0xffffffu);
        EXPECT_EQ(Rgb(picture, 310, 0), gGraphLineC.rgb() & 0xffffffu);
    }
    DrawGapPicture(nullptr, GapValues());
}

} // namespace
