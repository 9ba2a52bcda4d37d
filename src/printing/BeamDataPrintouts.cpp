#include "printing/BeamDataPrintouts.h"

#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/OARClass.h"
#include "core/ProfileClass.h"
#include "platform/NumberFormat.h"
#include "printing/CalcSheet.h"
#include "printing/SheetDrawing.h"

#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Text sizes of the table, points: tried from the largest down; below the smallest a table is
// printed at the smallest and cut.
constexpr int kLargestTableText = 10;
constexpr int kSmallestTableText = 5;
// Text size of the headings and of the graph, points.
constexpr int kHeadingText = 12;
// The graph's axes: 0 to 26 cm across, off-axis ratio 0 to 1.2 up, ticks every 2 cm and 0.1.
constexpr double kGraphWidthCm = 26.0;
constexpr double kGraphTopRatio = 1.2;
// The graph's origin lies this far inside the printable page's left and bottom edges, points.
constexpr int kGraphInset = 64;

const QColor kFieldSizeBand(224, 255, 224);
const QColor kDepthBand(224, 224, 255);
const QColor kOddRow(255, 255, 224);

// A whole point from a position computed as a real, the fraction dropped; wild values held far
// outside any page.
int Int(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, -1.0e6, 1.0e6));
}

const std::vector<std::vector<double>> &TableOf(const BeamClass &beam, BeamTable table)
{
    switch (table) {
    case BeamTable::PDD:
        return beam.PDD;
    case BeamTable::TMR:
        return beam.TMR;
    case BeamTable::TAR:
        return beam.TAR;
    case BeamTable::SAR:
        break;
    }
    return beam.SAR;
}

// Cell (row, column) as printed; a cell the table does not hold prints blank.
QString CellText(const std::vector<std::vector<double>> &values, BeamTable table, int row,
                 int column)
{
    if (row < 0 || size_t(row) >= values.size() || column < 0 ||
        size_t(column) >= values[size_t(row)].size())
        return QString();
    const double value = values[size_t(row)][size_t(column)];
    // The SAR's scatter values are small fractions: four decimals, as its cell width allows;
    // its field-size radii and depths, and every cell of the other tables, two.
    const bool scatterValue = table == BeamTable::SAR && row > 0 && column > 0;
    return FormatNumber(value, scatterValue ? QStringLiteral("#.0000") : QStringLiteral("###.00"));
}

// The four heading lines: the beam's site, unit and name, and the title.
int DrawHeading(QPainter &g, const QRect &page, int x, const BeamClass &beam, const QString &title)
{
    g.setPen(gBlackC);
    g.setFont(SheetFont(kHeadingText));
    const int TH = SheetFontMetrics(g).height();
    const QString lines[] = {beam.site, beam.machine, beam.name, title};
    for (int k = 0; k < 4; ++k)
        g.drawText(x, page.top() + (k + 2) * TH, lines[k]);
    return TH;
}

} // namespace

QString BeamTableTitle(BeamTable table)
{
    switch (table) {
    case BeamTable::PDD:
        return QStringLiteral("PDD Table");
    case BeamTable::TMR:
        return QStringLiteral("TMR Table");
    case BeamTable::TAR:
        return QStringLiteral("TAR Table");
    case BeamTable::SAR:
        break;
    }
    return QStringLiteral("SAR Table");
}

int FitTableTextSize(double W, int numColumns, const std::function<double(int)> &cellWidth,
                     double &tableWidth)
{
    const int columns = std::max(numColumns, 0) + 1;
    int size = kLargestTableText;
    tableWidth = cellWidth(size) * columns;
    while (W < tableWidth) {
        if (size <= kSmallestTableText) {
            tableWidth = W;
            break;
        }
        --size;
        tableWidth = cellWidth(size) * columns;
    }
    return size;
}

