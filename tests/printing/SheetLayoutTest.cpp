// The calculation sheet as the reader sees it: no two things drawn on a page overlap whatever the
// number of warnings and dose points, every dose point reaches the paper (on continuation pages
// when the first is full), every text reads against its background, the sheet names the program
// once, as "Tarsel", and its text has no stray blanks.

#include "PrintingTestSupport.h"
#include "beamdata/BeamDataLookups.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/DosePointClass.h"
#include "platform/AppVersion.h"
#include "platform/PrinterSetup.h"
#include "printing/CalcSheet.h"
#include "ui/commands/CommandRouter.h"
#include "ui/kit/PushButton.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>

#include <optional>

using namespace gestures;

namespace {

// Letter in points, as the printer set-up's page.
const QRect kLetter(0, 0, 612, 792);

// The colours of a text block of a page: its background, the colour most of its rectangle has,
// and its ink, the colour farthest from the background (the others are the blends smoothed
// edges leave). `frame`, a colour that is no text there, is passed over.
struct BlockColours
{
    QRgb background = 0;
    QRgb ink = 0;
};
BlockColours ColoursOf(const QImage &image, const QRect &rect,
                       std::optional<QRgb> frame = std::nullopt)
{
    QHash<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    BlockColours colours;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            colours.background = it.key();
        }
    const QColor background(colours.background);
    colours.ink = colours.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (frame && it.key() == *frame)
            continue;
        if (ContrastRatio(QColor(it.key()), background) >
            ContrastRatio(QColor(colours.ink), background))
            colours.ink = it.key();
    }
    return colours;
}

class SheetLayoutAtWork : public PrintingAtWork
{
protected:
    // The 6 MV field with the 30-degree wedge (heel X2), the tray, a drawn block and `points`
    // dose points, two of them flagged (one in air, one with a negative depth), and a patient
    // without names, so that the warnings list several causes.
    void SetUpBusyPhotonField(int points)
    {
        SetUpOpenField(QStringLiteral("10"));
        FieldClass &field = Field();
        field.wedgeName = QStringLiteral("W30");
        field.wedgeOrientation = FieldClass::kWedgeHeelX2;
        field.trayName = QStringLiteral("Block Tray");
        field.block = std::make_shared<BlockClass>();
        field.block->name = QStringLiteral("Cerrobend");
        field.block->thickness = 7.5;
        field.block->x = {-3.0, 3.0, 3.0, -3.0};
        field.block->y = {-3.0, -3.0, 3.0, 3.0};
        field.block->numPoints = 4;
        field.dosePoint.clear();
        for (int i = 0; i < points; ++i) {
            auto p = std::make_shared<DosePointClass>();
            p->Init(i);
            p->name = QStringLiteral("P%1").arg(i + 1);
            p->x = -4.0 + (i % 9);
            p->y = -4.0 + (i / 9 % 9);
            p->rgb = QColor::fromHsv((i * 37) % 360, 255, 230);
            field.dosePoint.push_back(p);
        }
        if (points > 2)
            field.dosePoint[1]->physDepth = -1.0;
        field.numDosePoints = points;
        field.bufferDirty = true;
        field.radiiValid = false;
    }

    void SetUpElectronField()
    {
        SetUpOpenField(QStringLiteral("10"));
        FieldClass &field = Field();
        field.modality = FieldClass::kModalityElectron;
        field.beamName[1] = QStringLiteral("12 MeV");
        field.coneName = QStringLiteral("10x10");
        GetCurrentSetup(gPatientIndex, -1, *gSetup);
    }

    struct Page
    {
        QImage image;
        SheetGeometry geometry;
    };

