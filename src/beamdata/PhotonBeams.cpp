#include "beamdata/PhotonBeams.h"

#include "beamdata/BeamModifiers.h"
#include "beamdata/Conversions.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/KeyWordValues.h"
#include "beamdata/OffAxisProfiles.h"
#include "beamdata/PolyFit.h"
#include "core/BeamClass.h"
#include "core/Globals.h"

#include <algorithm>

namespace {

constexpr int32_t kMaxAltNames = 16;

void ReadModifierList(const std::shared_ptr<BeamClass> &beam, const QStringList &lines,
                      const QString &stem, int32_t count, int32_t type)
{
    for (int32_t n = 1; n <= count; ++n) {
        const QString key = NumberedKey(stem, n);
        AddNewModifier(beam, type, KeyText(lines, key, 2), KeyText(lines, key, 4),
                       KeyNumber(lines, key, 3), QStringLiteral("none"), QStringLiteral("0"),
                       QStringLiteral("0"));
    }
}

// The physical wedges of a linac photon beam, appended after the trays and miscellaneous
// modifiers.
void ReadPhotonWedges(const std::shared_ptr<BeamClass> &beam, const QStringList &lines)
{
    beam->numWedges = KeyWhole(lines, QStringLiteral("numWedges"), 2);
    beam->numWedgeFieldSizes = KeyWhole(lines, QStringLiteral("numWedgeColumns"), 2);
    beam->wedgeX1name = KeyText(lines, QStringLiteral("wedgeX1name"), 2);
    beam->wedgeX2name = KeyText(lines, QStringLiteral("wedgeX2name"), 2);
    beam->wedgeY1name = KeyText(lines, QStringLiteral("wedgeY1name"), 2);
    beam->wedgeY2name = KeyText(lines, QStringLiteral("wedgeY2name"), 2);

    for (int32_t n = 1; n <= beam->numWedges; ++n) {
        const QString wedgeKey = NumberedKey(QStringLiteral("wedge"), n);
        AddNewModifier(beam, ModifierClass::kWedge, KeyText(lines, wedgeKey, 2), QString(), 1.0,
                       QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
        ModifierClass &wedge = *beam->modifiers.back();

        const QString altKey = NumberedKey(QStringLiteral("wedgeAltNames"), n);
        for (int32_t k = 0; k < kMaxAltNames; ++k) {
            const QString text = KeyText(lines, altKey, k + 2);
            if (text.isEmpty() || text == QLatin1String("0"))
                break;
            wedge.altNames.push_back(text);
        }

        for (int32_t j = 1; j <= beam->numWedgeFieldSizes; ++j) {
            wedge.factors.push_back(KeyNumber(lines, wedgeKey, j + 3));
            wedge.fieldSize.push_back(KeyNumber(lines, QStringLiteral("wedgeFieldSize"), j + 3));
        }

        const QString wlKey = NumberedKey(QStringLiteral("wedgeWL"), n);
        wedge.maxFieldWidth = KeyNumber(lines, wlKey, 3);
        wedge.maxFieldLength = KeyNumber(lines, wlKey, 4);
        wedge.wedgeAngle = KeyNumber(lines, wlKey, 5);
        wedge.thinEndFactor = KeyNumber(lines, wlKey, 6);
        wedge.thickEndfactor = KeyNumber(lines, wlKey, 7);
        if (!(wedge.thinEndFactor > 0))
            wedge.thinEndFactor = 1.0;
        if (!(wedge.thickEndfactor > 0)) {
            // 0.6 x the factor of the middle column (the upper middle for an even count). A
            // wedge without a factor row has no middle factor; it gets 0.6 x 1, the thick end
            // of a wedge whose central factor is neutral, rather than reading past the row.
            const size_t middle = size_t(std::max(beam->numWedgeFieldSizes, 0) / 2);
            const double middleFactor = middle < wedge.factors.size() ? wedge.factors[middle] : 1.0;
            wedge.thickEndfactor = 0.6 * middleFactor;
        }

        const int32_t columns = KeyWhole(lines, QStringLiteral("wedgeOAColumns"), 2);
        if (columns > 0) {
            const QString oaKey = NumberedKey(QStringLiteral("wedgeOA"), n);
            for (int32_t k = 0; k < columns; ++k)
                wedge.offaxisDistance.push_back(
                    KeyNumber(lines, QStringLiteral("wedgeOADistance"), k + 3));
            for (int32_t k = 0; k < columns; ++k)
                wedge.offaxisFactor.push_back(KeyNumber(lines, oaKey, k + 3));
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

void ReadTraysAndMisc(const std::shared_ptr<BeamClass> &beam, const QStringList &lines)
{
    beam->numTrays = KeyWhole(lines, QStringLiteral("numTrays"), 2);
    ReadModifierList(beam, lines, QStringLiteral("tray"), beam->numTrays, ModifierClass::kTray);
    beam->numMisc = KeyWhole(lines, QStringLiteral("numMisc"), 2);
    ReadModifierList(beam, lines, QStringLiteral("misc"), beam->numMisc, ModifierClass::kMisc);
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

void ReadBeamTables(const std::shared_ptr<BeamClass> &beam, const QStringList &lines,
                    bool extrapolateZeroField)
{
    BeamClass &b = *beam;
    // Columns: field sizes (cm; at the surface at calibssd for PDD, at depth for TMR and TAR)
    // and the rows over field size.
    const int32_t fieldSizeLine = FindKeyWordLine(lines, QStringLiteral("fieldSize"));
    const int32_t relSpScLine = FindKeyWordLine(lines, QStringLiteral("relSpSc"));
    const int32_t dmaxLine = FindKeyWordLine(lines, QStringLiteral("Dmax"));
    const int32_t relSpLine = FindKeyWordLine(lines, QStringLiteral("relSp"));
    for (int32_t j = 1; j <= b.numColumns; ++j) {
        const double s = GetKeyWordLineNumber(lines, fieldSizeLine, j + 2);
        b.PDD[0][size_t(j)] = s;
        b.TMR[0][size_t(j)] = s;
        b.TAR[0][size_t(j)] = s;
        // Radius of the circle with the square's area (cm).
        const double r = s / gSqrtPi;
        b.EqCircle.push_back(r);
        b.SAR[0][size_t(j)] = r;
        const double a = GetKeyWordLineNumber(lines, relSpScLine, j + 2);
        b.relSpSc.push_back(a);
        b.Dmax.push_back(GetKeyWordLineNumber(lines, dmaxLine, j + 2));
        const double p = GetKeyWordLineNumber(lines, relSpLine, j + 2);
        b.relSp.push_back(p);
        b.BSF.push_back(b.refSp * p);
        b.relSc.push_back(p > 0 ? a / p : 0.0);
    }
    // Depths (cm).
    const std::vector<int32_t> rowLines = NumberedKeyLines(lines, QStringLiteral("row"), b.numRows);
    for (int32_t k = 1; k <= b.numRows; ++k) {
        const double d = GetKeyWordLineNumber(lines, rowLines[size_t(k - 1)], 2);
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
            (b.*given)[size_t(k)][size_t(j)] = GetKeyWordLineNumber(lines, line, j + 2);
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

void AddNewPhotonBeam(const std::shared_ptr<BeamClass> &beam, const QStringList &lines)
{
    if (!beam)
        return;
    // Half-value layer of the block material (cm): a tenth of the file's value.
    beam->HVL = KeyNumber(lines, QStringLiteral("HVL"), 2) * 0.1;
    ReadPhotonScalars(beam, lines);
    beam->MLCFileType = KeyText(lines, QStringLiteral("MLCFileType"), 2);
    beam->MLCName = KeyText(lines, QStringLiteral("MLCName"), 2);
    const QString edwName = KeyText(lines, QStringLiteral("EDWName"), 2);
    if (edwName != QLatin1String("0"))
        beam->EDWName = edwName;

    ReadTraysAndMisc(beam, lines);
    beam->numRates = KeyWhole(lines, QStringLiteral("numRates"), 2);
    for (int32_t n = 1; n <= beam->numRates; ++n) {
        const QString key = NumberedKey(QStringLiteral("rate"), n);
        AddNewRate(beam, KeyText(lines, key, 2), KeyNumber(lines, key, 3),
                   KeyNumber(lines, key, 4));
    }

    ReadPhotonWedges(beam, lines);
    PrepareBeamTables(beam);
    ReadBeamTables(beam, lines, true);
    ReadOffAxisProfiles(beam, lines);
}
