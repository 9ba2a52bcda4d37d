#include "beamdata/Conversions.h"

#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/TableInterpolation.h"

double CalcPDDfromTMR(const std::shared_ptr<BeamClass> &beam, double d, double fs)
{
    if (!beam || d < 0.0 || fs < 0.0)
        return 0.0;
    const double f = beam->calibssd;
    if (!(f > 0.0))
        return 0.0;
    // The surface field projected to the depth of the point, where the TMR is read.
    const double atDepth = fs * (f + d) / f;
    const double dm = InterpolateDmax(beam, fs);
    const double toDmax = f + dm;
    if (!(toDmax > 0.0))
        return 0.0;
    // The surface field projected to its depth of maximum dose.
    const double atDmax = fs * toDmax / f;
    const double spAtDmax = InterpolateSp(beam, atDmax);
    if (!(spAtDmax > 0.0))
        return 0.0;
    const double inverseSquare = (toDmax / (f + d)) * (toDmax / (f + d));
    return 100.0 * InterpolateTMRTable(beam, d, atDepth) *
           (InterpolateSp(beam, atDepth) / spAtDmax) * inverseSquare;
}

double CalcTARfromTMR(const std::shared_ptr<BeamClass> &beam, double d, double fs)
{
    if (!beam || d < 0.0 || fs < 0.0)
        return 0.0;
    return InterpolateBSFRF(beam, fs) * InterpolateTMR(beam, d, fs);
}

double CalcTMRfromTAR(const std::shared_ptr<BeamClass> &beam, double d, double fs)
{
    if (!beam || d < 0.0 || fs < 0.0)
        return 0.0;
    const double backscatter = InterpolateBSFRF(beam, fs);
    if (!(backscatter > 0.0))
        return 0.0;
    return InterpolateTAR(beam, d, fs) / backscatter;
}

double CalcSADFactor(double a, double b, double c)
{
    const double q = c > 0.0 ? (a + b) / c : 0.0;
    return q * q;
}

double CalcSSDFactor(double a, double b, double c)
{
    const double q = (a + c) > 0.0 ? (b + c) / (a + c) : 0.0;
    return q * q;
}

double CalcFFactor(const std::shared_ptr<BeamClass> &beam, double SSD, double physDepth,
                   double calcDepth, double bolus, double fieldSize, double calibSSD,
                   double calibDepth)
{
    if (!beam)
        return 1.0;
    const double p = physDepth;
    // Every divisor must be positive; 0 makes the factor product non-positive, so the MU is
    // shown as invalid instead of an infinity or a sign-flipped value.
    if (!(SSD > 0.0) || !(calibSSD > 0.0) || !(SSD + p > 0.0) || !(calibSSD + calibDepth > 0.0))
        return 0.0;
    // At the calibration SSD both fields and both distances are the same, so the factor is 1 by
    // its own terms: no table is read, and a large field projected beyond the TAR table's
    // field sizes raises no warning about data the result does not depend on.
    if (SSD == calibSSD)
        return 1.0;
    const double tarDepth = calcDepth + bolus;
    const double fs1 = fieldSize * (SSD + p) / SSD;
    const double fs2 = fieldSize * (calibSSD + p) / calibSSD;
    const double t1 = InterpolateTAR(beam, tarDepth, fs1);
    const double t2 = InterpolateTAR(beam, tarDepth, fs2);
    if (!(t2 > 0.0))
        return 0.0;
    const double depthTerm = (calibSSD + p) / (SSD + p);
    const double calibTerm = (SSD + calibDepth) / (calibSSD + calibDepth);
    return ((t1 / t2) * (depthTerm * depthTerm)) * (calibTerm * calibTerm);
}

double CalcFDistanceFactor(double SSD, double physDepth, double calibSSD, double calibDepth)
{
    const double p = physDepth;
    if (!(SSD > 0.0) || !(calibSSD > 0.0) || !(SSD + p > 0.0) || !(calibSSD + calibDepth > 0.0))
        return 0.0;
    const double depthTerm = (calibSSD + p) / (SSD + p);
    const double calibTerm = (SSD + calibDepth) / (calibSSD + calibDepth);
    return (depthTerm * depthTerm) * (calibTerm * calibTerm);
}
