#include "dosimetry/DosePointMU.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/Conversions.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/Globals.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/EffectiveField.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/OffAxisRatio.h"
#include "dosimetry/SectorIntegration.h"
#include "dosimetry/WedgeFactors.h"

void CalcDosePointDoses(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double MU)
{
    if (!field || !beam || field->modality != FieldClass::kModalityPhoton ||
        field->numDosePoints <= 0)
        return;
    FieldClass &f = *field;
    const double iso = GetBeamIsocenter(beam);
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, iso, X1, X2, Y1, Y2);
    bool inTable = false;
    const double Sc = InterpolateSc(beam, EquivalentSqr(X1 + X2, Y1 + Y2, inTable));
    const BlockClass *block = f.block.get();
    const bool blockOn = block && block->enable;

    // The count is read again before every point; a list shorter than the count ends the loop.
    for (int32_t i = 0; i < f.numDosePoints && size_t(i) < f.dosePoint.size(); ++i) {
        const std::shared_ptr<DosePointClass> point = f.dosePoint[size_t(i)];
        if (!point)
            continue;
        DosePointClass &p = *point;
        p.inAir = false;
        p.OAR = CalcOARFactor(beam, p.physDepth, p.x, p.y);
        p.wedgeFactor = GetDPWedgeFactor(field, beam, p.x, p.y);
        p.Sc = Sc;
        p.trayFactor = gTrayFactor;
        p.miscFactor = gMiscFactor;
        p.rateFactor = gRateFactor;
        p.userFactor = gUserFactor;
        DPCalcEffectiveFieldTAR(field, beam, point);

        if (!p.underBlock || !blockOn) {
            p.BlockFactor = 1.0;
        } else if (block->mode == BlockClass::kShapeMLC) {
            p.BlockFactor = beam->MLCTrans;
        } else {
            // Any mode other than an MLC shape is a drawn block of the chosen material.
            const double T = CalcBlockAtten(beam, block->name, block->thickness); // per cent
            if (T > 99.0) {
                p.BlockFactor = 0.0;
                p.inAir = true;
            } else {
                p.BlockFactor = T * 0.01;
            }
        }

        double eq = 0.0; // cm at the point's surface
        if (blockOn) {
            // The effective field is a square at the depth of the point, the geometric field
            // one at the skin already.
            eq = block->effFieldMode == BlockClass::kEffFieldScatter
                     ? EffectiveFieldAtSkin(p.effectiveField, p.SSD, p.physDepth)
                     : p.geometricField;
        } else {
            double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
            CalcDPFSatSurface(field, point, iso, X1, X2, Y1, Y2);
            bool inTable = false;
            eq = EquivalentSqr(X1 + X2, Y1 + Y2, inTable);
        }

        const double s = beam->calibssd + p.calcDepth;
        const double r =
            s > 0.0 ? (beam->calibssd + InterpolateDmax(beam, beam->refFieldSize)) / s : 0.0;
        const double isq = r * r;
        p.PDD = p.BSFsum > 0.0 ? (p.TARd0 + p.SARsum) * isq / p.BSFsum : 0.0;
        p.FFactor = CalcFFactor(beam, p.SSD, p.physDepth, p.calcDepth, f.bolus, eq, beam->calibssd,
                                beam->calibdepth);
        // A beam without a reference scatter value gives no dose rather than an unbounded one.
        p.Sp = beam->refSp > 0.0 ? p.BSFsum / beam->refSp : 0.0;
        p.SSDFactor = CalcSSDFactor(p.SSD, beam->calibssd, beam->calibdepth);
        p.dose = MU * gCalibFactor * p.PDD * p.FFactor * p.Sp * p.Sc * p.SSDFactor * p.OAR *
                 p.wedgeFactor * p.trayFactor * p.miscFactor * p.rateFactor * p.userFactor *
                 p.BlockFactor;
    }
}
