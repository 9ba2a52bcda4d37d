#include "beamdata/Co60Beams.h"

#include "beamdata/BeamModifiers.h"
#include "beamdata/CountedBlocks.h"
#include "beamdata/KeyWordValues.h"
#include "beamdata/OffAxisProfiles.h"
#include "beamdata/PhotonBeams.h"
#include "core/BeamClass.h"
#include "platform/NumberFormat.h"
#include "platform/WallClock.h"

#include <cmath>

namespace {
// Wedges of a cobalt-60 beam: name, factor row over field size, maximum field and angle. They
// have no off-axis table and no end factors in the file; they get the same neutral end
// factors a photon wedge gets when its file gives none (1 at the thin end, 0.6 x the middle
// factor at the thick end), so the off-axis correction never multiplies by 0. Both are marked
// estimated: an MU off axis that leans on them says so.
void ReadCo60Wedges(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    const QStringList &lines = file.Lines();
    beam->numWedges = KeyWhole(lines, QStringLiteral("numWedges"), 2);
    beam->numWedgeFieldSizes = KeyWhole(lines, QStringLiteral("numWedgeColumns"), 2);
    if (beam->numWedges < 1)
        return;
    const QString wedgesKey = QStringLiteral("numWedges");
    const int32_t factorColumns = beam->numWedgeFieldSizes;
    const int32_t fieldSizeLine = file.Line(QStringLiteral("wedgeFieldSize"), 4, factorColumns + 3,
                                            QStringLiteral("numWedgeColumns"), factorColumns);
    for (int32_t n = 1; n <= beam->numWedges; ++n) {
        const QString wedgeKey = NumberedKey(QStringLiteral("wedge"), n);
        const int32_t wedgeLine =
            factorColumns > 0
                ? file.Line(wedgeKey, 4, factorColumns + 3, wedgesKey, beam->numWedges)
                : file.Line(wedgeKey, 2, 2, wedgesKey, beam->numWedges);
        AddNewModifier(beam, ModifierClass::kWedge, file.Text(wedgeLine, 2), QString(), 1.0,
                       QStringLiteral("none"), QStringLiteral("0"), QStringLiteral("0"));
        ModifierClass &wedge = *beam->modifiers.back();
        ReadWedgeFactorsAndField(wedge, n, file, wedgeLine, fieldSizeLine, factorColumns,
                                 beam->numWedges);
        wedge.thinEndFactor = 1.0;
        wedge.thinEndEstimated = true;
        wedge.thickEndEstimated = true;
        const size_t middle = size_t(std::max(beam->numWedgeFieldSizes, 0) / 2);
        wedge.thickEndfactor = 0.6 * (middle < wedge.factors.size() ? wedge.factors[middle] : 1.0);
    }
}
} // namespace

QDateTime Co60CalibrationInstant(int32_t calibYear, int32_t calibMonth, int32_t calibDay)
{
    const QDate date(calibYear, calibMonth, calibDay);
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, QTime(12, 0, 0));
}

double CalcCo60DoseRate(double calibFactor, double halfLife, int32_t calibYear, int32_t calibMonth,
                        int32_t calibDay, const QDateTime &loadInstant)
{
    const QDateTime calibration = Co60CalibrationInstant(calibYear, calibMonth, calibDay);
    if (!(halfLife > 0) || !calibration.isValid() || !loadInstant.isValid())
        return 0.0;
    // Elapsed time and half-life in minutes.
    const double t = double(calibration.secsTo(loadInstant)) / 60.0;
    const double T = halfLife * 365.25 * 24.0 * 60.0;
    const double lambda = 0.693 / T;
    return calibFactor * std::exp(-lambda * t);
}

void AddNewCo60Beam(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    if (!beam)
        return;
    const QStringList &lines = file.Lines();
    const QDateTime loadInstant = CurrentInstant();
    beam->HVL = KeyNumber(lines, QStringLiteral("HVL"), 2) * 0.1;
    beam->halfLife = KeyNumber(lines, QStringLiteral("halfLife"), 2);
    beam->calibMonth = KeyWhole(lines, QStringLiteral("calibMonth"), 2);
    beam->calibDay = KeyWhole(lines, QStringLiteral("calibDay"), 2);
    beam->calibYear = KeyWhole(lines, QStringLiteral("calibYear"), 2);
    beam->numRates = 1;

    beam->Co60doseRate = CalcCo60DoseRate(beam->calibfactor, beam->halfLife, beam->calibYear,
                                          beam->calibMonth, beam->calibDay, loadInstant);
    AddNewRate(beam,
               FormatNumber(beam->Co60doseRate, QStringLiteral("###.0")) +
                   QStringLiteral(" cGy/min"),
               1.0, beam->Co60doseRate);

    ReadPhotonScalars(beam, lines);
    ReadTraysAndMisc(beam, file);
    ReadCo60Wedges(beam, file);
    PrepareBeamTables(beam);
    ReadBeamTables(beam, file, false);
    ReadOffAxisProfiles(beam, file);
}

bool RatesNamedForTheDay(const std::shared_ptr<BeamClass> &beam)
{
    // The reader names the one rate of a photon beam of subType Co60 this way (AddNewCo60Beam);
    // the rates of a linac beam are named by its file.
    return beam && beam->subType == BeamClass::kSubTypeCobalt60 &&
           beam->modality == BeamClass::kModalityPhoton;
}
