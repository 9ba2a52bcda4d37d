#include "dosimetry/PointDose.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/Conversions.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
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
        shared.blockTransmission =
            CalcBlockAtten(beam, field->block->name, field->block->thickness);
    return shared;
}

namespace {

// Block factor and in-air state of the point from its underBlock and the field's block.
void ApplyBlockFactor(const FieldClass &field, const BeamClass &beam, double transmission,
                      DosePointClass &p)
{
    p.inAir = false;
    p.BlockFactor = 1.0;
    const BlockClass *block = field.block.get();
    if (!p.underBlock || !block || !block->enable)
        return;
    if (block->mode == BlockClass::kShapeMLC) {
        p.BlockFactor = beam.MLCTrans;
        return;
    }
    // Any other shape is a drawn block of the chosen material. A material that lets more than
    // 99 % through ("Air") is no block: the point is in air and gets no dose.
    if (transmission > 99.0) {
        p.BlockFactor = 0.0;
        p.inAir = true;
    } else {
        p.BlockFactor = transmission * 0.01;
    }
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
    p.OAR = CalcOARFactor(beam, entryDepth, p.x, p.y);
    p.wedgeFactor = GetDPWedgeFactor(field, shared.wedgeBeam ? shared.wedgeBeam : beam, p.x, p.y);
    p.Sc = shared.Sc;
    p.trayFactor = shared.tray;
    p.miscFactor = shared.misc;
    p.rateFactor = shared.rate;
    p.userFactor = shared.user;
    if (integration == PointIntegration::Kept)
        DPCalcEffectiveFieldTAR(field, beam, point);
    else
        DPCalcEffectiveFieldTARUncached(field, beam, point);
    ApplyBlockFactor(f, b, shared.blockTransmission, p);

    // Inverse square from the depth of maximum dose to the point's depth below the surface the
    // beam enters, at the calibration SSD: a distance, so without any radiological correction.
    const double s = b.calibssd + entryDepth;
    const double q = s > 0.0 ? (b.calibssd + InterpolateDmax(beam, b.refFieldSize)) / s : 0.0;
    p.PDD = p.BSFsum > 0.0 ? (p.TARd0 + p.SARsum) * (q * q) / p.BSFsum : 0.0;
    // F keeps the open road's distance terms (the depth without bolus), so a point at the
    // prescription point gets the open field's F.
    p.FFactor = CalcFDistanceFactor(p.SSD, p.physDepth, b.calibssd, b.calibdepth);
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
    return dose;
}
