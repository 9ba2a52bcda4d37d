#pragma once

// The field's four jaws moved from the plane in which they were entered (the field's fsMode:
// 0 the isocentre, 1 the skin at the field's SSD, 2 the distance fsDistance from the source)
// to another plane, by the ratio of the target plane's source distance T to the entry plane's
// source distance E. Every member returns the jaws through X1, X2, Y1, Y2 (cm in the target
// plane, each measured from the central axis; a jaw past the axis stays negative):
//
//   - no field (or, for CalcDPFSatSurface, no dose point): four zeros;
//   - a divisor E that is not greater than 0: four zeros;
//   - an fsMode other than 0, 1 or 2: the four outputs keep the values the caller passed in;
//   - when the target plane is the entry plane, the jaws as entered, with no division.
//
// isocenter is the beam's source-to-isocentre distance I (cm), as GetBeamIsocenter gives it.

#include <memory>

class FieldClass;
class DosePointClass;

// Depth (cm) of a point physDepth cm below the patient's skin, measured from the surface the
// beam enters, the surface the SSD reaches. On an SSD set-up the SSD is set to the bolus
// surface, so the field's bolus lies between: physDepth + bolus, as the open SSD road reads its
// depth dose at depth + bolus. On an SAD set-up (and any other mode) the SSD reaches the skin:
// physDepth. The point lies at SSD + this depth from the source.
double DepthBelowEntrySurface(const FieldClass &field, double physDepth);

// Jaws at the isocentre (T = I).
void CalcFSatIso(const std::shared_ptr<FieldClass> &field, double isocenter, double &X1, double &X2,
                 double &Y1, double &Y2);
// Whether the field's prescription point lies inside the jaw opening X1, X2, Y1, Y2 (cm at
// the isocentre, as CalcFSatIso gives them): the point (RxOffAxisX, RxOffAxisY) of an off-axis
// prescription, else the central ray; the X1 jaw lies at x = -X1, X2 at +X2, Y1 at y = -Y1 and
// Y2 at +Y2. A point on a jaw's edge lies in the penumbra, where the open-field tables do not
// hold, and counts as outside (PointInsideJaws).
bool RxPointInsideJaws(const FieldClass &field, double X1, double X2, double Y1, double Y2);
// Whether the point (x, y cm at the isocentre, y toward Y2) lies inside the jaw opening X1, X2,
// Y1, Y2 (cm at the isocentre, as CalcFSatIso gives them) by more than the edge tolerance
// (core/EdgeTolerance.h) from every jaw: a point on an edge, within the tolerance, lies outside
// on whichever side it is, whatever the last bit of the jaws carried from the plane they were
// entered in; so does a point with a NaN coordinate.
bool PointInsideJaws(double x, double y, double X1, double X2, double Y1, double Y2);

// Jaws at depth (cm below the skin): T = SSD + depth.
void CalcFSatDepth(const std::shared_ptr<FieldClass> &field, double isocenter, double depth,
                   double &X1, double &X2, double &Y1, double &Y2);
// Jaws at the skin (T = the field's SSD).
void CalcFSatSkin(const std::shared_ptr<FieldClass> &field, double isocenter, double &X1,
                  double &X2, double &Y1, double &Y2);
// Jaws at the surface above the dose point (T = the point's SSD).
void CalcDPFSatSurface(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<DosePointClass> &point, double isocenter, double &X1,
                       double &X2, double &Y1, double &Y2);