    // Every page of the current field's sheet drawn on Letter, text without antialiasing so that
    // each text pixel has the pen's own colour; with `plan`, all with that plan, as a print job
    // draws them.
    std::vector<Page> DrawSheet(SheetPlan *plan = nullptr)
    {
        const SheetValues values = CalculateSheet(gSetup);
        std::vector<Page> pages;
        int count = 1;
        for (int k = 0; k < count; ++k) {
            Page page;
            page.image = QImage(kLetter.size(), QImage::Format_RGB32);
            page.image.fill(Qt::gray);
            QPainter g(&page.image);
            g.setRenderHint(QPainter::TextAntialiasing, false);
            DrawPage(gSetup, g, kLetter, values, &page.geometry, k, nullptr, plan);
            g.end();
            count = page.geometry.pageCount;
            pages.push_back(page);
        }
        EXPECT_EQ(SheetPageCount(gSetup, kLetter, values), count);
        return pages;
    }

    static bool IsText(const QString &what)
    {
        static const QStringList kinds = {
            QStringLiteral("header"),     QStringLiteral("paragraph "),
            QStringLiteral("result"),     QStringLiteral("warnings"),
            QStringLiteral("continued"),  QStringLiteral("footer"),
            QStringLiteral("edge label"), QStringLiteral("diagram failure")};
        if (what.startsWith(QStringLiteral("dose point ")))
            return !what.endsWith(QStringLiteral(" colour"));
        if (what.startsWith(QStringLiteral("paragraph box")))
            return false;
        for (const QString &kind : kinds)
            if (what.startsWith(kind))
                return true;
        return false;
    }

    // No two blocks of a page meet, and each lies inside the page's margins.
    static void ExpectNoOverlap(const Page &page)
    {
        const QRect inside = PageInsideMargins(kLetter);
        const auto &blocks = page.geometry.blocks;
        ASSERT_FALSE(blocks.empty());
        for (size_t a = 0; a < blocks.size(); ++a) {
            EXPECT_TRUE(inside.contains(blocks[a].rect))
                << blocks[a].what.toStdString() << " leaves the margins";
            for (size_t b = a + 1; b < blocks.size(); ++b)
                EXPECT_FALSE(blocks[a].rect.intersects(blocks[b].rect))
                    << "page " << page.geometry.page + 1 << ": " << blocks[a].what.toStdString()
                    << " (" << blocks[a].rect.x() << "," << blocks[a].rect.y() << " "
                    << blocks[a].rect.width() << "x" << blocks[a].rect.height() << ") overlaps "
                    << blocks[b].what.toStdString() << " (" << blocks[b].rect.x() << ","
                    << blocks[b].rect.y() << " " << blocks[b].rect.width() << "x"
                    << blocks[b].rect.height() << ")";
        }
    }

    // Each text block's ink against its background (the colour most of its rectangle has): at
    // least 4.5 : 1.
    static void ExpectReadableText(const Page &page)
    {
        for (const SheetBlock &block : page.geometry.blocks) {
            if (!IsText(block.what))
                continue;
            // The result's frame is no text.
            const auto [background, ink] =
                ColoursOf(page.image, block.rect,
                          block.what == QStringLiteral("result") ? std::optional(gBlackC.rgb())
                                                                 : std::nullopt);
            EXPECT_NE(ink, background) << block.what.toStdString() << " has text";

            EXPECT_GE(ContrastRatio(QColor(ink), QColor(background)), kReadableContrast)
                << block.what.toStdString() << ": " << QColor(ink).name().toStdString() << " on "
                << QColor(background).name().toStdString();
        }
    }

    static int Count(const std::vector<Page> &pages, const QString &what)
    {
        int n = 0;
        for (const Page &page : pages)
            for (const SheetBlock &block : page.geometry.blocks)
                n += block.what == what ? 1 : 0;
        return n;
    }
};

