#include "dosimetry/PointDose.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/Conversions.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldResult.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/OffAxisRatio.h"
#include "dosimetry/SectorIntegration.h"
#include "dosimetry/WedgeFactors.h"

PointDoseField PointDoseFieldFor(const std::shared_ptr<FieldClass> &field,
                                 const std::shared_ptr<BeamClass> &beam, double MU,
                                 const MUFactors &factors)
{
    PointDoseField shared;
    shared.MU = MU;
    shared.calib = factors.calib;
    shared.tray = factors.tray;
    shared.misc = factors.misc;
    shared.rate = factors.rate;
    shared.user = factors.user;
    shared.wedgeBeam = beam;
    if (!field || !beam)
        return shared;
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre
    CalcFSatIso(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
    bool inTable = false;
    shared.Sc = InterpolateSc(beam, EquivalentSqr(X1 + X2, Y1 + Y2, inTable));
    if (field->block)
        shared.blockTransmission = FieldBlockTransmission(beam, *field->block);
    return shared;
}

bool DosePointOutsideField(const DosePointClass &point)
{
    return point.underBlock && point.startPixel.rgb() == gPaleGreenC.rgb();
}

bool DosePointUnderUncountedBlock(const FieldClass &field, const DosePointClass &point)
{
    return point.underOutline && BlockNotCounted(field);
}

bool RxPointUnderUncountedBlock(const std::shared_ptr<FieldClass> &field)
{
    return field && field->rxUnderOutline && BlockNotCounted(*field);
}

namespace {

// The fraction of the beam the field's block lets through where it covers the field: 1
// without an enabled block, the beam's MLCTrans under an MLC shape, else the material's
// transmission (per cent) x 0.01.
double BlockPassing(const FieldClass &field, const BeamClass &beam, double transmission)
{
    const BlockClass *block = field.block.get();
    if (!block || !block->enable)
        return 1.0;
    if (IsMLCShape(*block))
        return beam.MLCTrans;
    return transmission * 0.01;
}

// Block factor and in-air state of the point from its underBlock and the field's block.
void ApplyBlockFactor(const FieldClass &field, const BeamClass &beam, double transmission,
                      DosePointClass &p)
{
    p.inAir = false;
    p.BlockFactor = 1.0;
    if (!p.underBlock || DosePointOutsideField(p))
        return;
    const BlockClass *block = field.block.get();
    // A drawn block of a material that lets more than 99 % through ("Air") is no block: the
    // point is in air and gets no dose.
    if (block && block->enable && !IsMLCShape(*block) && transmission > 99.0) {
        p.BlockFactor = 0.0;
        p.inAir = true;
        return;
    }
    p.BlockFactor = BlockPassing(field, beam, transmission);
}

// A point under a block or beyond the jaws. Its primary passes the block (T) or counts 0
// beyond the jaws (the beam data give no jaw transmission); the scatter of each open stretch
// of its sectors reaches it unattenuated, that of each blocked stretch through the block:
//   dose ∝ T x TAR(d, 0) + SAR of the open stretches + T x SAR of the blocked stretches.
// Written as the one factor list: TARd0, SARsum and BSFsum become those of the field without
// the block (every stretch inside the jaws; from beyond the jaws, no primary and no stretch
// outside them), so PDD and Sp are the unblocked field's at the point, and BlockFactor is the
// fraction of that depth dose the block lets through.
void ShareScatterUnderBlock(const BlockedStretchSums &stretches, double T, DosePointClass &p)
{
    const bool outside = DosePointOutsideField(p);
    const double primary = outside ? 0.0 : p.TARd0;
    const double open = p.SARsum;
    const double blocked =
        outside ? stretches.SARblocked : stretches.SARfirst + stretches.SARblocked;
    p.BSFsum += outside ? stretches.BSFblocked : stretches.BSFfirst + stretches.BSFblocked;
    p.TARd0 = primary;
    p.SARsum = open + blocked;
    const double unblocked = primary + p.SARsum;
    const double passing = (T * primary + open) + T * blocked;
    p.BlockFactor = T == 1.0 ? 1.0 : (unblocked > 0.0 ? passing / unblocked : T);
}

} // namespace

double CalcPointDose(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, const PointDoseField &shared,
                     const std::shared_ptr<DosePointClass> &point, PointIntegration integration)
{
    if (!field || !beam || !point)
        return 0.0;
    DosePointClass &p = *point;
    const FieldClass &f = *field;
    const BeamClass &b = *beam;

    // The point's depth below the surface the beam enters (cm): on an SSD set-up the bolus lies
    // between that surface and the skin, as on the open road.
    const double entryDepth = DepthBelowEntrySurface(f, p.physDepth);
    // The off-axis ratio at depth + bolus on every set-up, as the MU reads the prescription
    // point's: on an SAD set-up too, where the bolus is not part of the distance.
    p.OAR = CalcOARFactor(beam, p.physDepth + f.bolus, p.x, p.y);
    p.wedgeFactor = GetDPWedgeFactor(field, shared.wedgeBeam ? shared.wedgeBeam : beam, p.x, p.y);
    p.Sc = shared.Sc;
    p.trayFactor = shared.tray;
    p.miscFactor = shared.misc;
    p.rateFactor = shared.rate;
    p.userFactor = shared.user;
    const BlockedStretchSums stretches = integration == PointIntegration::Kept
                                             ? DPCalcEffectiveFieldTAR(field, beam, point)
                                             : DPCalcEffectiveFieldTARUncached(field, beam, point);
    ApplyBlockFactor(f, b, shared.blockTransmission, p);
    if (p.underBlock && !p.inAir)
        ShareScatterUnderBlock(stretches, BlockPassing(f, b, shared.blockTransmission), p);

    // Inverse square from the depth of maximum dose to the point's depth below the surface the
    // beam enters, at the calibration SSD: a distance, so without any radiological correction.
    const double s = b.calibssd + entryDepth;
    const double q = s > 0.0 ? (b.calibssd + InterpolateDmax(beam, b.refFieldSize)) / s : 0.0;
    p.PDD = p.BSFsum > 0.0 ? (p.TARd0 + p.SARsum) * (q * q) / p.BSFsum : 0.0;
    // F's distance terms to the same depth below the entry surface as the open road's, so a
    // point at the prescription point gets the open field's F.
    p.FFactor = CalcFDistanceFactor(p.SSD, entryDepth, b.calibssd, b.calibdepth);
    // A beam without a reference phantom scatter gives no dose rather than an unbounded one.
    p.Sp = b.refSp > 0.0 ? p.BSFsum / b.refSp : 0.0;
    p.SSDFactor = CalcSSDFactor(p.SSD, b.calibssd, b.calibdepth);

    double dose = shared.MU;
    dose *= shared.calib;
    dose *= p.PDD;
    dose *= p.FFactor;
    dose *= p.Sp;
    dose *= p.Sc;
    dose *= p.SSDFactor;
    dose *= p.OAR;
    dose *= p.wedgeFactor;
    dose *= p.trayFactor;
    dose *= p.miscFactor;
    dose *= p.rateFactor;
    dose *= p.userFactor;
    dose *= p.BlockFactor;
    p.dose = dose;
    p.notCalculated = false;
    return dose;
}
