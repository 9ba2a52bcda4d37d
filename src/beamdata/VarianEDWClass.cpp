/*
 * Holds a dynamic-wedge table read from a keyword file and turns it into a wedge factor. Load
 * parses into a copy and replaces the record only when every check passes. CalcEDWFactor mixes the
 * beam's 60-degree column with its value at jaw position 0 into CSTTtable, then divides two
 * look-ups of that composite, so InterpolateCSTT reads the composite of the last CalcEDWFactor
 * call. Both look-ups share InterpolateRows, which clamps at the end rows and records clamped
 * positions.
 */
#include "beamdata/VarianEDWClass.h"

#include "beamdata/CountedBlocks.h"
#include "beamdata/KeyWordLines.h"
#include "beamdata/OutOfData.h"
#include "core/BeamClass.h"
#include "core/ConstantTables.h"
#include "core/WedgeHeel.h"
#include "platform/MessageGateway.h"
#include "platform/NumberParse.h"

#include <algorithm>
#include <cmath>

namespace {
// Upper bound for numItems, numColumns and numRows, which keeps the tables at most 1001 by 1001
// entries.
constexpr int32_t kMaxEDWCount = 1000;

// A value text of "0" is taken as no value, so a key given as 0 is treated like a missing one:
// "angle 0" keeps the earlier angle and "numRows 0" is refused as not found.
bool IsAbsent(const QString &value)
{
    return value == QLatin1String("0");
}
} // namespace

void VarianEDWClass::Init()
{
    type.clear();
    name.clear();
    // Counts of 2 fit the default 3 by 3 GSTT60table, whose index 0 holds headings; Init leaves
    // the tables themselves as they are.
    numRows = 2;
    numColumns = 2;
    GSTTangle = 60.0;
    maxY1 = 20.0;
    maxY2 = 10.0;
    maxX1 = 20.0;
    maxX2 = 20.0;
    if (beamNames.size() < 6)
        beamNames.resize(6);
    beamNames[0] = QStringLiteral("MV");
    beamNames[1] = QStringLiteral("4 MV");
    beamNames[2] = QStringLiteral("6 MV");
    beamNames[3] = QStringLiteral("10 MV");
    beamNames[4] = QStringLiteral("15 MV");
    beamNames[5] = QStringLiteral("20 MV");
    numMenuItems = 3;
    menuItems = {QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"),
                 QStringLiteral("60")};
}