// One case per load of the page: a few dose points, a page's worth, and the 256 a field may
// hold. A wedged, blocked field with a tray and the staff names missing has several warnings.
TEST_F(SheetLayoutAtWork, NoTwoBlocksOverlapAndEveryDosePointIsPrinted)
{
    struct Case
    {
        int points;
        int pages; // 1, or more than 1 when the text continues
    } const cases[] = {{3, 1}, {16, 2}, {40, 2}, {256, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        SetUpBusyPhotonField(c.points);
        const std::vector<Page> pages = DrawSheet();
        if (c.pages == 1)
            EXPECT_EQ(pages.size(), 1u);
        else
            EXPECT_GE(pages.size(), size_t(c.pages));
        for (const Page &page : pages) {
            ExpectNoOverlap(page);
            ExpectReadableText(page);
        }
        // Every dose point once, on whichever page; the first page keeps the diagram.
        for (int i = 1; i <= c.points; ++i)
            EXPECT_EQ(Count(pages, QStringLiteral("dose point %1").arg(i)), 1) << i;
        EXPECT_GE(Count(pages, QStringLiteral("warnings")), 3);
        EXPECT_FALSE(pages[0].geometry.picture.isEmpty());
        EXPECT_GE(pages[0].geometry.diagramSide, 200);
        // A page followed by another says so at its end; the next says where it comes from.
        for (size_t k = 0; k < pages.size(); ++k) {
            const auto &blocks = pages[k].geometry.blocks;
            const bool says = std::any_of(blocks.begin(), blocks.end(), [](const SheetBlock &b) {
                return b.what == QStringLiteral("continued on");
            });
            EXPECT_EQ(says, k + 1 < pages.size()) << "page " << k + 1;
            if (k > 0) {
                EXPECT_TRUE(std::any_of(blocks.begin(), blocks.end(), [](const SheetBlock &b) {
                    return b.what == QStringLiteral("continued from");
                }));
            }
        }
    }
}

// The pages a sheet takes follow from the page's own capacity, worked out here from what the
// pages drew: the flowing lines (warnings and dose points) start below the result on the first
// page and below the "continued from" line on the others, and each ends a blank line above the
// diagram's room on the first page or at the footer on the others. The first page's diagram
// room is its least side (200 points) with a jaw name and an edge label above and below it
// (4 lines and 8 points) and the wedge's side view (32 points, already taken off the first
// page's footerTop); a sheet whose lines fit above a diagram of the smallest side (100 points)
// is printed on one page. A page followed by another keeps room for the "continued on" line.
TEST_F(SheetLayoutAtWork, PagesFollowFromThePagesCapacity)
{
    const auto isFlowing = [](const QString &what) {
        return what == QStringLiteral("warnings") ||
               (what.startsWith(QStringLiteral("dose point ")) &&
                !what.endsWith(QStringLiteral(" colour")));
    };
    struct Case
    {
        int points;
        int leastPages; // what the busy field needs at least, known from its drawing
    } const cases[] = {{0, 1}, {5, 1}, {15, 2}, {40, 3}, {256, 15}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        SetUpBusyPhotonField(c.points);
        const std::vector<Page> pages = DrawSheet();
        ASSERT_FALSE(pages.empty());
        const SheetGeometry &first = pages[0].geometry;
        const int lineHeight = first.lineHeight;
        const int diagramLabels = 4 * lineHeight + 8;

        // The flowing lines' heights in order, and where each page's lines begin.
        std::vector<int> heights;
        std::vector<int> flowTop(pages.size(), -1);
        int continuedHeight = 0;
        for (size_t k = 0; k < pages.size(); ++k)
            for (const SheetBlock &block : pages[k].geometry.blocks) {
                if (isFlowing(block.what)) {
                    heights.push_back(block.rect.height());
                    if (flowTop[k] < 0)
                        flowTop[k] = block.rect.top();
                }
                if (block.what == QStringLiteral("continued on"))
                    continuedHeight = block.rect.height();
            }
        ASSERT_EQ(int(heights.size()), c.points + Count(pages, QStringLiteral("warnings")));
        ASSERT_GE(flowTop[0], first.resultBaseline);
        int total = 0;
        for (int h : heights)
            total += h;

        // The page count the capacity gives.
        int expected = 1;
        if (flowTop[0] + total > first.footerTop - lineHeight - (100 + diagramLabels)) {
            ASSERT_GT(pages.size(), 1u) << "the lines do not fit on one page";
            ASSERT_GT(continuedHeight, 0);
            const int nextTop = flowTop[1];
            const int nextBottom = pages[1].geometry.footerTop;
            size_t next = 0;
            int top = flowTop[0];
            int bottom = first.footerTop - lineHeight - (200 + diagramLabels);
            expected = 0;
            while (next < heights.size()) {
                ++expected;
                int rest = 0;
                for (size_t k = next; k < heights.size(); ++k)
                    rest += heights[k];
                if (top + rest <= bottom)
                    break;
                const size_t pageFirst = next;
                int y = top;
                while (next < heights.size() && y + heights[next] + continuedHeight <= bottom)
                    y += heights[next++];
                if (next == pageFirst && expected > 1)
                    ++next;
                top = nextTop;
                bottom = nextBottom;
            }
        }
        EXPECT_EQ(int(pages.size()), expected);
        EXPECT_GE(int(pages.size()), c.leastPages);
        if (c.points <= 5) {
            EXPECT_EQ(pages.size(), 1u) << "a sheet of five points fits on its page";
        }
        // The diagram keeps a readable size when the text goes on, and shrinks no further than
        // its smallest side on a page of its own.
        EXPECT_GE(first.diagramSide, pages.size() > 1 ? 200 : 100);
        for (const Page &page : pages)
            ExpectNoOverlap(page);
    }
}

// A sheet's pages drawn with one plan for the sheet, its lines formatted and measured once as a
// print job draws them, are the pages drawn each on its own: the same blocks in the same places
// and the same pixels. The footer is left out, since its clock may turn between two drawings.
TEST_F(SheetLayoutAtWork, PagesDrawnWithTheSheetsPlanAreThePagesDrawnAlone)
{
    const auto withoutFooter = [](const Page &page) {
        QImage image = page.image;
        QPainter g(&image);
        std::vector<SheetBlock> blocks;
        for (const SheetBlock &block : page.geometry.blocks) {
            if (block.what == QStringLiteral("footer"))
                g.fillRect(block.rect, Qt::magenta);
            else
                blocks.push_back(block);
        }
        return std::make_pair(image, blocks);
    };
    for (const int points : {16, 256}) {
        SCOPED_TRACE(points);
        SetUpBusyPhotonField(points);
        const std::vector<Page> alone = DrawSheet();
        SheetPlan plan;
        const std::vector<Page> planned = DrawSheet(&plan);
        EXPECT_TRUE(plan.parts);
        ASSERT_GE(alone.size(), 2u);
        ASSERT_EQ(planned.size(), alone.size());
        for (size_t k = 0; k < alone.size(); ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(planned[k].geometry.page, alone[k].geometry.page);
            EXPECT_EQ(planned[k].geometry.pageCount, alone[k].geometry.pageCount);
            const auto [aloneImage, aloneBlocks] = withoutFooter(alone[k]);
            const auto [plannedImage, plannedBlocks] = withoutFooter(planned[k]);
            ASSERT_EQ(plannedBlocks.size(), aloneBlocks.size());
            for (size_t b = 0; b < aloneBlocks.size(); ++b) {
                EXPECT_EQ(plannedBlocks[b].what, aloneBlocks[b].what);
                EXPECT_EQ(plannedBlocks[b].rect, aloneBlocks[b].rect)
                    << aloneBlocks[b].what.toStdString();
            }
            EXPECT_TRUE(plannedImage == aloneImage);
        }
    }
}

TEST_F(SheetLayoutAtWork, ElectronSheetBlocksDoNotOverlapAndReadWell)
{
    SetUpElectronField();
    ASSERT_TRUE(gSetup->pBeam);
    const std::vector<Page> pages = DrawSheet();
    ASSERT_EQ(pages.size(), 1u);
    ExpectNoOverlap(pages[0]);
    ExpectReadableText(pages[0]);
    EXPECT_FALSE(pages[0].geometry.picture.isEmpty());
}

// The diagram's own labels: the prescription point's "Rx" stands on the pale ground of the
// diagram. Its colour, whatever the point's state, reads on the ground, the open field and a
// blocked area.
TEST_F(SheetLayoutAtWork, DiagramLabelsReadOnTheirGround)
{
    SetUpBusyPhotonField(3);
    double ppc = 0.0;
    const QImage diagram = DrawFieldDiagram(gSetup, 400, 1.0, &ppc);
    ASSERT_FALSE(diagram.isNull());
    // "Rx" is drawn from (axis + 10, axis - 6) upwards, 12 points high, at the centre (200, 200).
    const QRect rx(210, 180, 20, 14);
    const QSet<QRgb> ground = {gPaleGreenC.rgb(),           gWhiteC.rgb(),
                               gBlockBlueC.rgb(),           gBlackC.rgb(),
                               QColor(176, 176, 176).rgb(), QColor(224, 224, 224).rgb()};
    // The label's colour: the one farthest from the ground among those not the diagram's own
    // (the others are blends of its smoothed edges).
    QColor ink;
    double farthest = 0.0;
    for (int y = rx.top(); y <= rx.bottom(); ++y)
        for (int x = rx.left(); x <= rx.right(); ++x) {
            const QRgb pixel = diagram.pixel(x, y);
            if (ground.contains(pixel))
                continue;
            const double ratio = ContrastRatio(QColor(pixel), gPaleGreenC);
            if (ratio > farthest) {
                farthest = ratio;
                ink = QColor(pixel);
            }
        }
    ASSERT_TRUE(ink.isValid()) << "the Rx label is drawn";
    for (const QColor &background : {gPaleGreenC, gWhiteC, gBlockBlueC})
        EXPECT_GE(ContrastRatio(ink, background), kReadableContrast)
            << ink.name().toStdString() << " on " << background.name().toStdString();
}

// The printed sheet read back: the footer and the window's title name the program once, as
// "Tarsel"; the text has no run of blanks and no blank before a full stop or comma; an unset
// gender prints nothing, and there is no modifier sentence without a modifier.
TEST_F(SheetLayoutAtWork, PrintedTextNamesTheProgramOnceWithoutStrayBlanks)
{
    SetUpOpenField(QStringLiteral("10"));
    ASSERT_EQ(Patient().gender, PatientClass::kGenderUnknown);
    Patient().name = QStringLiteral("Roe, Richard");
    Click(window->PrintButton());
    const QString raw = PdfText(pdf, 1, true);
    const QString text = Normalized(raw);
    EXPECT_TRUE(text.contains(QStringLiteral("Tarsel version ") + gVersion)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Qel"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("(M)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Beam modifiers"))) << text.toStdString();
    for (const QString &line : raw.split(u'\n')) {
        EXPECT_FALSE(line.contains(QStringLiteral("  "))) << line.toStdString();
        // A blank before a full stop that is not a number's decimal point (".985").
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral(" \\.(\\D|$)"))))
            << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral(" ,"))) << line.toStdString();
    }
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")), kProgramName);
}

