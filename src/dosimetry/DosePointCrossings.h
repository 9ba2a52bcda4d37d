#pragma once

// The 72 sector rays of a point chosen by the caller, across a field's mask picture: for one
// scratch dose point of the isodose display (CalcDPRadii), and from a field's prescription
// point for the summed dose of mixed fields (GetMixedDoseRadii). The ray walk is that of the
// field raster (CastSectorRays); crossings are cm from the beam axis in the isocentre plane,
// horizontal positive to the right, vertical positive DOWN the picture.

#include <QImage>
#include <memory>

class DosePointClass;
class FieldClass;
class SameColourReach;

// The point's pixel h, v (from its x, y in cm at the isocentre, y up, on the side of each jaw
// edge the jaws put it: PointPixel), its startPixel and underBlock (the start is not open
// field), and its xCount, hCrossing, vCrossing, cast across `picture` (from a point beyond the
// jaws the rays cross in to the field:
// RaysFromOutside::CrossIn), which must be the field's mask as last painted with the field's
// geometry (scale, centre, jaw window). Runs no sector integration and leaves gCalcDosePointRadii
// alone. Without a field or a point nothing changes. `reach`, made from `picture` and the field,
// spares the walks the pixels they would find unchanged (the same crossings).
void CalcDPRadii(const QImage &picture, const std::shared_ptr<FieldClass> &field,
                 const std::shared_ptr<DosePointClass> &point,
                 const SameColourReach *reach = nullptr);

// Casts the rays from the point (x, y) (cm at the isocentre, x toward X2, y toward Y2) across
// the field's mask picture (buffer) into the field's own xcount, hCrossing and vCrossing, and
// records the start colour in startPixel, underBlock (start not open) and xStart (start open,
// for the sector integration that follows). The rays stop at the stored window bounds xLeft,
// xRight, yTop, yBtm (inclusive border columns and rows). Leaves xRadius, minxRadius, minxIndex,
// gcx and gcy alone. Without a field or a mask picture nothing changes.
//
// The summed dose of mixed fields calls it only on a scratch copy of a field, never on a
// patient's field.
void GetMixedDoseRadii(const std::shared_ptr<FieldClass> &field, double x, double y);
