#include "dosimetry/PointDose.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/Conversions.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/TableInterpolation.h"
#include "core/BeamClass.h"
#include "core/Globals.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/EffectiveField.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/OffAxisRatio.h"
#include "dosimetry/SectorCrossings.h"

#include <cmath>

void DPCalcTAR(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam,
               const std::shared_ptr<DosePointClass> &point)
{
    if (!field || !beam || !point)
        return;
    DosePointClass &p = *point;
    const double d = p.calcDepth; // cm
    const double w = kSectorWeight;
    double A = 0.0; // cm² of open area seen from the point
    double S = 0.0;
    double B = 0.0;
    // Every SAR look-up is at the one depth, every backscatter look-up on the one row.
    const DepthDoseTableAtDepth SAR(beam->SAR, d);
    const FieldSizeRowReader BSF(beam->BSF, beam->EqCircle);
    for (int32_t i = 0; i < kNumSectors; ++i) {
        double aIn = 0.0, sIn = 0.0, bIn = 0.0;
        const int32_t n = UsableCrossingCount(p.xCount, p.hCrossing, p.vCrossing, i);
        if (n <= 1)
            continue;
        const std::vector<double> &hRow = p.hCrossing[size_t(i)];
        const std::vector<double> &vRow = p.vCrossing[size_t(i)];
        for (int32_t j = 1; j <= n - 1; ++j) {
            const double dx = hRow[size_t(j)] - hRow[0];
            const double dy = vRow[size_t(j)] - vRow[0];
            const double r2 = dx * dx + dy * dy;
            const double r = std::sqrt(r2); // cm in the isocentre plane
            // From an open start odd entries leave the open area; from a blocked start they
            // enter it.
            const bool outer = p.underBlock ? (j % 2 == 0) : (j % 2 == 1);
            if (!outer) {
                sIn = w * SAR.At(r);
                aIn = (w * gPi) * r2;
                bIn = w * BSF.At(r);
                continue;
            }
            const double s = w * SAR.At(r);
            A = (A + (w * gPi) * r2) - aIn;
            S = S + s;
            if (sIn > 0.0 && sIn < s)
                S = S - sIn;
            const double b = w * BSF.At(r);
            B = B + b;
            if (bIn > 0.0 && bIn < b)
                B = B - bIn;
        }
    }
    // A tiny negative area from rounding must not give a NaN diameter.
    const double D = A > 0.0 ? 2.0 * std::sqrt(A / gPi) : 0.0; // cm
    const double G = CircleEquivalentSquare(D);                // cm
    p.geometricField = G;
    p.SARsum = S;
    p.BSFsum = B;
    p.TARd0 = InterpolateTAR(beam, d + field->bolus, 0.0);
    if (p.effFields.size() < size_t(kMaxEffFields))
        p.effFields.resize(size_t(kMaxEffFields), 0.0);
    int32_t count = 0;
    p.effectiveField = GetEffFieldSizeTAR(beam, d, G, p.TARd0 + S, p.effFields, count);
    p.numEffFields = count;
}

double CalcDP(const std::shared_ptr<DosePointClass> &point, double Sc,
              const std::shared_ptr<FieldClass> &field,
              const std::shared_ptr<MachineClass> &machine, const std::shared_ptr<BeamClass> &beam)
{
    if (!point || !field || !machine || !beam)
        return 0.0;
    DosePointClass &p = *point;
    const FieldClass &f = *field;
    const BeamClass &b = *beam;

    p.OAR = CalcOARFactor(beam, p.physDepth, p.x, p.y);

    double e = 0.0; // equivalent square for the F factor, cm at the point's skin
    if (f.block && f.block->enable) {
        if (f.block->effFieldMode == BlockClass::kEffFieldGeometric)
            e = p.geometricField;
        else if (f.block->effFieldMode == BlockClass::kEffFieldScatter)
            // A TAR-table size, a square at the depth of the point: carried to the skin.
            e = EffectiveFieldAtSkin(p.effectiveField, p.SSD, p.physDepth);
    } else {
        // Jaws projected to the point's SSD (cm at the surface above the point).
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        CalcDPFSatSurface(field, point, GetBeamIsocenter(beam), x1, x2, y1, y2);
        bool fromTable = false;
        e = EquivalentSqr(x1 + x2, y2 + y1, fromTable);
    }

    // Inverse square from the depth of maximum dose to the point's depth, at the calibration
    // SSD (the bolus enters only the F factor).
    const double t = b.calibssd + p.calcDepth;
    const double q = t > 0.0 ? (b.calibssd + InterpolateDmax(beam, b.refFieldSize)) / t : 0.0;
    p.PDD = p.BSFsum > 0.0 ? ((p.TARd0 + p.SARsum) * (q * q)) / p.BSFsum : 0.0;
    p.FFactor =
        CalcFFactor(beam, p.SSD, p.physDepth, p.calcDepth, f.bolus, e, b.calibssd, b.calibdepth);
    // Without a reference phantom scatter the point's scatter is unknown: no dose rather than
    // an infinite one.
    p.Sp = b.refSp > 0.0 ? p.BSFsum / b.refSp : 0.0;

    double dose = f.MU;
    dose *= gCalibFactor;
    dose *= p.PDD;
    dose *= p.FFactor;
    dose *= p.Sp;
    dose *= Sc;
    dose *= p.SSDFactor;
    dose *= p.OAR;
    dose *= p.wedgeFactor;
    dose *= gTrayFactor;
    dose *= gMiscFactor;
    dose *= gRateFactor;
    dose *= gUserFactor;
    dose *= p.BlockFactor;
    p.dose = dose;
    return dose;
}
