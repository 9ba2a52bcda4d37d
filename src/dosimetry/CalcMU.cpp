#include "dosimetry/CalcMU.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/Conversions.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/OutOfData.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/EdgeTolerance.h"
#include "core/MachineClass.h"
#include "core/RateClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/LostKeys.h"
#include "document/LostValuesRead.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/DosePointMU.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRelationChecks.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/SectorIntegration.h"
#include "dosimetry/WedgeFactors.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

#include <cmath>
#include <optional>
#include <vector>

QString NoElectronConeWarning()
{
    return QStringLiteral("No electron cone selected");
}

QString LostKeysWarning(const LostKeys &lost)
{
    if (lost.Keys() == QStringList{LostKeys::kWholeSection.toString()})
        return QStringLiteral("Missing from the patient file: this field's whole section. It "
                              "opened as a new field; clear the field to use it as one.");
    return QStringLiteral("Missing from the patient file: %1. Each was read as 0 (a text as "
                          "\"0\", a switch as off); set each again, or clear the field.")
        .arg(lost.Text());
}

// A beam serves the fields of its own modality: both use the same codes.
static_assert(BeamClass::kModalityPhoton == FieldClass::kModalityPhoton &&
              BeamClass::kModalityElectron == FieldClass::kModalityElectron);

