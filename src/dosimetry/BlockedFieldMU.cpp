#include "dosimetry/BlockedFieldMU.h"

#include "beamdata/Conversions.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldResult.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorIntegration.h"

bool TakesBlockedRoad(const FieldClass &field)
{
    const BlockClass *block = field.block.get();
    return block && block->enable && block->effFieldMode == BlockClass::kEffFieldScatter &&
           block->numPoints >= 3 && block->pctBlocked > 0.0;
}

BlockedRoadResult CalcBlockedFieldMU(const std::shared_ptr<FieldClass> &field,
                                     const std::shared_ptr<BeamClass> &beam, double physDepth,
                                     double calcDepth, double isoEqSquare, MUFactors &factors)
{
    BlockedRoadResult result;
    if (!field || !beam || !field->block)
        return result;
    const FieldClass &f = *field;
    RxCalcEffectiveFieldTAR(field, beam, physDepth, calcDepth, f.bolus);
    const BlockClass &block = *f.block;
    MUFactors &m = factors;

    m.TARd0 = block.TARd0;
    m.SARsum = block.SARsum;
    m.BSF = block.BSFsum;
    m.Sc = InterpolateSc(beam, isoEqSquare);
    // A zero backscatter sum or reference scatter gives a factor of 0 (so no MU) instead of an
    // infinite or undefined one in the formula text.
    m.Sp = beam->refSp > 0.0 ? m.BSF / beam->refSp : 0.0;
    m.TAR = m.TARd0 + m.SARsum;

    if (f.setupMode == FieldClass::kSetupSAD) {
        m.TMR = m.BSF > 0.0 ? m.TAR / m.BSF : 0.0;
        m.SADFactor = beam->SADFactor;
        result.layout = MUFormulaLayout::BlockedSAD;
    } else if (f.setupMode == FieldClass::kSetupSSD) {
        // Inverse square from the depth of maximum dose to the point's depth below the surface
        // the beam enters, the bolus included: the open road's depth dose, read at depth +
        // bolus, holds the same distance.
        const double s = beam->calibssd + DepthBelowEntrySurface(f, physDepth);
        const double q =
            s > 0.0 ? (beam->calibssd + InterpolateDmax(beam, beam->refFieldSize)) / s : 0.0;
        m.PDD = m.BSF > 0.0 ? (m.TAR * q * q) / m.BSF : 0.0;
        result.inverseSquare = q * q;
        // The integration was made at the treatment SSD, so its depth dose already holds the
        // scatter of that geometry: only the distance part of F carries it from the calibration
        // SSD. The full F would multiply by its TAR ratio a second time. Its depth is the open
        // road's (below the entry surface, the bolus included), so both roads carry the same F.
        m.FFactor = CalcFDistanceFactor(f.SSD, DepthBelowEntrySurface(f, physDepth), beam->calibssd,
                                        beam->calibdepth);
        m.SSDFactor = CalcSSDFactor(f.SSD, beam->calibssd, beam->calibdepth);
        result.layout = MUFormulaLayout::BlockedSSD;
    } else {
        return result;
    }
    result.formed = true;
    // The same factor list as the formula text of the road.
    result.product = MUFactorProduct(result.layout, m, result.inverseSquare);
    result.MU = result.product > 0.0 ? f.RxDose / result.product : 0.0;
    return result;
}
