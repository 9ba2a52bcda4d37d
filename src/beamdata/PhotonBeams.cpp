#include "beamdata/PhotonBeams.h"

#include "beamdata/BeamModifiers.h"
#include "beamdata/Conversions.h"
#include "beamdata/CountedBlocks.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/KeyWordValues.h"
#include "beamdata/OffAxisProfiles.h"
#include "beamdata/PolyFit.h"
#include "core/BeamClass.h"
#include "core/ConstantTables.h"

#include <algorithm>

namespace {

constexpr int32_t kMaxAltNames = 16;

// Trays and miscellaneous modifiers: name, factor and picture (which may be left out).
void ReadModifierList(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file,
                      const QString &stem, const QString &countKey, int32_t count, int32_t type)
{
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t line = file.Line(NumberedKey(stem, n), 2, 3, countKey, count);
        AddNewModifier(beam, type, file.Text(line, 2), file.Text(line, 4), file.Number(line, 3),
                       QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
    }
}

// The physical wedges of a linac photon beam, appended after the trays and miscellaneous
// modifiers. Each wedge of the count has its factor row ("wedge" N, the factors from field 4)
// and its limits ("wedgeWL" N: width, length and angle; the end factors may be left out), and
// its off-axis row when the file gives an off-axis table.
void ReadPhotonWedges(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    const QStringList &lines = file.Lines();
    beam->numWedges = KeyWhole(lines, QStringLiteral("numWedges"), 2);
    beam->numWedgeFieldSizes = KeyWhole(lines, QStringLiteral("numWedgeColumns"), 2);
    beam->wedgeX1name = KeyText(lines, QStringLiteral("wedgeX1name"), 2);
    beam->wedgeX2name = KeyText(lines, QStringLiteral("wedgeX2name"), 2);
    beam->wedgeY1name = KeyText(lines, QStringLiteral("wedgeY1name"), 2);
    beam->wedgeY2name = KeyText(lines, QStringLiteral("wedgeY2name"), 2);
    if (beam->numWedges < 1)
        return;

    const QString wedgesKey = QStringLiteral("numWedges");
    const QString columnsKey = QStringLiteral("numWedgeColumns");
    const int32_t factorColumns = beam->numWedgeFieldSizes;
    const int32_t fieldSizeLine = file.Line(QStringLiteral("wedgeFieldSize"), 4, factorColumns + 3,
                                            columnsKey, factorColumns);
    const int32_t offAxisColumns = KeyWhole(lines, QStringLiteral("wedgeOAColumns"), 2);
    const QString offAxisKey = QStringLiteral("wedgeOAColumns");
    const int32_t offAxisDistanceLine =
        offAxisColumns > 0 ? file.Line(QStringLiteral("wedgeOADistance"), 3, offAxisColumns + 2,
                                       offAxisKey, offAxisColumns)
                           : -1;

    for (int32_t n = 1; n <= beam->numWedges; ++n) {
        // The name, and the factors from field 4 on when the beam has factor columns.
        const int32_t wedgeLine = factorColumns > 0
                                      ? file.Line(NumberedKey(QStringLiteral("wedge"), n), 4,
                                                  factorColumns + 3, wedgesKey, beam->numWedges)
                                      : file.Line(NumberedKey(QStringLiteral("wedge"), n), 2, 2,
                                                  wedgesKey, beam->numWedges);
        AddNewModifier(beam, ModifierClass::kWedge, file.Text(wedgeLine, 2), QString(), 1.0,
                       QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
        ModifierClass &wedge = *beam->modifiers.back();

        const QString altKey = NumberedKey(QStringLiteral("wedgeAltNames"), n);
        for (int32_t k = 0; k < kMaxAltNames; ++k) {
            const QString text = KeyText(lines, altKey, k + 2);
            if (text.isEmpty() || text == QLatin1String("0"))
                break;
            wedge.altNames.push_back(text);
        }

        const int32_t wlLine = ReadWedgeFactorsAndField(wedge, n, file, wedgeLine, fieldSizeLine,
                                                        factorColumns, beam->numWedges);
        wedge.thinEndFactor = file.OptionalNumber(wlLine, 6);
        wedge.thickEndfactor = file.OptionalNumber(wlLine, 7);
        wedge.thinEndEstimated = !(wedge.thinEndFactor > 0);
        wedge.thickEndEstimated = !(wedge.thickEndfactor > 0);
        if (wedge.thinEndEstimated)
            wedge.thinEndFactor = 1.0;
        if (wedge.thickEndEstimated) {
            // 0.6 x the factor of the middle column (the upper middle for an even count). A
            // wedge without a factor row has no middle factor; it gets 0.6 x 1, the thick end
            // of a wedge whose central factor is neutral, rather than reading past the row.
            const size_t middle = size_t(std::max(beam->numWedgeFieldSizes, 0) / 2);
            const double middleFactor = middle < wedge.factors.size() ? wedge.factors[middle] : 1.0;
            wedge.thickEndfactor = 0.6 * middleFactor;
        }

        if (offAxisColumns > 0) {
            const int32_t oaLine = file.Line(NumberedKey(QStringLiteral("wedgeOA"), n), 3,
                                             offAxisColumns + 2, offAxisKey, offAxisColumns);
            for (int32_t k = 0; k < offAxisColumns; ++k)
                wedge.offaxisDistance.push_back(file.Number(offAxisDistanceLine, k + 3));
            for (int32_t k = 0; k < offAxisColumns; ++k)
                wedge.offaxisFactor.push_back(file.Number(oaLine, k + 3));
        }
    }
}

using Table = std::vector<std::vector<double>>;
using CellFit = void (*)(const std::shared_ptr<BeamClass> &, int32_t, int32_t);

// Fills a missing zero-field value (first field size 0, value 0 in column 1) row by row from
// the row's later columns. The fit and its fall-back read column 2, so a table with fewer than
// two columns is left as read.
void ExtrapolateZeroField(const std::shared_ptr<BeamClass> &beam, Table BeamClass::*table,
                          CellFit fit)
{
    const Table &t = (*beam).*table;
    if (beam->numColumns < 2 || t[0][1] != 0.0)
        return;
    for (int32_t k = 1; k <= beam->numRows; ++k) {
        if (((*beam).*table)[size_t(k)][1] == 0.0)
            fit(beam, k, 1);
    }
}

using Conversion = double (*)(const std::shared_ptr<BeamClass> &, double, double);

// target[k][j] = convert(depth of row k, field size of column j), both read from `source`.
void DeriveTable(const std::shared_ptr<BeamClass> &beam, Table BeamClass::*source,
                 Table BeamClass::*target, Conversion convert)
{
    for (int32_t k = 1; k <= beam->numRows; ++k) {
        for (int32_t j = 1; j <= beam->numColumns; ++j) {
            const double depth = ((*beam).*source)[size_t(k)][0];
            const double fieldSize = ((*beam).*source)[0][size_t(j)];
            const double value = convert(beam, depth, fieldSize);
            ((*beam).*target)[size_t(k)][size_t(j)] = value;
        }
    }
}

} // namespace

void ReadPhotonScalars(const std::shared_ptr<BeamClass> &beam, const QStringList &lines)
{
    beam->hasMLC = KeyNumber(lines, QStringLiteral("hasMLC"), 2) > 0;
    beam->MLCTrans = KeyNumber(lines, QStringLiteral("MLCTrans"), 2);
    beam->refSp = KeyNumber(lines, QStringLiteral("refSp"), 2);
    beam->numColumns = KeyWhole(lines, QStringLiteral("numColumns"), 2);
    beam->numRows = KeyWhole(lines, QStringLiteral("numRows"), 2);
    beam->dataType = ReadBeamDataType(lines);
    beam->XOAR->numProfiles = KeyWhole(lines, QStringLiteral("numXOARProfiles"), 2);
    beam->YOAR->numProfiles = KeyWhole(lines, QStringLiteral("numYOARprofiles"), 2);
}

int32_t ReadWedgeFactorsAndField(ModifierClass &wedge, int32_t n, CountedBlockReader &file,
                                 int32_t wedgeLine, int32_t fieldSizeLine, int32_t factorColumns,
                                 int32_t numWedges)
{
    for (int32_t j = 1; j <= factorColumns; ++j) {
        wedge.factors.push_back(file.Number(wedgeLine, j + 3));
        wedge.fieldSize.push_back(file.Number(fieldSizeLine, j + 3));
    }
    const int32_t wlLine = file.Line(NumberedKey(QStringLiteral("wedgeWL"), n), 3, 5,
                                     QStringLiteral("numWedges"), numWedges);
    wedge.maxFieldWidth = file.Number(wlLine, 3);
    wedge.maxFieldLength = file.Number(wlLine, 4);
    wedge.wedgeAngle = file.Number(wlLine, 5);
    return wlLine;
}

void ReadTraysAndMisc(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    const QStringList &lines = file.Lines();
    beam->numTrays = KeyWhole(lines, QStringLiteral("numTrays"), 2);
    ReadModifierList(beam, file, QStringLiteral("tray"), QStringLiteral("numTrays"), beam->numTrays,
                     ModifierClass::kTray);
    beam->numMisc = KeyWhole(lines, QStringLiteral("numMisc"), 2);
    ReadModifierList(beam, file, QStringLiteral("misc"), QStringLiteral("numMisc"), beam->numMisc,
                     ModifierClass::kMisc);
}

void PrepareBeamTables(const std::shared_ptr<BeamClass> &beam)
{
    const size_t rows = size_t(std::max(beam->numRows, 0)) + 1;
    const size_t columns = size_t(std::max(beam->numColumns, 0)) + 1;
    const Table zeros(rows, std::vector<double>(columns, 0.0));
    beam->PDD = zeros;
    beam->TMR = zeros;
    beam->TAR = zeros;
    beam->SAR = zeros;
    beam->BSF.push_back(0.0);
    beam->relSpSc.push_back(0.0);
    beam->Dmax.push_back(0.0);
    beam->relSp.push_back(0.0);
    beam->relSc.push_back(0.0);
    beam->EqCircle.push_back(0.0);
}

void ReadBeamTables(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file,
                    bool extrapolateZeroField)
{
    BeamClass &b = *beam;
    // Columns: field sizes (cm; at the surface at calibssd for PDD, at depth for TMR and TAR)
    // and the rows over field size, each with a value for every column from field 3 on.
    const QString columnsKey = QStringLiteral("numColumns");
    const int32_t lastColumnField = b.numColumns + 2;
    const int32_t fieldSizeLine =
        file.Line(QStringLiteral("fieldSize"), 3, lastColumnField, columnsKey, b.numColumns);
    const int32_t relSpScLine =
        file.Line(QStringLiteral("relSpSc"), 3, lastColumnField, columnsKey, b.numColumns);
    const int32_t dmaxLine =
        file.Line(QStringLiteral("Dmax"), 3, lastColumnField, columnsKey, b.numColumns);
    const int32_t relSpLine =
        file.Line(QStringLiteral("relSp"), 3, lastColumnField, columnsKey, b.numColumns);
    for (int32_t j = 1; j <= b.numColumns; ++j) {
        const double s = file.Number(fieldSizeLine, j + 2);
        b.PDD[0][size_t(j)] = s;
        b.TMR[0][size_t(j)] = s;
        b.TAR[0][size_t(j)] = s;
        // Radius of the circle with the square's area (cm).
        const double r = s / gSqrtPi;
        b.EqCircle.push_back(r);
        b.SAR[0][size_t(j)] = r;
        const double a = file.Number(relSpScLine, j + 2);
        b.relSpSc.push_back(a);
        b.Dmax.push_back(file.Number(dmaxLine, j + 2));
        const double p = file.Number(relSpLine, j + 2);
        b.relSp.push_back(p);
        b.BSF.push_back(b.refSp * p);
        b.relSc.push_back(p > 0 ? a / p : 0.0);
    }
    // Depth rows: the depth (cm) in field 2, then a value for every column.
    std::vector<int32_t> rowLines;
    rowLines.reserve(size_t(std::max(b.numRows, 0)));
    for (int32_t k = 1; k <= b.numRows; ++k)
        rowLines.push_back(file.Line(NumberedKey(QStringLiteral("row"), k), 2, lastColumnField,
                                     QStringLiteral("numRows"), b.numRows));
    for (int32_t k = 1; k <= b.numRows; ++k) {
        const double d = file.Number(rowLines[size_t(k - 1)], 2);
        b.PDD[size_t(k)][0] = d;
        b.TMR[size_t(k)][0] = d;
        b.TAR[size_t(k)][0] = d;
        b.SAR[size_t(k)][0] = d;
    }

    Table BeamClass::*given = &BeamClass::PDD;
    if (b.dataType == 1)
        given = &BeamClass::TMR;
    else if (b.dataType == 2)
        given = &BeamClass::TAR;
    for (int32_t k = 1; k <= b.numRows; ++k) {
        const int32_t line = rowLines[size_t(k - 1)];
        for (int32_t j = 1; j <= b.numColumns; ++j)
            (b.*given)[size_t(k)][size_t(j)] = file.Number(line, j + 2);
    }

    switch (b.dataType) {
    case 1:
        if (extrapolateZeroField)
            ExtrapolateZeroField(beam, &BeamClass::TMR, &PolyFitTMRRow);
        DeriveTable(beam, &BeamClass::TMR, &BeamClass::PDD, &CalcPDDfromTMR);
        DeriveTable(beam, &BeamClass::TMR, &BeamClass::TAR, &CalcTARfromTMR);
        break;
    case 2:
        if (extrapolateZeroField)
            ExtrapolateZeroField(beam, &BeamClass::TAR, &PolyFitTARRow);
        DeriveTable(beam, &BeamClass::TAR, &BeamClass::TMR, &CalcTMRfromTAR);
        DeriveTable(beam, &BeamClass::TMR, &BeamClass::PDD, &CalcPDDfromTMR);
        break;
    default:
        if (extrapolateZeroField)
            ExtrapolateZeroField(beam, &BeamClass::PDD, &PolyFitPDDRow);
        DeriveTable(beam, &BeamClass::PDD, &BeamClass::TMR, &CalcTMRfromPDD);
        DeriveTable(beam, &BeamClass::TMR, &BeamClass::TAR, &CalcTARfromTMR);
        break;
    }

    // Scatter-air ratios: TAR less the TAR of the first column (the zero field when the first
    // field size is 0).
    for (int32_t k = 1; k <= b.numRows; ++k) {
        for (int32_t j = 1; j <= b.numColumns; ++j)
            b.SAR[size_t(k)][size_t(j)] = b.TAR[size_t(k)][size_t(j)] - b.TAR[size_t(k)][1];
    }
}

void AddNewPhotonBeam(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    if (!beam)
        return;
    const QStringList &lines = file.Lines();
    // Half-value layer of the block material (cm): a tenth of the file's value.
    beam->HVL = KeyNumber(lines, QStringLiteral("HVL"), 2) * 0.1;
    ReadPhotonScalars(beam, lines);
    beam->MLCFileType = KeyText(lines, QStringLiteral("MLCFileType"), 2);
    beam->MLCName = KeyText(lines, QStringLiteral("MLCName"), 2);
    const QString edwName = KeyText(lines, QStringLiteral("EDWName"), 2);
    if (edwName != QLatin1String("0"))
        beam->EDWName = edwName;

    ReadTraysAndMisc(beam, file);
    beam->numRates = KeyWhole(lines, QStringLiteral("numRates"), 2);
    for (int32_t n = 1; n <= beam->numRates; ++n) {
        const int32_t line = file.Line(NumberedKey(QStringLiteral("rate"), n), 2, 4,
                                       QStringLiteral("numRates"), beam->numRates);
        AddNewRate(beam, file.Text(line, 2), file.Number(line, 3), file.Number(line, 4));
    }

    ReadPhotonWedges(beam, file);
    PrepareBeamTables(beam);
    ReadBeamTables(beam, file, true);
    ReadOffAxisProfiles(beam, file);
}