bool VarianEDWClass::Load(const QStringList &lines, const QString &checkSum,
                          const QString &fileName)
{
    // Every change goes into this copy, so a refused file leaves the record as it was, and keys
    // the file leaves out keep the record's current values.
    VarianEDWClass fresh = *this;
    const QString explanation =
        fileName.isEmpty() ? QString() : QStringLiteral("File: ") + fileName;
    auto refuse = [&](const QString &text) {
        Beep();
        ShowMessage(text, explanation, MessageIcon::Caution);
        return false;
    };
    auto value = [&](const QString &key, int32_t field) {
        return GetKeyWordValue(lines, key, field);
    };
    CountedBlockReader file(lines);

    fresh.checksum = checkSum;
    const QString typeText = value(QStringLiteral("type"), 2);
    if (IsAbsent(typeText))
        return refuse(QStringLiteral("VarianEDW type not found, file may be damaged"));
    fresh.type = typeText;
    const QString nameText = value(QStringLiteral("name"), 2);
    if (IsAbsent(nameText))
        return refuse(QStringLiteral("VarianEDW name not found, file may be damaged"));
    fresh.name = nameText;

    // Keys that only replace a value when the file gives one.
    auto optionalNumber = [&](const QString &key, double &target) {
        const QString text = value(key, 2);
        if (!IsAbsent(text))
            target = Val(text);
    };
    optionalNumber(QStringLiteral("angle"), fresh.GSTTangle);
    optionalNumber(QStringLiteral("maxY1"), fresh.maxY1);
    optionalNumber(QStringLiteral("maxY2"), fresh.maxY2);
    optionalNumber(QStringLiteral("maxX1"), fresh.maxX1);
    optionalNumber(QStringLiteral("maxX2"), fresh.maxX2);

    const QString itemsText = value(QStringLiteral("numItems"), 2);
    if (IsAbsent(itemsText)) {
        // The menu keeps its angles; the rest of the file is still good.
        Beep();
        ShowMessage(QStringLiteral("VarianEDW menuItems not found, file may be damaged"),
                    explanation, MessageIcon::Caution);
    } else {
        // A zero or negative count reads no item lines and leaves an empty menu; above 1000 the
        // whole file is refused.
        const int32_t items = ToInt32(Val(itemsText));
        if (items > kMaxEDWCount)
            return refuse(QStringLiteral("VarianEDW numItems is out of range, file may be "
                                         "damaged"));
        fresh.menuItems.clear();
        for (int32_t i = 1; i <= items; ++i) {
            // Lines are asked of the reader with their field range and the count they belong to;
            // problems are checked once, after every line is read, through Whole and Problems.
            const int32_t line = file.Line(QStringLiteral("item") + QString::number(i), 2, 2,
                                           QStringLiteral("numItems"), items);
            fresh.menuItems.push_back(file.Text(line, 2));
        }
        fresh.numMenuItems = int32_t(fresh.menuItems.size());
    }

    const QString columnsText = value(QStringLiteral("numColumns"), 2);
    if (IsAbsent(columnsText))
        return refuse(QStringLiteral("VarianEDW numColumns not found, file may be damaged"));
    const int32_t columns = ToInt32(Val(columnsText));
    if (columns < 1 || columns > kMaxEDWCount)
        return refuse(QStringLiteral("VarianEDW numColumns is out of range, file may be "
                                     "damaged"));
    const QString rowsText = value(QStringLiteral("numRows"), 2);
    if (IsAbsent(rowsText))
        return refuse(QStringLiteral("VarianEDW numRows not found, file may be damaged"));
    const int32_t rows = ToInt32(Val(rowsText));
    if (rows < 1 || rows > kMaxEDWCount)
        return refuse(QStringLiteral("VarianEDW numRows is out of range, file may be damaged"));
    fresh.numColumns = columns;
    fresh.numRows = rows;

    // The beam names and energies of the columns from field 3, and the rows: the jaw position
    // in field 2, then one value per column.
    const QString columnsKey = QStringLiteral("numColumns");
    // One slot per column plus index 0, dropping any names of an earlier table.
    fresh.beamNames.assign(size_t(columns) + 1, QString());
    fresh.beamNames[0] = QStringLiteral("MV");
    const int32_t namesLine =
        file.Line(QStringLiteral("beamName"), 3, columns + 2, columnsKey, columns);
    for (int32_t j = 1; j <= columns; ++j)
        fresh.beamNames[size_t(j)] = file.Text(namesLine, j + 2);

    // Row 0 holds the energies and column 0 the jaw positions, so cell (0, 0) stays 0; CSTTtable
    // is reset to zeros until the next CalcEDWFactor fills it.
    fresh.GSTT60table.assign(size_t(rows) + 1, std::vector<double>(size_t(columns) + 1, 0.0));
    fresh.CSTTtable.assign(size_t(rows) + 1, 0.0);
    const int32_t energyLine =
        file.Line(QStringLiteral("energy"), 3, columns + 2, columnsKey, columns);
    for (int32_t j = 1; j <= columns; ++j)
        fresh.GSTT60table[0][size_t(j)] = file.Number(energyLine, j + 2);
    for (int32_t i = 1; i <= rows; ++i) {
        const int32_t line = file.Line(QStringLiteral("row") + QString::number(i), 2, columns + 2,
                                       QStringLiteral("numRows"), rows);
        fresh.GSTT60table[size_t(i)][0] = file.Number(line, 2);
        for (int32_t j = 1; j <= columns; ++j)
            fresh.GSTT60table[size_t(i)][size_t(j)] = file.Number(line, j + 2);
    }
    // A table cut short would read as zeros: the wedge factor would come from them.
    if (!file.Whole())
        return refuse(QStringLiteral("VarianEDW ") + file.Problems().constFirst() +
                      QStringLiteral(", file may be damaged"));
    // The interpolation takes the first interval that holds a position, so positions that do
    // not rise would give factors from the wrong rows.
    for (int32_t i = 2; i <= rows; ++i) {
        // The negated test also refuses a NaN position. For positions 1, 2, 2 the check stops at
        // row 3.
        if (!(fresh.GSTT60table[size_t(i)][0] > fresh.GSTT60table[size_t(i) - 1][0]))
            return refuse(QStringLiteral("VarianEDW row positions do not ascend at row") +
                          QString::number(i) + QStringLiteral(", file may be damaged"));
    }

    *this = std::move(fresh);
    return true;
}

template <typename Values>
double VarianEDWClass::InterpolateRows(double position, Values values,
                                       const QString *beamName) const
{
    // Only rows both counted and present are read, so a table shorter than numRows is read up to
    // its last row.
    const int32_t rows = std::min<int32_t>(numRows, int32_t(GSTT60table.size()) - 1);
    if (rows < 1 || std::isnan(position))
        return 0.0;
    auto P = [&](int32_t i) { return GSTT60table[size_t(i)][0]; };
    // Beyond the first or last row the table says nothing: the row at that end stands, as every
    // other table of the beam data is clamped, and the look-up is said to lie outside the data
    // (within the edge tolerance it is the row itself, a jaw at its limit carried from another
    // plane). A factor of 0 there would give a point no dose, or the field no MU, in silence.
    if (position <= P(1) || position >= P(rows)) {
        // The test uses <= and >=, so a position exactly on the first or last row comes here too
        // and is handed to NoteOutOfData with the row span; the edge-tolerance test is left to
        // that call.
        OutOfDataSource source;
        source.table = "table of dynamic wedge";
        source.part = &name;
        source.beam = beamName;
        source.across = OutOfDataQuantity::JawPosition;
        NoteOutOfData(source, OutOfDataQuantity::JawPosition, position, P(1), P(rows));
        return position <= P(1) ? values(1) : values(rows);
    }
    for (int32_t i = 1; i <= rows - 1; ++i) {
        // Intervals are open below and closed above, P(i) < x <= P(i + 1). Example: rows at 0, 5,
        // 10 with values 1.0, 0.8, 0.5 and x = 7 give w = 0.4 and 0.8 + 0.4 * (0.5 - 0.8) = 0.68.
        if (P(i) < position && position <= P(i + 1)) {
            const double w = (position - P(i)) / (P(i + 1) - P(i));
            return values(i) + w * (values(i + 1) - values(i));
        }
    }
    return 0.0;
}