// Every printout keeps inside the preferences' margins, the sheet as the beam-data tables and
// profiles: each word pdftotext finds lies inside them.
TEST_F(SheetLayoutAtWork, EveryPrintoutKeepsInsideTheMargins)
{
    gPrefs->leftMargin = gPrefs->topMargin = gPrefs->rightMargin = gPrefs->bottomMargin = 2.0;
    const QRect inside = PageInsideMargins(kLetter);
    // 2 cm = 2 x 0.3937 x 72 = 56.69 points; each edge drops its fraction.
    EXPECT_EQ(inside, QRect(QPoint(56, 56), QPoint(555, 735)));
    SetUpOpenField(QStringLiteral("10"));
    const std::vector<Page> pages = DrawSheet();
    for (const SheetBlock &block : pages[0].geometry.blocks)
        EXPECT_TRUE(inside.contains(block.rect)) << block.what.toStdString();

    for (const char *item :
         {"FilePrint", "FilePrintPDDTable", "FilePrintTMRTable", "FilePrintXOAR"}) {
        SCOPED_TRACE(item);
        QFile::remove(pdf);
        CommandRouter::Instance().Dispatch(QLatin1String(item), window.get());
        ASSERT_TRUE(QFile::exists(pdf));
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        int words = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++words;
            // A glyph's box may reach a point beyond its advance; the margin is whole points.
            const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            EXPECT_TRUE(QRectF(inside).adjusted(-1, -1, 1, 1).contains(box))
                << m.captured(5).toStdString() << " at " << box.x() << ", " << box.y();
        }
        EXPECT_GT(words, 10);
    }
}

