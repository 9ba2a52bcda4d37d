#include "beamdata/DepthDoseTables.h"

#include "beamdata/FieldSizeFactors.h"
#include "beamdata/TableInterpolation.h"

double InterpolateTMR(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    return InterpolateTMRTable(beam, depth, fieldSize);
}

double InterpolateTAR(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    if (!beam)
        return 0.0;
    return InterpolateDepthDoseTable(beam->TAR, depth, fieldSize, TARTableSource(*beam));
}

double InterpolateSAR(const std::shared_ptr<BeamClass> &beam, double depth, double radius)
{
    if (!beam)
        return 0.0;
    return InterpolateDepthDoseTable(beam->SAR, depth, radius, SARTableSource(*beam));
}

double InterpolatePDD(const std::shared_ptr<BeamClass> &beam, double physDepth, double calcDepth,
                      double bolus, double fieldSize)
{
    if (!beam)
        return 0.0;
    const double lookupDepth = calcDepth + bolus;
    if (lookupDepth < 0.0)
        return 0.0;
    double pdd = InterpolatePDDTable(beam, lookupDepth, fieldSize);
    if (calcDepth != physDepth) {
        // Both distances from the source run through the bolus: the table's depths are below
        // the surface the beam enters, as the look-up depth is.
        const double f = beam->calibssd;
        const double calcDistance = lookupDepth + f;
        const double physDistance = physDepth + bolus + f;
        if (physDistance > 0.0)
            pdd = ((calcDistance * calcDistance) / (physDistance * physDistance)) * pdd;
    }
    return pdd;
}

double CalcTMRfromPDD(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize)
{
    if (!beam || depth < 0.0 || fieldSize < 0.0)
        return 0.0;
    const double f = beam->calibssd;
    const double c = f + depth;
    // The field projected back to the surface, where the PDD table's field sizes are defined.
    const double s0 = c > 0.0 ? fieldSize * f / c : 0.0;
    // Source to the depth of maximum dose of that surface field (cm).
    const double g = InterpolateDmax(beam, s0) + f;
    const double r = g > 0.0 ? c / g : 0.0;
    // The surface field projected to the depth of maximum dose.
    const double sm = f > 0.0 ? s0 * g / f : 0.0;
    const double pdd = InterpolatePDDTable(beam, depth, s0);
    // A phantom-scatter factor of 0 or less is not beam data; 0 rather than an infinity keeps
    // a derived table finite.
    const double spAtDepth = InterpolateSp(beam, fieldSize);
    if (!(spAtDepth > 0.0))
        return 0.0;
    return ((pdd * 0.01) * (r * r)) * (InterpolateSp(beam, sm) / spAtDepth);
}
