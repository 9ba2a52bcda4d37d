#pragma once

// Look-ups of the beam's TMR, TAR, SAR and PDD tables at a depth and a field size, all by the
// bilinear rule of InterpolateDepthDoseTable (clamped outside, 1 for a table without data), and
// the conversion of the PDD table into TMR values used while the tables are built. While an
// OutOfDataScope is open, a depth, field size or radius outside a table is recorded, naming the
// table and the beam (OutOfData.h).

#include "core/BeamClass.h"

#include <memory>

// TMR at depth (cm) for a square field of side fieldSize (cm at that depth). 0 without a beam.
double InterpolateTMR(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize);

// TAR at depth (cm) for a square field of side fieldSize (cm at that depth). Field size 0 gives
// the first column (the zero-field column when the table has one). 0 without a beam.
double InterpolateTAR(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize);

// Scatter-air ratio at depth (cm) for a circular field of the given radius (cm at that depth).
// 0 without a beam.
double InterpolateSAR(const std::shared_ptr<BeamClass> &beam, double depth, double radius);

// Percentage depth dose (per cent) for a square field of side fieldSize (cm at the surface at
// calibssd). physDepth and calcDepth are cm below the skin, bolus the cm of bolus on it. The
// table is read at calcDepth + bolus (cm); when the calculation depth differs from the physical
// depth, the value is moved from the one to the other by the inverse square
// ((calibssd + calcDepth + bolus) / (calibssd + physDepth + bolus))^2, both depths taken below
// the surface the beam enters, as the blocked road takes its distance. 0 without a beam or for
// a look-up depth below 0.
double InterpolatePDD(const std::shared_ptr<BeamClass> &beam, double physDepth, double calcDepth,
                      double bolus, double fieldSize);

// TMR at depth (cm) for a square field of side fieldSize (cm at that depth), from the PDD
// table: with f = calibssd, s0 = fieldSize * f / (f + depth) the field at the surface and dm
// its depth of maximum dose, TMR = PDD(depth, s0) / 100 * ((f + depth) / (f + dm))^2 *
// Sp(s0 * (f + dm) / f) / Sp(fieldSize). 0 without a beam or for a negative depth or field
// size or when Sp(fieldSize) is not positive; a projection whose divisor is not positive is
// taken as 0.
double CalcTMRfromPDD(const std::shared_ptr<BeamClass> &beam, double depth, double fieldSize);