// Margins that leave the least room the margins check lets through (208 points across) still
// print every part of the sheet inside them: the field's diagram at its smallest side with its
// labels, the machine picture and the header. Letter is 612 points wide: 7.12 cm each side is
// 201.8 points, leaving 208.4 (the sheet's edges drop their fractions: 201 to 410).
TEST_F(SheetLayoutAtWork, TheLeastRoomTheMarginsLeaveHoldsTheSheet)
{
    gPrefs->leftMargin = gPrefs->rightMargin = 7.12;
    ASSERT_FALSE(MarginsLeaveNoRoom({7.12, 0.5, 7.12, 0.5}, PrinterSetup().pageLayout));
    ASSERT_TRUE(MarginsLeaveNoRoom({7.2, 0.5, 7.2, 0.5}, PrinterSetup().pageLayout));
    const QRect inside = PageInsideMargins(kLetter);
    EXPECT_EQ(inside.left(), 201);
    EXPECT_EQ(inside.right(), 410);
    SetUpOpenField(QStringLiteral("10"));
    const std::vector<Page> pages = DrawSheet();
    ASSERT_FALSE(pages.empty());
    bool diagram = false;
    for (const SheetBlock &block : pages[0].geometry.blocks) {
        diagram = diagram || block.what == QStringLiteral("diagram");
        EXPECT_TRUE(inside.contains(block.rect))
            << block.what.toStdString() << " at " << block.rect.x() << ", " << block.rect.y()
            << ", " << block.rect.width() << " x " << block.rect.height();
    }
    EXPECT_TRUE(diagram);
}