double VarianEDWClass::InterpolateGSTT(double position, int32_t column,
                                       const QString *beamName) const
{
    if (column < 0)
        return 0.0;
    return InterpolateRows(
        position,
        [&](int32_t i) {
            // A column beyond a short row reads 0.
            const auto &row = GSTT60table[size_t(i)];
            return size_t(column) < row.size() ? row[size_t(column)] : 0.0;
        },
        beamName);
}

double VarianEDWClass::InterpolateCSTT(double position, const QString *beamName) const
{
    return InterpolateRows(
        position,
        [&](int32_t i) { return size_t(i) < CSTTtable.size() ? CSTTtable[size_t(i)] : 0.0; },
        beamName);
}

int32_t VarianEDWClass::GetBeamColumn(const QString &energyName) const
{
    // Columns are searched up to numColumns and the names stored; with no match, or no columns,
    // column 1 is returned, and a missing column 1 reads 0 through InterpolateGSTT.
    for (int32_t j = 1; j <= numColumns && size_t(j) < beamNames.size(); ++j) {
        if (beamNames[size_t(j)].compare(energyName, Qt::CaseInsensitive) == 0)
            return j;
    }
    return 1;
}

double VarianEDWClass::GetWedgeAngle(const QString &text) const
{
    // Clamped into 0..GSTTangle: with GSTTangle 60, "75" gives 60 and "-5" gives 0.
    double angle = Val(text);
    if (angle < 0)
        angle = 0.0;
    if (angle > GSTTangle)
        angle = GSTTangle;
    return angle;
}

double VarianEDWClass::CalcEDWFactor(const QString &energyName, double angle, int32_t orientation,
                                     double Y1, double Y2, double pointOffset)
{
    // The negated test also sends a NaN angle to 1.
    if (!(angle > 0))
        return 1.0;
    if (angle > GSTTangle)
        return 0.0;
    const int32_t c = GetBeamColumn(energyName);
    const double tG = std::tan(GSTTangle * gD2R);
    const double tA = std::tan(angle * gD2R);
    // k is the share of g0 in the composite: angle 30 with GSTTangle 60 gives k = (1.732 - 0.577)
    // / 1.732 = 0.667 and t = 0.333; at angle 60, k is 0 and the composite is the 60-degree
    // column, and as k nears 1 the composite flattens toward g0, a factor near 1.
    const double k = (tG - tA) / tG;
    const double t = 1.0 - k;
    // g0 is the beam's table value at jaw position 0; it is recorded as outside the data when 0
    // lies beyond the rows.
    const double g0 = InterpolateGSTT(0.0, c, &energyName);
    const int32_t rows = std::min<int32_t>(numRows, int32_t(GSTT60table.size()) - 1);
    // CSTTtable only grows here; entries past the current row count stay and are never read.
    if (CSTTtable.size() < size_t(std::max(rows, 0)) + 1)
        CSTTtable.resize(size_t(std::max(rows, 0)) + 1, 0.0);
    for (int32_t i = 1; i <= rows; ++i) {
        const auto &row = GSTT60table[size_t(i)];
        const double g = size_t(c) < row.size() ? row[size_t(c)] : 0.0;
        CSTTtable[size_t(i)] = k * g0 + t * g;
    }
    // The composite is rebuilt before this test, so an X orientation still leaves CSTTtable
    // updated for InterpolateCSTT.
    if (orientation == WedgeHeel::X1 || orientation == WedgeHeel::X2)
        return 0.0;
    // Coordinates along the direction of the moving jaw (cm at the isocentre).
    double a = 0.0;
    double b = 0.0;
    double q = 0.0;
    // An orientation other than X1, X2, Y1 and Y2 leaves a, b and q at 0, giving CSTT(0.6) over
    // CSTT(0).
    if (orientation == WedgeHeel::Y1) {
        a = -Y1;
        b = Y2;
        q = pointOffset;
    } else if (orientation == WedgeHeel::Y2) {
        a = Y1;
        b = -Y2;
        q = -pointOffset;
    }
    // m is the larger jaw coordinate: for Y1 with Y1 = 5 and Y2 = 8, a = -5, b = 8 and m = 8; Y2
    // swaps the jaws' signs and negates the point's offset.
    const double m = std::max(a, b);
    const double numerator = InterpolateCSTT(q + 0.6, &energyName);
    const double denominator = InterpolateCSTT(m, &energyName);
    // A zero denominator gives 0 instead of a division.
    return denominator != 0.0 ? numerator / denominator : 0.0;
}