namespace {

QString Quoted(const QString &text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// A chosen modifier, rate, cone or cutout that the beam does not have would silently
// count as factor 1.
void CheckResolved(QStringList &warnings, const QString &kind, const QString &name, int32_t index,
                   const std::shared_ptr<BeamClass> &beam)
{
    if (IsNoneName(name) || index >= 0)
        return;
    warnings << QStringLiteral("%1 %2 is not in the beam data of %3; it was counted as 1.")
                    .arg(kind, Quoted(name), Quoted(beam->name));
}

// The dynamic wedge's angle and energy column, which its factor would otherwise replace by
// the nearest usable value without telling anyone.
void CheckDynamicWedge(QStringList &warnings, const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam)
{
    if (!gVarianEDW || !gVarianEDW->IsSelected(*field, *beam))
        return;
    const VarianEDWClass &edw = *gVarianEDW;
    double angle = 0.0; // degrees
    if (!ReadWholeNumber(field->EDWAngle, angle)) {
        warnings << QStringLiteral("The dynamic wedge angle %1 is not a number.")
                        .arg(Quoted(field->EDWAngle));
    } else if (angle > edw.GSTTangle) {
        warnings << QStringLiteral("The dynamic wedge angle %1 exceeds the table's angle %2.")
                        .arg(Quoted(field->EDWAngle), FormatNumber(edw.GSTTangle, "##"));
    } else if (angle < 0.0) {
        // The factor would be read at 0 degrees, an open field, for an angle nobody can set.
        warnings << QStringLiteral("The dynamic wedge angle %1 is below 0.")
                        .arg(Quoted(field->EDWAngle));
    }
    // The dynamic wedge sweeps a Y jaw: its heel lies toward Y1 or Y2. Toward an X jaw its
    // factor reads 0, and the cause is the orientation, not the factor.
    if (field->wedgeOrientation == FieldClass::kWedgeHeelX1 ||
        field->wedgeOrientation == FieldClass::kWedgeHeelX2) {
        warnings << QStringLiteral("The dynamic wedge sweeps a Y jaw, so its heel lies toward Y1 "
                                   "or Y2; the wedge orientation wedgeOrientation %1 (heel %2) "
                                   "names an X jaw, which no dynamic wedge gives.")
                        .arg(field->wedgeOrientation)
                        .arg(field->wedgeOrientation == FieldClass::kWedgeHeelX1
                                 ? QStringLiteral("X1")
                                 : QStringLiteral("X2"));
    }
    const QString energy = field->beamName.empty() ? QString() : field->beamName[0];
    bool hasColumn = false;
    for (int32_t j = 1; j <= edw.numColumns && size_t(j) < edw.beamNames.size(); ++j)
        hasColumn = hasColumn || edw.beamNames[size_t(j)].compare(energy, Qt::CaseInsensitive) == 0;
    if (!hasColumn) {
        warnings << QStringLiteral("The dynamic wedge table has no column for the energy %1.")
                        .arg(Quoted(energy));
    }
}

// A wedge factor off axis blended toward an end factor the beam data do not give is a guess
// (a cobalt-60 W45 3 cm toward its thin end reads 0.730 where its axis reads 0.550): the value
// is kept, but an MU that rests on it by more than the tolerance is not data.
void CheckWedgeEstimate(QStringList &warnings, const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    if (const std::optional<WedgeFactorEstimate> estimate = EstimatedWedgeFactorAtRx(field, beam))
        warnings << WedgeEstimateText(*estimate, beam->name);
}

// MU of a road: RxDose / product when the product is greater than 0; otherwise 0 with a
// warning naming the factors that made it so.
double FormMU(QStringList &warnings, double rxDose, const std::vector<MUFormulaTerm> &terms)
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
    warnings << text + QStringLiteral("; no MU can be given.");
    return 0.0;
}

// The MU of a road and its formula text, both from the one factor list of its layout.
double FormRoadMU(FieldResult &r, MUFormulaLayout layout, double rxDose, double inverseSquare = 0.0)
{
    r.terms = MUFormulaTerms(layout, r.factors, inverseSquare);
    const double mu = FormMU(r.warnings, rxDose, r.terms);
    r.formula = MUFormulaText(layout, rxDose, r.terms);
    return mu;
}

// Names the prescription point and the jaw opening it lies outside, both at the isocentre.
QString RxOutsideJawsText(const FieldClass &field, double X1, double X2, double Y1, double Y2)
{
    const auto cm = [](double value) { return FormatNumber(value, QStringLiteral("-#0.0")); };
    const bool offAxis = field.axisMode == FieldClass::kAxisOffAxis;
    return QStringLiteral("The prescription point (X %1, Y %2 cm) lies outside the jaw opening "
                          "(X %3 to %4, Y %5 to %6 cm at the isocentre)")
        .arg(cm(offAxis ? field.RxOffAxisX : 0.0), cm(offAxis ? field.RxOffAxisY : 0.0), cm(-X1),
             cm(X2), cm(-Y1), cm(Y2));
}

// Names the prescription point lying off axis outside the opening of the electron field's cone
// (the cone's nominal width and length, cm at the isocentre, centred on the axis); empty for a
// point inside it by more than the edge tolerance, a central-axis prescription, or a cone the
// beam does not have (the electron road names that). The electron road reads the cone's
// central-axis depth dose and output, which hold off axis only inside the cone's opening.
QString RxOutsideConeText(const FieldClass &field, const std::shared_ptr<BeamClass> &beam)
{
    if (field.modality != FieldClass::kModalityElectron ||
        field.axisMode != FieldClass::kAxisOffAxis)
        return QString();
    const int32_t c = GetConeIndex(beam, field.coneName);
    if (c < 0 || size_t(c) >= beam->cone.size() || !beam->cone[size_t(c)])
        return QString();
    const ConeClass &cone = *beam->cone[size_t(c)];
    const double halfWidth = 0.5 * cone.width;   // cm at the isocentre
    const double halfLength = 0.5 * cone.length; // cm at the isocentre
    if (Edge::Between(field.RxOffAxisX, -halfWidth, halfWidth) &&
        Edge::Between(field.RxOffAxisY, -halfLength, halfLength))
        return QString();
    const auto cm = [](double value) { return FormatNumber(value, QStringLiteral("-#0.0")); };
    return QStringLiteral("The prescription point (X %1, Y %2 cm) lies outside the opening of the "
                          "cone %3 (X %4 to %5, Y %6 to %7 cm at the isocentre); the field was "
                          "not calculated.")
        .arg(cm(field.RxOffAxisX), cm(field.RxOffAxisY), Quoted(cone.name), cm(-halfWidth),
             cm(halfWidth), cm(-halfLength), cm(halfLength));
}

// Checks of the frame; false (with a warning) refuses the field.
bool PassesChecks(QStringList &warnings, const std::shared_ptr<FieldClass> &field,
                  const std::shared_ptr<MachineClass> &machine,
                  const std::shared_ptr<BeamClass> &beam)
{
    if (!machine) {
        warnings << QStringLiteral("The treatment unit is not in the beam data.");
        return false;
    }
    if (!field) {
        warnings << QStringLiteral("There is no field to calculate.");
        return false;
    }
    if (!beam) {
        warnings << QStringLiteral("The beam is not in the beam data.");
        return false;
    }
    // The crossings, pctBlocked, xStart and the block's sums are brought up to date first.
    EnsureFieldRasterCurrent(field);
    const BlockClass *block = field->block.get();
    if (block && (block->numPoints > 2 || block->enable) && field->bufferDirty) {
        // xStart, pctBlocked and geometricField come from the field raster, which has not
        // been redrawn since the field changed.
        warnings << QStringLiteral(
            "The field's block geometry is out of date; the field was not calculated.");
        return false;
    }
    // An electron field is calculated on its central axis: a point outside its cone gets none of
    // that dose. The cone is the cause even where a cutout's outline or the jaws would also keep
    // the point out: the cutout lies in the cone's opening.
    if (const QString outside = RxOutsideConeText(*field, beam); !outside.isEmpty()) {
        warnings << outside;
        return false;
    }
    // An electron field without a cone (none chosen, or one the beam data lack) has no field
    // for its cutout to lie in: the point is outside every shape, and the cause is the cone,
    // which its road names.
    const bool electronWithoutCone =
        field->modality == FieldClass::kModalityElectron && GetConeIndex(beam, field->coneName) < 0;
    // A block that is not counted blocks nothing: its prescription point is judged as the open
    // field's is, by the roads that follow.
    if (block && block->numPoints > 2 && !BlockNotCounted(*field) && !field->xStart &&
        !electronWithoutCone) {
        // The raster's start pixel is dark under a jaw as under a block: name which it is.
        double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre
        CalcFSatIso(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
        if (RxPointInsideJaws(*field, X1, X2, Y1, Y2))
            warnings << QStringLiteral(
                "The prescription point lies under a block; the field was not calculated.");
        else
            warnings << RxOutsideJawsText(*field, X1, X2, Y1, Y2) +
                            QStringLiteral("; the field was not calculated.");
        return false;
    }
    return true;
}

// Names the prescription depth (below the skin, and under the bolus where there is one) and the
// beam's practical range.
QString BeyondPracticalRangeWarning(const FieldClass &field, double depth, const BeamClass &beam)
{
    const auto cm = [](double value, const char *mask) {
        return FormatNumber(value, QString::fromLatin1(mask)) + QStringLiteral(" cm");
    };
    // The depth as finely as Rp, so a depth just beyond it never reads as Rp or less.
    const QString where = field.bolus != 0.0
                              ? QStringLiteral("%1 under %2 of bolus")
                                    .arg(cm(depth, "-##.00"), cm(field.bolus, "-##.00"))
                              : cm(depth, "-##.00");
    return QStringLiteral("The prescription depth (%1) lies beyond the practical range of %2 "
                          "(Rp %3): the depth dose there is the photon tail, not the electrons' "
                          "dose.")
        .arg(where, Quoted(beam.name), cm(beam.Rp, "-##.00"));
}

double ElectronRoad(FieldResult &r, const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam)
{
    double depth = 0.0; // cm below the skin, without the bolus
    if (field->RxMode == FieldClass::kRxAtDepth) {
        depth = GetRxCalcDepth(field, beam);
    } else if (field->RxMode == FieldClass::kRxAtDmax) {
        // GetConeFactors adds the bolus back: the depth dose is read at Dmax itself.
        depth = GetRxCalcDepth(field, beam) - field->bolus;
    } else {
        r.warnings << QStringLiteral("The prescription mode %1 is unknown; no MU was formed.")
                          .arg(field->RxMode);
        return 0.0;
    }
    r.factors.isodose = GetIsodoseFactor(field);
    r.factors.calib = GetCalibFactor(beam);
    r.factors.rate = GetRateFactor(field, beam, r.indexes.rate);
    r.factors.misc = GetMiscFactor(field, beam, r.indexes.misc);
    r.factors.cutout = GetCutoutFactor(field, beam, r.indexes.cutout);
    GetConeFactors(field, beam, depth, r.factors.EPDD, r.factors.EOutput, r.indexes.cone);
    r.factors.user = field->userFactor;

    CheckResolved(r.warnings, QStringLiteral("Dose rate"), field->rateName, r.indexes.rate, beam);
    CheckResolved(r.warnings, QStringLiteral("Modifier"), field->miscName, r.indexes.misc, beam);
    CheckResolved(r.warnings, QStringLiteral("Cutout"), field->cutoutName, r.indexes.cutout, beam);
    CheckResolved(r.warnings, QStringLiteral("Cone"), field->coneName, r.indexes.cone, beam);
    // Without a cone the depth dose and output factor would silently count as 1.
    if (IsNoneName(field->coneName))
        r.warnings << NoElectronConeWarning();
    // Beyond the practical range the cone's table gives only the photon tail, a few per cent:
    // a prescription there asks for many times the dose the electrons give anywhere.
    const double belowSurface = depth + field->bolus; // cm, where the depth dose was read
    if (beam->Rp > 0.0 && belowSurface > beam->Rp)
        r.warnings << BeyondPracticalRangeWarning(*field, depth, *beam);

    return FormRoadMU(r, MUFormulaLayout::Electron, field->RxDose);
}

// The blocked road: sector integration at the prescription point, then the blocked SAD or
// SSD product. isoSquare: the jaws' equivalent square at the isocentre (cm), for Sc.
double BlockedRoad(FieldResult &r, const std::shared_ptr<FieldClass> &field,
                   const std::shared_ptr<BeamClass> &beam, double physDepth, double calcDepth,
                   double isoSquare)
{
    const BlockedRoadResult road =
        CalcBlockedFieldMU(field, beam, physDepth, calcDepth, isoSquare, r.factors);
    const double rxDose = field->RxDose;
    if (!road.formed) {
        r.warnings << QStringLiteral("The set-up mode %1 is unknown; no MU was formed.")
                          .arg(field->setupMode);
        return 0.0;
    }
    return FormRoadMU(r, road.layout, rxDose, road.inverseSquare);
}

// Photon roads (cobalt-60 included). Returns the MU, 0 when the road forms none.
double PhotonRoads(FieldResult &r, const std::shared_ptr<FieldClass> &field,
                   const std::shared_ptr<BeamClass> &beam)
{
    // The off-axis ratio would read 0 for a position that names none, and the product would
    // name the OAR instead of the value that made it so.
    if (field->axisMode != FieldClass::kAxisCentral &&
        field->axisMode != FieldClass::kAxisOffAxis) {
        r.warnings << UnknownAxisModeWarning(field->axisMode);
        return 0.0;
    }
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
        r.warnings << QStringLiteral("The prescription mode %1 is unknown; the depths were "
                                     "taken as 0.")
                          .arg(field->RxMode);
    }

    r.factors.wedge = GetWedgeFactor(field, beam, r.indexes.wedge);
    r.factors.tray = GetTrayFactor(field, beam, r.indexes.tray);
    r.factors.misc = GetMiscFactor(field, beam, r.indexes.misc);
    r.factors.rate = GetRateFactor(field, beam, r.indexes.rate);
    r.factors.isodose = GetIsodoseFactor(field);
    r.factors.calib = GetCalibFactor(beam);
    r.factors.OAR = GetOARFactor(field, beam, physDepth + bolus);
    r.factors.user = field->userFactor;

    const bool dynamicWedge = gVarianEDW && gVarianEDW->IsSelected(*field, *beam);
    if (dynamicWedge)
        CheckDynamicWedge(r.warnings, field, beam);
    else
        CheckResolved(r.warnings, QStringLiteral("Wedge"), field->wedgeName, r.indexes.wedge, beam);
    CheckWedgeEstimate(r.warnings, field, beam);
    CheckResolved(r.warnings, QStringLiteral("Tray"), field->trayName, r.indexes.tray, beam);
    CheckResolved(r.warnings, QStringLiteral("Modifier"), field->miscName, r.indexes.misc, beam);
    CheckResolved(r.warnings, QStringLiteral("Dose rate"), field->rateName, r.indexes.rate, beam);
    if (field->fsMode < FieldClass::kFSAtIsocenter || field->fsMode > FieldClass::kFSAtDistance) {
        r.warnings << QStringLiteral("The field-size mode %1 is unknown; the field size was "
                                     "taken as 0.")
                          .arg(field->fsMode);
    }

    const double isocenter = GetBeamIsocenter(beam); // cm from the source
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    bool fromTable = false;
    CalcFSatIso(field, isocenter, X1, X2, Y1, Y2);
    // Equivalent square of the jaws at the isocentre (cm): Sc is always read here.
    const double isoSquare = EquivalentSqr(X1 + X2, Y1 + Y2, fromTable);
    r.isoSquare = isoSquare;

    // The road: open with the jaws, open with the block's geometric equivalent field, or not
    // calculated here.
    const BlockClass *block = field->block.get();
    bool useGeometricField = false;
    if (block && block->enable) {
        if (block->effFieldMode == BlockClass::kEffFieldGeometric) {
            useGeometricField = true;
        } else if (block->effFieldMode == BlockClass::kEffFieldScatter) {
            if (block->numPoints >= 3 && block->pctBlocked > 0.0)
                return BlockedRoad(r, field, beam, physDepth, calcDepth, isoSquare);
        } else {
            r.warnings << QStringLiteral("The block's equivalent-field mode %1 is unknown; no "
                                         "MU was formed.")
                              .arg(block->effFieldMode);
            return 0.0;
        }
    }

    // The open roads read open-field tables at the prescription point; a point the jaws cover
    // gets only their transmission and some scatter, so that MU would deliver far more than
    // the prescription inside the field. The MU and its formula are still shown, in red.
    if (!RxPointInsideJaws(*field, X1, X2, Y1, Y2))
        r.warnings << RxOutsideJawsText(*field, X1, X2, Y1, Y2) +
                          QStringLiteral("; the open-field MU does not hold there.");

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
        r.rxSquare = depthSquare;
        r.factors.Sp = InterpolateSp(beam, depthSquare);
        r.factors.Sc = InterpolateSc(beam, isoSquare);
        r.factors.TMR = InterpolateTMR(beam, calcDepth + bolus, depthSquare);
        r.factors.SADFactor = beam->SADFactor;
        return FormRoadMU(r, MUFormulaLayout::OpenSAD, rxDose);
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
        r.rxSquare = skinSquare;
        r.factors.Sc = InterpolateSc(beam, isoSquare);
        r.factors.Ss = InterpolateSp(beam, skinSquare);
        // F's distances and projections run to the depth below the surface the SSD reaches:
        // the bolus counts as tissue, as in the depth-dose look-up.
        r.factors.FFactor =
            CalcFFactor(beam, field->SSD, DepthBelowEntrySurface(*field, physDepth), calcDepth,
                        bolus, skinSquare, beam->calibssd, beam->calibdepth);
        r.factors.PDD = InterpolatePDD(beam, physDepth, calcDepth, bolus, skinSquare) * 0.01;
        r.factors.SSDFactor = CalcSSDFactor(field->SSD, beam->calibssd, beam->calibdepth);
        return FormRoadMU(r, MUFormulaLayout::OpenSSD, rxDose);
    }
    r.warnings
        << QStringLiteral("The set-up mode %1 is unknown; no MU was formed.").arg(field->setupMode);
    return 0.0;
}