// The text colour of a block of a page drawn without antialiasing.
QColor InkOf(const QImage &image, const QRect &rect)
{
    return QColor(ColoursOf(image, rect).ink);
}

// A dose point whose wedge factor was blended toward an end factor the beam data do not give
// prints its dose with the cause, in the red of an invalid point, as a point whose look-ups left
// the data does; the field's MU, prescribed on the axis, stays valid. Each field is isocentric,
// 10 x 10 cm, 200 cGy at 10 cm, its wedge's heel toward X2, its points 10 cm deep.
//   Co-60 W45 (no off-axis table, no end factors; central 0.550, half width 7.5 cm):
//     "Toe" at (-3, 0), 3 cm toward the thin end: 0.550 + 3 / 7.5 x (1 - 0.550) = 0.730, 32.7 %
//     above the axis: marked. "Side" at (0, 3), across the wedge: 0.550, not marked.
//   6 MV W45 (an off-axis table): "Toe" at (-3, 0): 0.650 x 1.1115 = 0.722475, from data.
TEST_F(SheetLayoutAtWork, ADosePointOnAnEstimatedWedgeFactorIsPrintedWithItsCause)
{
    struct PointCase
    {
        const char *name;
        double x, y;       // cm at the isocentre
        const char *wedge; // the printed factor, "#.000"
        const char *cause; // after " INVALID: "; null when the dose is printed in black
    };
    struct Case
    {
        const char *unit, *energy;
        std::vector<PointCase> points;
    } const cases[] = {
        {"Sample Cobalt",
         "Co-60",
         {{"Toe", -3.0, 0.0, ".730",
           "The factor 0.730 of wedge \"W45\" of \"Co-60\" at 3.0 cm off axis toward its thin "
           "end was estimated without data (0.550 on the axis): the beam data give no off-axis "
           "table and no thin-end factor."},
          {"Side", 0.0, 3.0, ".550", nullptr}}},
        {"Sample Linac", "6 MV", {{"Toe", -3.0, 0.0, ".722", nullptr}}},
    };
    const QColor red = ReadableOn(gBrightRedC, {gWhiteC});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.energy);
        TypeWedgedIsocentricField(*window, QString::fromLatin1(c.unit),
                                  QString::fromLatin1(c.energy), QStringLiteral("W45"));
        FieldClass &field = Field();
        ASSERT_EQ(field.setupMode, FieldClass::kSetupSAD);
        ASSERT_EQ(field.wedgeOrientation, FieldClass::kWedgeHeelX2);
        ASSERT_EQ(field.axisMode, FieldClass::kAxisCentral);
        field.dosePoint.clear();
        for (size_t i = 0; i < c.points.size(); ++i) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(int32_t(i)); // the field's SSD and depths
            point->name = QString::fromLatin1(c.points[i].name);
            point->x = c.points[i].x;
            point->y = c.points[i].y;
            field.dosePoint.push_back(point);
        }
        field.numDosePoints = int32_t(c.points.size());
        field.bufferDirty = true;
        field.radiiValid = false;
        ASSERT_TRUE(window->ResultShownValid());

        // The page drawing: each point's line in its colour.
        const std::vector<Page> pages = DrawSheet();
        ASSERT_EQ(pages.size(), 1u);
        std::vector<QRect> lines(c.points.size());
        for (const SheetBlock &block : pages[0].geometry.blocks)
            for (size_t i = 0; i < c.points.size(); ++i)
                if (block.what == QStringLiteral("dose point %1").arg(i + 1))
                    lines[i] = block.rect;
        for (size_t i = 0; i < c.points.size(); ++i) {
            SCOPED_TRACE(c.points[i].name);
            ASSERT_FALSE(lines[i].isEmpty());
            EXPECT_EQ(InkOf(pages[0].image, lines[i]).rgb(),
                      (c.points[i].cause ? red : gBlackC).rgb());
        }

        // The printed sheet: the valid MU and each point's line with its factor, dose and cause.
        Click(window->PrintButton());
        const QString text = PdfText(pdf);
        EXPECT_FALSE(text.contains(QStringLiteral("INVALID - see WARNINGS"))) << text.toStdString();
        for (size_t i = 0; i < c.points.size(); ++i) {
            const PointCase &p = c.points[i];
            SCOPED_TRACE(p.name);
            const QString line = DosePointLineText(int(i), field, *field.dosePoint[i]).simplified();
            EXPECT_TRUE(line.contains(QStringLiteral(", wedge=") + QLatin1String(p.wedge)))
                << line.toStdString();
            const QString ending =
                p.cause ? QStringLiteral(" INVALID: ") + QString::fromLatin1(p.cause) : QString();
            const QRegularExpression printed(
                QStringLiteral("Point #%1 \\(%2\\): .*?, dose=[0-9.]++")
                    .arg(i + 1)
                    .arg(QLatin1String(p.name)) +
                QRegularExpression::escape(ending) + QStringLiteral("(?! INVALID)"));
            EXPECT_TRUE(printed.match(text).hasMatch()) << text.toStdString();
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

} // namespace