void DrawBeamTablePage(QPainter &g, const QRect &page, const BeamClass &beam, BeamTable table,
                       TablePageGeometry *geometry)
{
    const std::vector<std::vector<double>> &values = TableOf(beam, table);
    const int L = page.left();
    const double W = page.width();
    const int numColumns = std::max(beam.numColumns, 0);
    const int numRows = std::max(beam.numRows, 0);
    g.save();
    const int TH = DrawHeading(g, page, L, beam, BeamTableTitle(table));

    const QString sample =
        table == BeamTable::SAR ? QStringLiteral("0.0000  ") : QStringLiteral("000.00  ");
    double TW = 0.0;
    const int size = FitTableTextSize(
        W, numColumns,
        [&](int points) {
            g.setFont(SheetFont(points));
            return double(SheetFontMetrics(g).horizontalAdvance(sample));
        },
        TW);
    g.setFont(SheetFont(size));
    const QFontMetrics metrics = SheetFontMetrics(g);
    const double CW = metrics.horizontalAdvance(sample);
    const int R = metrics.height();
    const int S = metrics.ascent();
    const int Y0 = page.top() + 7 * TH;

    // What fits: whole columns within the printable width, rows whose text ends above the
    // printable page's bottom.
    int columnsShown = numColumns;
    while (columnsShown > 0 && (columnsShown + 1) * CW > W)
        --columnsShown;
    int lastRow = numRows;
    while (lastRow >= 0 && Y0 + (lastRow + 1) * R + metrics.descent() > page.bottom())
        --lastRow;
    const bool truncated = columnsShown < numColumns || lastRow < numRows;

    g.fillRect(QRect(Int(L + CW), Y0 - S, Int(CW * columnsShown), 2 * R), kFieldSizeBand);
    g.fillRect(QRect(L, Y0 - S, Int(CW), R * (std::max(lastRow, -1) + 2)), kDepthBand);
    g.setPen(gBlackC);
    g.drawText(L, Y0, QStringLiteral("Depth"));
    const QString fieldSize = QStringLiteral("Field Size");
    g.drawText(Int(L + TW / 2.0 - metrics.horizontalAdvance(fieldSize) / 2.0), Y0, fieldSize);
    for (int i = 0; i <= lastRow; ++i) {
        const int y = Y0 + (i + 1) * R;
        if (i % 2 == 1)
            g.fillRect(QRect(Int(L + CW), y - S, Int(CW * columnsShown), R), kOddRow);
        g.setPen(gBlackC);
        for (int j = 0; j <= columnsShown; ++j)
            g.drawText(Int(L + j * CW), y, CellText(values, table, i, j));
    }

    if (truncated) {
        // Said between the title and the table, where the page has room.
        g.setPen(gRedC);
        g.setFont(SheetFont(kLargestTableText, true));
        g.drawText(
            L, page.top() + 6 * TH,
            QStringLiteral("truncated: %1 of %2 field sizes and %3 of %4 depths fit the page")
                .arg(columnsShown)
                .arg(numColumns)
                .arg(std::max(lastRow, 0))
                .arg(numRows));
    }
    g.restore();
    if (geometry) {
        geometry->textSize = size;
        geometry->cellWidth = CW;
        geometry->headingsBaseline = Y0;
        geometry->rowHeight = R;
        geometry->columnsShown = columnsShown;
        geometry->rowsShown = std::max(lastRow, 0);
        geometry->truncated = truncated;
    }
}

void DrawOARPage(QPainter &g, const QRect &page, const BeamClass &beam, const OARClass &oar)
{
    const int L = page.left();
    const double W = page.width();
    const int P = page.height();
    g.save();
    const int TH = DrawHeading(g, page, L + 4, beam, QStringLiteral("OAR"));
    const QFontMetrics metrics = SheetFontMetrics(g);
    const int A = metrics.ascent();
    const int x0 = L + kGraphInset;
    const int y0 = page.top() + P - kGraphInset;
    const int textTop = page.top() + 7 * TH;            // baseline of the first profile's label
    const double sx = (L + W - 4 - x0) / kGraphWidthCm; // points per cm
    const double sy = 0.7 * (y0 - textTop);             // points per unit of ratio

    g.setPen(QPen(gBlackC, 0));
    g.drawLine(QPointF(x0, y0), QPointF(x0 + kGraphWidthCm * sx, y0));
    for (int d = 0; d <= int(kGraphWidthCm); d += 2) {
        const int x = Int(x0 + d * sx);
        g.drawLine(x, y0 - (d == 10 || d == 20 ? 8 : 4), x, y0);
        const QString label = FormatNumber(d, QStringLiteral("-##.0"));
        const int width = metrics.horizontalAdvance(label);
        // Centred under its tick, but never past the printable page's right edge (the 26 cm
        // tick lies 4 points inside it).
        const int left = std::min(Int(x - width / 2.0), Int(L + W) - width);
        g.drawText(left, y0 + A + 4, label);
    }
    g.drawLine(QPointF(x0, y0), QPointF(x0, y0 - kGraphTopRatio * sy));
    for (int k = 0; k <= 12; ++k) {
        const double v = k * 0.1;
        const int y = Int(y0 - v * sy);
        g.drawLine(x0, y, x0 + 4, y);
        const QString label = FormatNumber(v, QStringLiteral("#.00"));
        g.drawText(x0 - metrics.horizontalAdvance(label) - 4, y, label);
    }

    int k = 0;
    for (const auto &profile : oar.profile) {
        if (!profile) {
            ++k;
            continue;
        }
        g.setPen(QPen(profile->rgb, 0));
        g.drawText(x0, textTop + k * TH,
                   QStringLiteral("Depth = ") +
                       FormatNumber(profile->depth, QStringLiteral("##.0")));
        // A profile without points has its label only.
        for (size_t n = 1; n < profile->data.size(); ++n) {
            const Point2D &a = profile->data[n - 1], &b = profile->data[n];
            g.drawLine(QPointF(x0 + sx * a.x, y0 - sy * a.y),
                       QPointF(x0 + sx * b.x, y0 - sy * b.y));
        }
        if (profile->data.size() == 1) {
            const Point2D &a = profile->data[0];
            g.drawPoint(QPointF(x0 + sx * a.x, y0 - sy * a.y));
        }
        ++k;
    }
    g.restore();
}