// Runs the prescription-point road with its look-ups recorded, and lists each look-up that
// lay outside the beam data as a cause: the clamped value it gave is not measured data.
template <typename Road> double RoadWithinData(FieldResult &r, Road road)
{
    const OutOfDataScope outOfData;
    const double mu = road();
    if (!outOfData.Entries().empty())
        r.warnings << OutOfDataWarnings(outOfData.Entries());
    return mu;
}

// The treatment time at the field's dose rate, for the result box beside a linac's MU.
double MinutesAtRate(const FieldResult &r, const BeamClass &beam)
{
    const auto &rates = beam.rate;
    const int32_t k = r.indexes.rate;
    if (r.cobalt || k < 0 || size_t(k) >= rates.size() || !rates[size_t(k)] ||
        !(rates[size_t(k)]->doseRate > 0.0))
        return 0.0;
    return r.MU / rates[size_t(k)]->doseRate;
}

} // namespace

FieldResult CalcMU(const std::shared_ptr<FieldClass> &field,
                   const std::shared_ptr<MachineClass> &machine,
                   const std::shared_ptr<BeamClass> &beam)
{
    FieldResult r;
    // Values the field's file did not give are the reader's, not the user's: no MU rests on
    // them. Named first, as they may be what the causes below come from. A lost value this
    // field's road does not read (the cone of a photon field) stops nothing.
    if (field) {
        if (const LostKeys read = LostKeysOfMU(*field); !read.IsEmpty())
            r.warnings << LostKeysWarning(read);
    }
    // Nothing below writes beam data: the prescription point and the dose points compare the
    // beam's scatter tables with their kept copy once between them.
    const SteadyBeamTablesScope steadyTables;
    // A point's dose is this calculation's or none: a field refused below leaves no dose of an
    // earlier calculation, with factors of another, on its points.
    ForgetDosePointDoses(field);
    if (!PassesChecks(r.warnings, field, machine, beam))
        return r;
    r.calculated = true;
    r.cobalt = beam->subType == BeamClass::kSubTypeCobalt60;

    double mu = 0.0;
    if (field->modality != FieldClass::kModalityPhoton &&
        field->modality != FieldClass::kModalityElectron) {
        r.warnings << UnknownModalityWarning(field->modality);
    } else if (beam->modality != field->modality) {
        // The beam would be read as the other kind: photon tables for an electron field or
        // cone tables for a photon field.
        r.warnings << QStringLiteral("The beam %1 is not of the field's modality; no MU was "
                                     "formed.")
                          .arg(Quoted(beam->name));
    } else if (field->modality == FieldClass::kModalityPhoton) {
        mu = RoadWithinData(r, [&] { return PhotonRoads(r, field, beam); });
        // The open field's MU is right for a block that is not counted, but a user who drew the
        // prescription point under the block may well have meant it to count: say so, the way
        // a dose point there does, without making the MU invalid.
        if (RxPointUnderUncountedBlock(field))
            r.notes << kRxUnderUncountedBlockNote;
        // The dose points are not the prescription point: what they read is not this MU's.
        CalcDosePointDoses(field, beam, mu, r.factors);
        for (int32_t i = 0; i < field->numDosePoints && size_t(i) < field->dosePoint.size(); ++i)
            r.pointDoses.push_back(field->dosePoint[size_t(i)] ? field->dosePoint[size_t(i)]->dose
                                                               : 0.0);
    } else {
        mu = RoadWithinData(r, [&] { return ElectronRoad(r, field, beam); });
    }
    r.MU = mu;
    r.minutes = MinutesAtRate(r, *beam);
    if (const BlockClass *block = field->block.get()) {
        r.pctBlocked = block->pctBlocked;
        r.geometricField = block->geometricField;
        r.effectiveField = block->effectiveField;
    }

    // Entered values that make the MU meaningless are named too, and values no control gives:
    // jaws the unit cannot set among them, whatever brought them.
    AppendInputWarnings(*field, r.warnings);
    AppendValueWarnings(*field, r.warnings);
    AppendJawLimitWarnings(*field, beam, r.warnings);
    // And relations between values that the window keeps and a file may break.
    AppendRelationWarnings(*field, beam, r.warnings);

    // Common end: valid exactly when nothing above left a warning.
    r.valid = r.warnings.isEmpty();
    return r;
}

FieldResult CalcAndStoreMU(const std::shared_ptr<FieldClass> &field,
                           const std::shared_ptr<MachineClass> &machine,
                           const std::shared_ptr<BeamClass> &beam)
{
    if (!field)
        return FieldResult();
    FieldResult result = beam ? CalcMU(field, machine, beam) : FieldResult();
    if (!beam) {
        // A unit or beam the file did not give is a cause like any other, found or not.
        if (const LostKeys read = LostKeysOfMU(*field); !read.IsEmpty())
            result.warnings << LostKeysWarning(read);
        // Without a beam the field names what it holds that no beam can be found by: a unit
        // the beam data lack, or a modality that names none.
        if (!IsNoneName(field->machineName) && GetMachineIndex(gMachines, field->machineName) < 0)
            result.warnings << QStringLiteral("The unit %1 (machineName) is not in the beam data.")
                                   .arg(Quoted(field->machineName));
        if (field->modality != FieldClass::kModalityPhoton &&
            field->modality != FieldClass::kModalityElectron)
            result.warnings << UnknownModalityWarning(field->modality);
    }
    field->MU = result.MU;
    field->tpsRatio = field->TPSMU > 0.0 ? field->MU / field->TPSMU : 0.0;
    return result;
}
