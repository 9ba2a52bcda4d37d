// The beam-data printouts: the fit of a table to the page as a table of cases, the shaded grid
// probed at chosen points, a table too large for the page saying so, and the printouts of the
// sample beam from the running main window's File menu read back from a PDF.

#include "printing/BeamDataPrintouts.h"
#include "PrintingTestSupport.h"
#include "core/BeamClass.h"
#include "core/Globals.h"
#include "core/OARClass.h"
#include "core/PatientState.h"
#include "core/ProfileClass.h"
#include "platform/NumberFormat.h"
#include "printing/CalcSheet.h"
#include "ui/commands/CommandRouter.h"

#include <QImage>
#include <QPainter>

using namespace gestures;

namespace {

TEST(BeamDataPrintouts, TableTextShrinksUntilItFitsButNotBelowFivePoints)
{
    // A cell 5 points wide per point of text size: 50 points at 10 points.
    const auto cell = [](int size) { return 5.0 * size; };
    struct Case
    {
        double W;
        int numColumns;
        int size;
        double tableWidth;
    };
    const Case cases[] = {
        {600, 9, 10, 500}, // 10 cells x 50 fit
        {400, 9, 8, 400},  // 10 x 45 = 450 does not, 10 x 40 does
        {250, 9, 5, 250},  // exactly at 5 points
        {200, 9, 5, 200},  // not even at 5 points: printed at 5, cut at the page's width
        {40, 0, 8, 40},    // the depth column alone
        {0, 3, 5, 0},      // no printable width at all
    };
    for (const Case &k : cases) {
        double TW = -1.0;
        EXPECT_EQ(FitTableTextSize(k.W, k.numColumns, cell, TW), k.size)
            << "W " << k.W << " columns " << k.numColumns;
        EXPECT_DOUBLE_EQ(TW, k.tableWidth) << "W " << k.W << " columns " << k.numColumns;
    }
}

class BeamTablePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        beam.site = QStringLiteral("Clinic");
        beam.machine = QStringLiteral("Unit");
        beam.name = QStringLiteral("6 MV");
    }
    // A table of `columns` field sizes and `rows` depths, every cell 12.5.
    void Fill(int columns, int rows)
    {
        beam.numColumns = columns;
        beam.numRows = rows;
        beam.PDD.assign(size_t(rows + 1), std::vector<double>(size_t(columns + 1), 12.5));
    }
    QImage Render(TablePageGeometry &geometry)
    {
        QImage page(612, 792, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter g(&page);
        DrawBeamTablePage(g, QRect(0, 0, 612, 792), beam, BeamTable::PDD, &geometry);
        return page;
    }
    BeamClass beam;
};

// Cells are left-aligned and "12.50" is five of the eight characters the cell is sized on, so
// the last two points of every cell are background only.
TEST_F(BeamTablePage, BandsAndAlternateRowsSitUnderTheirCells)
{
    Fill(3, 4);
    TablePageGeometry geo;
    const QImage page = Render(geo);
    ASSERT_EQ(geo.textSize, 10);
    EXPECT_FALSE(geo.truncated);
    EXPECT_EQ(geo.columnsShown, 3);
    EXPECT_EQ(geo.rowsShown, 4);
    const double CW = geo.cellWidth;
    const int Y0 = geo.headingsBaseline, R = geo.rowHeight;
    // The right end of cell j in the row whose baseline is y: two points left of the next cell.
    auto at = [&](int j, int y) { return page.pixelColor(int((j + 1) * CW) - 2, y - 2); };
    const QColor green(224, 255, 224), blue(224, 224, 255), yellow(255, 255, 224);
    EXPECT_EQ(at(3, Y0), green) << "headings row over the field sizes";
    EXPECT_EQ(at(1, Y0 + R), green) << "row 0, the field sizes";
    EXPECT_EQ(at(0, Y0 + R), blue) << "the depth column";
    EXPECT_EQ(at(0, Y0 + 5 * R), blue) << "the depth column's last row";
    EXPECT_EQ(at(1, Y0 + 2 * R), yellow) << "row 1";
    EXPECT_EQ(at(2, Y0 + 3 * R), QColor(Qt::white)) << "row 2";
    EXPECT_EQ(at(3, Y0 + 4 * R), yellow) << "row 3";
    EXPECT_EQ(at(5, Y0 + 2 * R), QColor(Qt::white)) << "right of the table";
    EXPECT_EQ(at(0, Y0 + 6 * R), QColor(Qt::white)) << "below the last row";
}

TEST_F(BeamTablePage, TooLargeATableIsCutAndSaysSo)
{
    struct Case
    {
        int columns, rows;
        bool columnsCut, rowsCut;
    };
    // 41 cells of "000.00  " at 5 points (about 20 points each) pass 612 points; 200 rows of
    // 5-point text pass the page's 792 points.
    const Case cases[] = {{40, 4, true, false}, {3, 200, false, true}, {40, 200, true, true}};
    for (const Case &k : cases) {
        Fill(k.columns, k.rows);
        TablePageGeometry geo;
        Render(geo);
        EXPECT_TRUE(geo.truncated) << k.columns << " x " << k.rows;
        EXPECT_EQ(geo.columnsShown < k.columns, k.columnsCut) << k.columns << " x " << k.rows;
        EXPECT_EQ(geo.rowsShown < k.rows, k.rowsCut) << k.columns << " x " << k.rows;
        EXPECT_EQ(geo.textSize, k.columnsCut ? 5 : 10);
    }
}

