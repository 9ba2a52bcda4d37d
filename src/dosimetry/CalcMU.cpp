#include "dosimetry/CalcMU.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/Conversions.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/OutOfData.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/DosePointMU.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/WedgeFactors.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

#include <cmath>
#include <vector>

QStringList gCalcWarnings;

QString NoElectronConeWarning()
{
    return QStringLiteral("No electron cone selected");
}

// A beam serves the fields of its own modality: both use the same codes.
static_assert(BeamClass::kModalityPhoton == FieldClass::kModalityPhoton &&
              BeamClass::kModalityElectron == FieldClass::kModalityElectron);

namespace {

// The field, unit and beam that the result globals describe: those of the last CalcMU call.
// Weak, so that a deleted field is never taken for a new one at the same address.
std::weak_ptr<FieldClass> gLastField;
std::weak_ptr<MachineClass> gLastMachine;
std::weak_ptr<BeamClass> gLastBeam;

QString Quoted(const QString &text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// A name the field uses to say "no modifier".
bool NamesNothing(const QString &name)
{
    return name.isEmpty() || name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// A chosen modifier, rate, cone or cutout that the beam does not have would silently
// count as factor 1.
void CheckResolved(const QString &kind, const QString &name, int32_t index,
                   const std::shared_ptr<BeamClass> &beam)
{
    if (NamesNothing(name) || index >= 0)
        return;
    gCalcWarnings << QStringLiteral("%1 %2 is not in the beam data of %3; it was counted as 1.")
                         .arg(kind, Quoted(name), Quoted(beam->name));
}

// The dynamic wedge's angle and energy column, which its factor would otherwise replace by
// the nearest usable value without telling anyone.
void CheckDynamicWedge(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam)
{
    if (!gVarianEDW || !gVarianEDW->IsSelected(*field, *beam))
        return;
    const VarianEDWClass &edw = *gVarianEDW;
    if (!IsNumericText(field->EDWAngle)) {
        gCalcWarnings << QStringLiteral("The dynamic wedge angle %1 is not a number.")
                             .arg(Quoted(field->EDWAngle));
    } else if (Val(field->EDWAngle) > edw.GSTTangle) {
        gCalcWarnings << QStringLiteral("The dynamic wedge angle %1 exceeds the table's angle %2.")
                             .arg(Quoted(field->EDWAngle), FormatNumber(edw.GSTTangle, "##"));
    } else if (Val(field->EDWAngle) < 0.0) {
        // The factor would be read at 0 degrees, an open field, for an angle nobody can set.
        gCalcWarnings << QStringLiteral("The dynamic wedge angle %1 is below 0.")
                             .arg(Quoted(field->EDWAngle));
    }
    const QString energy = field->beamName.empty() ? QString() : field->beamName[0];
    bool hasColumn = false;
    for (int32_t j = 1; j <= edw.numColumns && size_t(j) < edw.beamNames.size(); ++j)
        hasColumn = hasColumn || edw.beamNames[size_t(j)].compare(energy, Qt::CaseInsensitive) == 0;
    if (!hasColumn) {
        gCalcWarnings << QStringLiteral("The dynamic wedge table has no column for the energy %1.")
                             .arg(Quoted(energy));
    }
}

// MU of a road: RxDose / product when the product is greater than 0; otherwise 0 with a
// warning naming the factors that made it so.
double FormMU(double rxDose, const std::vector<MUFormulaTerm> &terms)
{
    // Left to right in double precision, in the order the formula text shows the factors.
    const double product = MUFactorProduct(terms);
    const double mu = product > 0.0 ? rxDose / product : 0.0;
    if (product > 0.0 && std::isfinite(product) && std::isfinite(mu))
        return mu;
    QStringList culprits;
    for (const MUFormulaTerm &term : terms) {
        for (const MUFactor &f : term.factors) {
            if (!(f.value > 0.0) || !std::isfinite(f.value))
                culprits << QStringLiteral("%1 %2").arg(QLatin1String(f.name),
                                                        FormatNumber(f.value, "#.000"));
        }
    }
    const QString what = std::isnan(product)   ? QStringLiteral("is not a number")
                         : std::isinf(product) ? QStringLiteral("is infinite")
                         : product > 0.0       ? QStringLiteral("gives no finite MU")
                                               : QStringLiteral("is 0 or negative");
    QString text = QStringLiteral("The factor product %1").arg(what);
    if (!culprits.isEmpty())
        text += QStringLiteral(" (") + culprits.join(QStringLiteral(", ")) + QStringLiteral(")");
    gCalcWarnings << text + QStringLiteral("; no MU can be given.");
    return 0.0;
}

// The MU of a road and its formula text, both from the one factor list of its layout.
double FormRoadMU(MUFormulaLayout layout, double rxDose, double inverseSquare = 0.0)
{
    const std::vector<MUFormulaTerm> terms = MUFormulaTerms(layout, inverseSquare);
    const double mu = FormMU(rxDose, terms);
    gCalcStrg = MUFormulaText(layout, rxDose, terms);
    return mu;
}

void ResetResults()
{
    gCalcStrg.clear();
    gCalcWarnings.clear();
    gOARFactor = 0.0;
    gCalibFactor = 0.0;
    gIsodoseFactor = 0.0;
    gUserFactor = 1.0;
    gWedgeIndex = -1;
    gTrayIndex = -1;
    gMiscIndex = -1;
    gRateIndex = -1;
    gCutoutIndex = -1;
    gConeIndex = -1;
    gTarselValid = false;
}

// Checks of the frame; false (with a warning) refuses the field.
bool PassesChecks(const std::shared_ptr<FieldClass> &field,
                  const std::shared_ptr<MachineClass> &machine,
                  const std::shared_ptr<BeamClass> &beam)
{
    if (!machine) {
        gCalcWarnings << QStringLiteral("The treatment unit is not in the beam data.");
        return false;
    }
    if (!field) {
        gCalcWarnings << QStringLiteral("There is no field to calculate.");
        return false;
    }
    if (!beam) {
        gCalcWarnings << QStringLiteral("The beam is not in the beam data.");
        return false;
    }
    // D8: crossings, pctBlocked, xStart and the block's sums are brought up to date first.
    EnsureFieldRasterCurrent(field);
    const BlockClass *block = field->block.get();
    if (block && (block->numPoints > 2 || block->enable) && field->bufferDirty) {
        // xStart, pctBlocked and geometricField come from the field raster, which has not
        // been redrawn since the field changed.
        gCalcWarnings << QStringLiteral(
            "The field's block geometry is out of date; the field was not calculated.");
        return false;
    }
    if (block && block->numPoints > 2 && !field->xStart) {
        gCalcWarnings << QStringLiteral(
            "The prescription point lies under a block; the field was not calculated.");
        return false;
    }
    return true;
}

double ElectronRoad(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam)
{
    double depth = 0.0; // cm below the skin, without the bolus
    if (field->RxMode == FieldClass::kRxAtDepth) {
        depth = GetRxCalcDepth(field, beam);
    } else if (field->RxMode == FieldClass::kRxAtDmax) {
        // GetConeFactors adds the bolus back: the depth dose is read at Dmax itself.
        depth = GetRxCalcDepth(field, beam) - field->bolus;
    } else {
        gCalcWarnings << QStringLiteral("The prescription mode %1 is unknown; no MU was formed.")
                             .arg(field->RxMode);
        return 0.0;
    }
    gIsodoseFactor = GetIsodoseFactor(field);
    gCalibFactor = GetCalibFactor(beam);
    gRateFactor = GetRateFactor(field, beam, gRateIndex);
    gMiscFactor = GetMiscFactor(field, beam, gMiscIndex);
    gCutoutFactor = GetCutoutFactor(field, beam, gCutoutIndex);
    GetConeFactors(field, beam, depth, gEPDD, gEOutputFactor, gConeIndex);
    gUserFactor = field->userFactor;

    CheckResolved(QStringLiteral("Dose rate"), field->rateName, gRateIndex, beam);
    CheckResolved(QStringLiteral("Modifier"), field->miscName, gMiscIndex, beam);
    CheckResolved(QStringLiteral("Cutout"), field->cutoutName, gCutoutIndex, beam);
    CheckResolved(QStringLiteral("Cone"), field->coneName, gConeIndex, beam);
    // Without a cone the depth dose and output factor would silently count as 1.
    if (NamesNothing(field->coneName))
        gCalcWarnings << NoElectronConeWarning();

    return FormRoadMU(MUFormulaLayout::Electron, field->RxDose);
}

// The blocked road: sector integration at the prescription point, then the blocked SAD or
// SSD product. isoSquare: the jaws' equivalent square at the isocentre (cm), for Sc.
double BlockedRoad(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam,
                   double physDepth, double calcDepth, double isoSquare)
{
    const BlockedRoadResult road = CalcBlockedFieldMU(field, beam, physDepth, calcDepth, isoSquare);
    const double rxDose = field->RxDose;
    if (!road.formed) {
        gCalcWarnings << QStringLiteral("The set-up mode %1 is unknown; no MU was formed.")
                             .arg(field->setupMode);
        return 0.0;
    }
    return FormRoadMU(road.layout, rxDose, road.inverseSquare);
}

// Photon roads (cobalt-60 included). Returns the MU, 0 when the road forms none.
double PhotonRoads(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam)
{
    const double bolus = field->bolus; // cm
    // Depths of the prescription point below the skin (cm), without the bolus.
    double calcDepth = 0.0;
    double physDepth = 0.0;
    if (field->RxMode == FieldClass::kRxAtDepth) {
        calcDepth = GetRxCalcDepth(field, beam);
        physDepth = field->physDepth;
    } else if (field->RxMode == FieldClass::kRxAtDmax) {
        // Depth plus bolus is the depth of maximum dose.
        calcDepth = GetRxCalcDepth(field, beam) - bolus;
        physDepth = calcDepth;
    } else {
        gCalcWarnings << QStringLiteral("The prescription mode %1 is unknown; the depths were "
                                        "taken as 0.")
                             .arg(field->RxMode);
    }

    gWedgeFactor = GetWedgeFactor(field, beam, gWedgeIndex);
    gTrayFactor = GetTrayFactor(field, beam, gTrayIndex);
    gMiscFactor = GetMiscFactor(field, beam, gMiscIndex);
    gRateFactor = GetRateFactor(field, beam, gRateIndex);
    gIsodoseFactor = GetIsodoseFactor(field);
    gCalibFactor = GetCalibFactor(beam);
    gOARFactor = GetOARFactor(field, beam, physDepth + bolus);
    gUserFactor = field->userFactor;

    const bool dynamicWedge = gVarianEDW && gVarianEDW->IsSelected(*field, *beam);
    if (dynamicWedge)
        CheckDynamicWedge(field, beam);
    else
        CheckResolved(QStringLiteral("Wedge"), field->wedgeName, gWedgeIndex, beam);
    CheckResolved(QStringLiteral("Tray"), field->trayName, gTrayIndex, beam);
    CheckResolved(QStringLiteral("Modifier"), field->miscName, gMiscIndex, beam);
    CheckResolved(QStringLiteral("Dose rate"), field->rateName, gRateIndex, beam);
    if (field->fsMode < FieldClass::kFSAtIsocenter || field->fsMode > FieldClass::kFSAtDistance) {
        gCalcWarnings << QStringLiteral("The field-size mode %1 is unknown; the field size was "
                                        "taken as 0.")
                             .arg(field->fsMode);
    }

    const double isocenter = GetBeamIsocenter(beam); // cm from the source
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    bool fromTable = false;
    CalcFSatIso(field, isocenter, X1, X2, Y1, Y2);
    // Equivalent square of the jaws at the isocentre (cm): Sc is always read here.
    const double isoSquare = EquivalentSqr(X1 + X2, Y1 + Y2, fromTable);

    // The road: open with the jaws, open with the block's geometric equivalent field, or not
    // calculated here.
    const BlockClass *block = field->block.get();
    bool useGeometricField = false;
    if (block && block->enable) {
        if (block->effFieldMode == BlockClass::kEffFieldGeometric) {
            useGeometricField = true;
        } else if (block->effFieldMode == BlockClass::kEffFieldScatter) {
            if (block->numPoints >= 3 && block->pctBlocked > 0.0)
                return BlockedRoad(field, beam, physDepth, calcDepth, isoSquare);
        } else {
            gCalcWarnings << QStringLiteral("The block's equivalent-field mode %1 is unknown; no "
                                            "MU was formed.")
                                 .arg(block->effFieldMode);
            return 0.0;
        }
    }

    const double rxDose = field->RxDose;
    if (field->setupMode == FieldClass::kSetupSAD) {
        // Equivalent square at the depth of the point, SSD + physical depth from the source (cm).
        double depthSquare = 0.0;
        if (useGeometricField) {
            // The block's geometric field is a square at the skin: carried to the depth.
            depthSquare = block->geometricField;
            if (field->SSD > 0.0)
                depthSquare = depthSquare * (field->SSD + physDepth) / field->SSD;
        } else {
            CalcFSatDepth(field, isocenter, physDepth, X1, X2, Y1, Y2);
            depthSquare = EquivalentSqr(X1 + X2, Y1 + Y2, fromTable);
        }
        gSp = InterpolateSp(beam, depthSquare);
        gSc = InterpolateSc(beam, isoSquare);
        gTMR = InterpolateTMR(beam, calcDepth + bolus, depthSquare);
        gSADFactor = beam->SADFactor;
        return FormRoadMU(MUFormulaLayout::OpenSAD, rxDose);
    }
    if (field->setupMode == FieldClass::kSetupSSD) {
        // Equivalent square at the skin, the field's SSD from the source (cm).
        double skinSquare = 0.0;
        if (useGeometricField) {
            // The block's geometric field is already a square at the skin.
            skinSquare = block->geometricField;
        } else {
            CalcFSatSkin(field, isocenter, X1, X2, Y1, Y2);
            skinSquare = EquivalentSqr(X1 + X2, Y1 + Y2, fromTable);
        }
        gSc = InterpolateSc(beam, isoSquare);
        gSs = InterpolateSp(beam, skinSquare);
        gFFactor = CalcFFactor(beam, field->SSD, physDepth, calcDepth, bolus, skinSquare,
                               beam->calibssd, beam->calibdepth);
        gPDD = InterpolatePDD(beam, physDepth, calcDepth, bolus, skinSquare) * 0.01;
        gSSDFactor = CalcSSDFactor(field->SSD, beam->calibssd, beam->calibdepth);
        return FormRoadMU(MUFormulaLayout::OpenSSD, rxDose);
    }
    gCalcWarnings
        << QStringLiteral("The set-up mode %1 is unknown; no MU was formed.").arg(field->setupMode);
    return 0.0;
}

// Runs the prescription-point road with its look-ups recorded, and lists each look-up that
// lay outside the beam data as a cause: the clamped value it gave is not measured data.
template <typename Road> double RoadWithinData(Road road)
{
    const OutOfDataScope outOfData;
    const double mu = road();
    if (!outOfData.Entries().empty())
        gCalcWarnings << OutOfDataWarnings(outOfData.Entries());
    return mu;
}

} // namespace

double CalcMU(const std::shared_ptr<FieldClass> &field,
              const std::shared_ptr<MachineClass> &machine, const std::shared_ptr<BeamClass> &beam)
{
    ResetResults();
    gLastField = field;
    gLastMachine = machine;
    gLastBeam = beam;
    if (!PassesChecks(field, machine, beam))
        return 0.0;
    field->virgin = false;

    double mu = 0.0;
    if (field->modality != FieldClass::kModalityPhoton &&
        field->modality != FieldClass::kModalityElectron) {
        gCalcWarnings
            << QStringLiteral("The modality %1 is unknown; no MU was formed.").arg(field->modality);
    } else if (beam->modality != field->modality) {
        // The beam would be read as the other kind: photon tables for an electron field or
        // cone tables for a photon field.
        gCalcWarnings << QStringLiteral("The beam %1 is not of the field's modality; no MU was "
                                        "formed.")
                             .arg(Quoted(beam->name));
    } else if (field->modality == FieldClass::kModalityPhoton) {
        mu = RoadWithinData([&] { return PhotonRoads(field, beam); });
        // The dose points are not the prescription point: what they read is not this MU's.
        CalcDosePointDoses(field, beam, mu);
    } else {
        mu = RoadWithinData([&] { return ElectronRoad(field, beam); });
    }

    // Entered values that make the MU meaningless are named too.
    AppendInputWarnings(*field, gCalcWarnings);

    // Common end: valid exactly when nothing above left a warning.
    gTarselValid = gCalcWarnings.isEmpty();
    return mu;
}

std::shared_ptr<FieldClass> LastCalculatedField()
{
    return gLastField.lock();
}

bool IsLastCalculation(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<MachineClass> &machine,
                       const std::shared_ptr<BeamClass> &beam)
{
    return field && field == gLastField.lock() && machine == gLastMachine.lock() &&
           beam == gLastBeam.lock();
}

void CalcMUUnlessLast(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<MachineClass> &machine,
                      const std::shared_ptr<BeamClass> &beam)
{
    if (!IsLastCalculation(field, machine, beam))
        CalcMU(field, machine, beam);
}
