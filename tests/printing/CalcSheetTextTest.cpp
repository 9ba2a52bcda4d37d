// The calculation sheet's frame and its texts: the layout quantities worked out by hand from the
// margins, and the result and dose-point lines as the chart shows them.

#include "core/Colors.h"
#include "core/Globals.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "printing/CalcSheet.h"

#include <QPageSize>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct LayoutCase
{
    const char *paper;
    QPageSize::PageSizeId id;
    double margin; // cm, the same on every side
    int innerLeft, innerTop, innerRight, innerBottom, innerWidth, centreX;
};

// Points at 72 dpi: Letter 612 x 792, A4 595 x 842. A margin of 0.5 cm is
// 0.5 x 0.3937 x 72 = 14.1732 points, of 1 cm 28.3464; each edge drops its fraction once.
const LayoutCase kLayoutCases[] = {
    // Letter: sheet 14 .. int(597.8268) = 597 across, 14 .. int(777.8268) = 777 down; inner 4
    // inside: 18, 18, 593, 773; width 575; centre 18 + int(287.5) = 305.
    {"Letter", QPageSize::Letter, 0.5, 18, 18, 593, 773, 575, 305},
    // A4: sheet right int(580.8268) = 580, bottom int(827.8268) = 827; inner 18, 18, 576, 823;
    // width 558; centre 18 + 279 = 297.
    {"A4", QPageSize::A4, 0.5, 18, 18, 576, 823, 558, 297},
    // Letter, 1 cm: sheet 28 .. int(583.6536) = 583, 28 .. int(763.6536) = 763; inner 32, 32,
    // 579, 759; width 547; centre int(32 + 273.5) = 305.
    {"Letter", QPageSize::Letter, 1.0, 32, 32, 579, 759, 547, 305},
    // No margins: the page inset by 4 on every side; A4 width 595 - 8 = 587, centre
    // int(4 + 293.5) = 297.
    {"A4", QPageSize::A4, 0.0, 4, 4, 591, 838, 587, 297},
};

TEST(CalcSheetLayout, InnerRectangleFromMarginsAtSeventyTwoDotsPerInch)
{
    for (const LayoutCase &c : kLayoutCases) {
        const QSize points = QPageSize(c.id).sizePoints();
        const SheetLayout l =
            ComputeSheetLayout(QRect(QPoint(0, 0), points), c.margin, c.margin, c.margin, c.margin);
        SCOPED_TRACE(std::string(c.paper) + " margin " + std::to_string(c.margin));
        EXPECT_EQ(l.innerLeft, c.innerLeft);
        EXPECT_EQ(l.innerTop, c.innerTop);
        EXPECT_EQ(l.innerRight, c.innerRight);
        EXPECT_EQ(l.innerBottom, c.innerBottom);
        EXPECT_EQ(l.innerWidth, c.innerWidth);
        EXPECT_EQ(l.centreX, c.centreX);
    }
}