TEST_F(BeamTablePage, ATableSmallerThanItsCountsPrintsBlanksNotGarbage)
{
    Fill(3, 4);
    beam.numColumns = 6; // the counts say more than the table holds
    beam.numRows = 9;
    TablePageGeometry geo;
    const QImage page = Render(geo);
    EXPECT_EQ(geo.columnsShown, 6);
    EXPECT_EQ(geo.rowsShown, 9);
    // Dark pixels of the cell (row, column): its text, if any.
    auto inked = [&](int row, int column) {
        const int baseline = geo.headingsBaseline + (row + 1) * geo.rowHeight;
        int dark = 0;
        for (int y = baseline - geo.rowHeight + 2; y <= baseline + 1; ++y)
            for (int x = int(column * geo.cellWidth); x < int((column + 1) * geo.cellWidth); ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(inked(2, 2), 0) << "a cell the table holds";
    EXPECT_EQ(inked(2, 5), 0) << "a column the table lacks";
    EXPECT_EQ(inked(6, 1), 0) << "a row the table lacks";
}

// The profile graph on a 612 x 792 page: origin x0 = 64, y0 = 792 - 64 = 728; 26 cm reach the
// right edge less 4: sx = (612 - 4 - 64) / 26 = 20.923 points per cm; the ratio 1.0 stands
// 0.7 x (728 - 7 TH) above the axis, TH the 12-point line height.
TEST(OARPage, CurvesSitOnTheAxesScales)
{
    InitGlobals();
    BeamClass beam;
    OARClass oar;
    auto flat = std::make_shared<ProfileClass>();
    flat->depth = 10.0;
    flat->rgb = QColor(255, 0, 0);
    flat->data = {{0.0, 1.0}, {10.0, 1.0}};
    auto empty = std::make_shared<ProfileClass>(); // a label, no curve
    empty->depth = 5.0;
    empty->rgb = QColor(0, 0, 255);
    oar.profile = {flat, empty};
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter g(&page);
    DrawOARPage(g, QRect(0, 0, 612, 792), beam, oar);
    g.end();
    const int TH = QFontMetrics(SheetFont(12)).height();
    const double sx = (612.0 - 4.0 - 64.0) / 26.0;
    const double sy = 0.7 * (728 - 7 * TH);
    const int atRatio1 = int(728 - sy);
    EXPECT_EQ(page.pixelColor(int(64 + 5 * sx), atRatio1), QColor(255, 0, 0)) << "5 cm, 1.0";
    EXPECT_EQ(page.pixelColor(int(64 + 12 * sx), atRatio1), QColor(Qt::white)) << "past 10 cm";
    EXPECT_EQ(page.pixelColor(int(64 + 7 * sx), 728), QColor(Qt::black)) << "the x axis";
    EXPECT_EQ(page.pixelColor(64, int(728 - 0.55 * sy)), QColor(Qt::black)) << "the y axis";
    // The second profile's label stands on line 8 in its colour (its baseline at 8 TH).
    int blueLabel = 0;
    for (int y = 7 * TH; y < 8 * TH + 2; ++y)
        for (int x = 64; x < 200; ++x)
            blueLabel += page.pixelColor(x, y).blue() > 200 && page.pixelColor(x, y).red() < 100;
    EXPECT_GT(blueLabel, 0) << "the empty profile's label on line 8";
}

// The sample linac's 6 MV beam (Sample Clinic, Sample Linac) from the File menu.
TEST_F(PrintingAtWork, BeamDataMenuItemsPrintTheCurrentBeam)
{
    SetUpOpenField(QStringLiteral("10"));
    const std::shared_ptr<BeamClass> beam = gSetup->pBeam;
    ASSERT_TRUE(beam);
    CommandRouter &router = CommandRouter::Instance();
    struct Case
    {
        const char *item;
        QString title;
        QString cell; // a cell of the table as printed
    };
    const Case cases[] = {
        {"FilePrintPDDTable", QStringLiteral("PDD Table"),
         FormatNumber(beam->PDD[2][3], QStringLiteral("###.00"))},
        {"FilePrintTMRTable", QStringLiteral("TMR Table"),
         FormatNumber(beam->TMR[2][3], QStringLiteral("###.00"))},
        {"FilePrintTARTable", QStringLiteral("TAR Table"),
         FormatNumber(beam->TAR[2][3], QStringLiteral("###.00"))},
        {"FilePrintSARTable", QStringLiteral("SAR Table"),
         FormatNumber(beam->SAR[2][3], QStringLiteral("#.0000"))},
        {"FilePrintXOAR", QStringLiteral("OAR"),
         QStringLiteral("Depth = ") +
             FormatNumber(beam->XOAR->profile[0]->depth, QStringLiteral("##.0"))},
        {"FilePrintYOAR", QStringLiteral("OAR"),
         QStringLiteral("Depth = ") +
             FormatNumber(beam->YOAR->profile[0]->depth, QStringLiteral("##.0"))},
    };
    for (const Case &k : cases) {
        const QString item = QLatin1String(k.item);
        EXPECT_TRUE(router.HasHandler(window.get(), item)) << k.item << " is enabled";
        QFile::remove(pdf);
        router.Dispatch(item, window.get());
        ASSERT_EQ(PdfPages(pdf), 1) << k.item;
        const QString text = PdfText(pdf);
        for (const QString &part : {QStringLiteral("Sample Clinic"), QStringLiteral("Sample Linac"),
                                    beam->name, k.title, k.cell})
            EXPECT_TRUE(text.contains(part))
                << k.item << ": " << part.toStdString() << " in " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("truncated"))) << k.item;
    }
}

TEST_F(PrintingAtWork, BeamDataMenuItemsWithoutBeamPrintNothing)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("none"));
    ASSERT_FALSE(gSetup->pBeam);
    for (const char *item : {"FilePrintPDDTable", "FilePrintSARTable", "FilePrintXOAR"})
        CommandRouter::Instance().Dispatch(QLatin1String(item), window.get());
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
