#pragma once

// Conversions between the depth-dose quantities of a photon or cobalt-60 beam, and the
// distance factors (SAD, SSD inverse square, Mayneord F factor).
//
// Planes: the PDD table's field sizes are sides of square fields at the surface at calibssd;
// those of the TMR and TAR tables and of the BSF row are at the depth of the point.

#include "core/BeamClass.h"

#include <memory>

// PDD (per cent) at depth d (cm) for the square field of side fs (cm at the surface at
// calibssd, the PDD table's column heading): with f = calibssd, dm = Dmax(fs),
// PDD = 100 * TMR(d, fs * (f + d) / f) * Sp(fs * (f + d) / f) / Sp(fs * (f + dm) / f) *
// ((f + dm) / (f + d))^2, the exact inverse of CalcTMRfromPDD. 0 without a beam, for a
// negative d or fs, and when f, f + dm or Sp at the depth of maximum dose is not positive.
double CalcPDDfromTMR(const std::shared_ptr<BeamClass> &beam, double d, double fs);

// TAR at depth d (cm) for the square field of side fs (cm at that depth): BSF(fs) * TMR(d, fs).
// 0 without a beam or for a negative d or fs.
double CalcTARfromTMR(const std::shared_ptr<BeamClass> &beam, double d, double fs);

// TMR at depth d (cm) for the square field of side fs (cm at that depth): TAR(d, fs) / BSF(fs).
// 0 without a beam, for a negative d or fs, or when the backscatter factor is not positive.
double CalcTMRfromTAR(const std::shared_ptr<BeamClass> &beam, double d, double fs);

// ((a + b) / c)^2; 0 when c is not greater than 0. The beam's SADFactor is
// CalcSADFactor(calibssd, calibdepth, isocenter), all cm.
double CalcSADFactor(double a, double b, double c);

// ((b + c) / (a + c))^2; 0 when a + c is not greater than 0. Called with a = the SSD of the
// field or point, b = calibssd, c = calibdepth (cm): the inverse square from the calibration
// point to the point at the treatment SSD.
double CalcSSDFactor(double a, double b, double c);

// Mayneord F factor between the treatment SSD and the calibration SSD calibSSD (cm), for a
// point physDepth (cm) below the surface the SSD reaches (the bolus surface on an SSD set-up
// with bolus: the caller adds the bolus) whose tissue ratios are read at calcDepth + bolus
// (cm), for a square field of side fieldSize (cm at the surface) and the calibration depth
// calibDepth (cm): TAR(depth, fs1) / TAR(depth, fs2) * ((calibSSD + p) / (SSD + p))^2 *
// ((SSD + calibDepth) / (calibSSD + calibDepth))^2, p = physDepth, fs1 and fs2 the field
// projected to that depth from the two SSDs. 1 without a beam, and 1 without a table look-up when
// SSD equals calibSSD; 0 when a distance it divides by, or the TAR at the calibration SSD, is not
// positive.
double CalcFFactor(const std::shared_ptr<BeamClass> &beam, double SSD, double physDepth,
                   double calcDepth, double bolus, double fieldSize, double calibSSD,
                   double calibDepth);

// The distance part of the F factor alone: ((calibSSD + p) / (SSD + p))^2 * ((SSD + calibDepth)
// / (calibSSD + calibDepth))^2, p the depth below the surface the SSD reaches (cm, the bolus
// included on an SSD set-up), all distances cm. A depth dose built from a sector integration at
// the treatment SSD already holds the change of scatter with SSD, so only this part carries it
// from the calibration SSD; the TAR ratio of CalcFFactor would count that change twice. 0 when a
// distance it divides by is not positive.
double CalcFDistanceFactor(double SSD, double physDepth, double calibSSD, double calibDepth);