namespace {

// One source for the margins: the page-setup dialog is opened with the preferences' margins
// (0.5 cm shows as 5 mm, not 0), and the margins it returns become the preferences'.
TEST_F(SheetLayoutAtWork, PageSetupShowsAndKeepsThePreferencesMargins)
{
    gPrefs->leftMargin = gPrefs->topMargin = gPrefs->rightMargin = gPrefs->bottomMargin = 0.5;
    const QPageLayout shown = LayoutWithPreferenceMargins(gPS->pageLayout);
    EXPECT_EQ(shown.margins(QPageLayout::Millimeter), QMarginsF(5, 5, 5, 5));
    EXPECT_EQ(shown.pageSize().id(), gPS->pageLayout.pageSize().id());

    QPageLayout chosen = shown;
    chosen.setMargins(QMarginsF(12, 8, 15, 20));
    TakeMarginsIntoPreferences(chosen);
    EXPECT_DOUBLE_EQ(gPrefs->leftMargin, 1.2);
    EXPECT_DOUBLE_EQ(gPrefs->topMargin, 0.8);
    EXPECT_DOUBLE_EQ(gPrefs->rightMargin, 1.5);
    EXPECT_DOUBLE_EQ(gPrefs->bottomMargin, 2.0);
    // The page the printouts draw on is the whole paper; the margins are kept by the drawing.
    EXPECT_EQ(PrintablePagePoints().size(), QSizeF(612, 792));
}

} // namespace