TEST(CalcSheetLayout, PreviewBandOffsetsThePageTop)
{
    // The preview draws into (0, 52, 700, 396): the top margin is measured from 52.
    const SheetLayout l = ComputeSheetLayout(QRect(0, 52, 700, 396), 0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(l.innerTop, 52 + 14 + 4);
    // 52 + 396 - 14.1732 = 433.8268 -> 433, less 4.
    EXPECT_EQ(l.innerBottom, 429);
}

struct ResultCase
{
    double MU;
    double TPSMU;
    bool TPSEnable;
    double ratio;
    bool minutes;
    bool valid;
    const char *text;
};

const ResultCase kResultCases[] = {
    // MU rounded to a whole number ("###"): 300.75 -> 301.
    {300.75, 0.0, false, 0.0, false, true, "MU = 301"},
    {250.0, 245.0, true, 1.02, false, true, "MU = 250 (TPS = 245, MU/TPS = 1.020)"},
    // The comparison is printed only while it is switched on.
    {250.0, 245.0, false, 1.02, false, true, "MU = 250"},
    {250.0, 0.0, true, 0.0, false, true, "MU = 250"},
    // Cobalt-60: minutes with two decimals, not rounded to whole minutes.
    {2.5, 2.0, true, 1.25, true, true, "Min. = 2.50 (TPS = 2.00, Min/TPS = 1.250)"},
    {2.5, 0.0, false, 0.0, true, true, "Min. = 2.50"},
    // An invalid MU says so in words as well as in red.
    {300.75, 0.0, false, 0.0, false, false, "MU = 301 INVALID - see WARNINGS"},
    {0.0, 0.0, false, 0.0, false, false, "MU = 0 INVALID - see WARNINGS"},
};

TEST(CalcSheetText, ResultLine)
{
    for (const ResultCase &c : kResultCases) {
        FieldClass field;
        field.TPSMU = c.TPSMU;
        field.TPSEnable = c.TPSEnable;
        EXPECT_EQ(ResultLineText(field, c.MU, c.ratio, c.minutes, c.valid),
                  QString::fromUtf8(c.text));
    }
}

TEST(CalcSheetText, DosePointLine)
{
    InitGlobals();
    DosePointClass p;
    p.name = QStringLiteral("Point #1");
    p.x = -2.5;
    p.y = 3.0;
    p.SSD = 100.0;
    p.calcDepth = 10.0;
    p.physDepth = 9.96;
    p.TARd0 = 0.5;
    p.SARsum = 0.25;
    p.BSFsum = 1.035;
    p.PDD = 0.6650;
    p.FFactor = 1.0;
    p.Sc = 0.98;
    p.Sp = 0.9996;
    p.SSDFactor = 1.0;
    p.OAR = 1.0;
    p.BlockFactor = 1.0;
    p.wedgeFactor = 1.0;
    p.trayFactor = 0.97;
    p.miscFactor = 1.0;
    p.rateFactor = 1.0;
    p.userFactor = 1.0;
    p.dose = 199.96;
    struct Case
    {
        int index;
        bool inAir;
        bool beyondJaws;   // its pixel on the mask's outside colour
        bool underOutline; // under the outline of a block that is not counted
        const char *text;
    };
    // A field whose drawn block is kept but not counted ("Irreg.eq.field" off).
    FieldClass field;
    field.modality = FieldClass::kModalityPhoton;
    field.block = std::make_shared<BlockClass>();
    field.block->numPoints = 4;
    field.block->enable = false;
    // "-##.0": -2.5, 3.0; "###.0": 100.0; "-###.0": 10.0 and 9.96 -> 10.0;
    // "#.000" drops the leading zero: .500, .250, .665; .9996 -> 1.000; dose 199.96 ->
    // 200.0.
    const char *const body =
        " (Point #1): X=-2.5, Y=3.0, SSD=100.0, calc depth=10.0, phys depth=10.0, TAR0=.500, "
        "SAR=.250, BSFsum=1.035, PDD=.665, FF=1.000, Sc=.980, Sp=1.000, SSDF=1.000, OAR=1.000, "
        "block=1.000, wedge=1.000, tray=.970, misc=1.000, rate=1.000, user=1.000, dose=200.0";
    const Case cases[] = {
        {0, false, false, false, ""},
        {2, true, false, false, " (point in air)"},
        {1, false, true, false, " (outside the field)"},
        {3, false, false, true, " (under the block, not counted: \"Irreg.eq.field\" is off)"}};
    for (const Case &c : cases) {
        p.inAir = c.inAir;
        // Not counted, the block is no block to the rays: only the drawn outline covers the
        // point.
        p.underBlock = c.beyondJaws;
        p.underOutline = c.underOutline;
        p.startPixel = c.beyondJaws ? gPaleGreenC : gWhiteC;
        const QString expected = QStringLiteral("Point #") + QString::number(c.index + 1) +
                                 QString::fromUtf8(body) + QString::fromUtf8(c.text);
        EXPECT_EQ(DosePointLineText(c.index, field, p), expected);
    }
    // Counted, the same block says nothing of the kind: the point's block factor is its own.
    field.block->enable = true;
    p.underBlock = true;
    p.underOutline = true;
    p.startPixel = gBlockBlueC;
    EXPECT_EQ(DosePointLineText(0, field, p), QStringLiteral("Point #1") + QString::fromUtf8(body));
}

// A dose point whose own SSD or depth is meaningless prints its dose with the cause, so a
// dose of 0 from an SSD of 0 is never read as a real dose.
TEST(CalcSheetText, DosePointLineOfMeaninglessEntries)
{
    struct Case
    {
        double SSD, calcDepth, physDepth;
        const char *cause; // empty: the line carries no mark
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {100.0, 10.0, 10.0, ""},
        {100.0, 0.0, 0.0, ""}, // a point on the skin
        {0.0, 10.0, 10.0, "the point's SSD is 0 or negative"},
        {-5.0, 10.0, 10.0, "the point's SSD is 0 or negative"},
        {nan, 10.0, 10.0, "the point's SSD is 0 or negative"},
        {100.0, -1.0, 10.0, "the point's calculation depth is negative"},
        {100.0, 10.0, -0.5, "the point's physical depth is negative"},
        {100.0, 10.0, nan, "the point's physical depth is negative"},
    };
    for (const Case &c : cases) {
        DosePointClass p;
        p.SSD = c.SSD;
        p.calcDepth = c.calcDepth;
        p.physDepth = c.physDepth;
        EXPECT_EQ(DosePointInvalidCause(p), QString::fromUtf8(c.cause)) << c.SSD;
        const QString line = DosePointLineText(0, FieldClass(), p);
        if (QByteArray(c.cause).isEmpty())
            EXPECT_FALSE(line.contains(QLatin1String("INVALID"))) << line.toStdString();
        else
            EXPECT_TRUE(line.endsWith(QStringLiteral(" INVALID: ") + QString::fromUtf8(c.cause)))
                << line.toStdString();
    }
}

// A dose computed from values outside the beam data is marked with the calculation's own
// warnings; meaningless entries, the more basic cause, come first.
TEST(CalcSheetText, DosePointLineOutsideTheData)
{
    DosePointClass p;
    p.SSD = 100.0;
    p.calcDepth = p.physDepth = 35.0;
    const QString warning =
        QStringLiteral("The depth 35.0 cm lies outside the TAR table of \"6 MV\" (data cover 0.0 "
                       "to 30.0 cm); the nearest value in the data was used.");
    p.outOfData = QStringList{warning};
    EXPECT_EQ(DosePointInvalidCause(p), warning);
    EXPECT_TRUE(
        DosePointLineText(0, FieldClass(), p).endsWith(QStringLiteral(" INVALID: ") + warning));
    p.SSD = 0.0;
    EXPECT_EQ(DosePointInvalidCause(p), QStringLiteral("the point's SSD is 0 or negative"));
}

// A dose on a wedge factor estimated without data is marked with the estimate's sentence, after
// the look-ups outside the data when there are both; meaningless entries still come first.
TEST(CalcSheetText, DosePointLineOnAnEstimatedWedgeFactor)
{
    DosePointClass p;
    p.SSD = 70.0;
    p.calcDepth = p.physDepth = 10.0;
    const QString estimate = QStringLiteral(
        "The factor 0.730 of wedge \"W45\" of \"Co-60\" at 3.0 cm off axis toward its thin end "
        "was estimated without data (0.550 on the axis): the beam data give no off-axis table and "
        "no thin-end factor.");
    p.wedgeEstimate = estimate;
    EXPECT_EQ(DosePointInvalidCause(p), estimate);
    EXPECT_TRUE(
        DosePointLineText(0, FieldClass(), p).endsWith(QStringLiteral(" INVALID: ") + estimate));
    const QString outside =
        QStringLiteral("The off-axis distance 15.0 cm lies outside the X off-axis profiles of "
                       "\"Co-60\" (data cover 0.0 to 10.0 cm); the nearest value in the data was "
                       "used.");
    p.outOfData = QStringList{outside};
    EXPECT_EQ(DosePointInvalidCause(p), outside + QLatin1Char(' ') + estimate);
    p.physDepth = -1.0;
    EXPECT_EQ(DosePointInvalidCause(p), QStringLiteral("the point's physical depth is negative"));
}

} // namespace
