#pragma once

// Wedge factors: the physical wedge's factor at a point of a field (central-axis factor at the
// field's equivalent square, corrected along the wedge direction), and the field's wedge factor
// at its prescription point or at any point, whether its wedge is a physical wedge of the beam
// or the enhanced dynamic wedge (gVarianEDW); and the wedge's display name.
//
// Points (x, y) are cm from the central axis, x negative toward the X1 jaw, y negative toward
// the Y1 jaw, in the plane in which the caller measures them (the isocentre plane for the
// prescription point); they are compared directly with the wedge's maximum field (cm at the
// isocentre). wedgeOrientation 0, 1, 2, 3 puts the heel (thick end) toward X1, X2, Y1, Y2.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class BeamClass;
class FieldClass;
class ModifierClass;

// Physical wedge factor at (x, y): 1 without a field, beam or wedge, or when the wedge's
// maximum field (maxFieldWidth along the wedge direction, maxFieldLength across, both centred)
// is not greater than 0 in both directions; 0 for an orientation outside 0 to 3 or a point that
// is not a number; 1 when the factor table is empty or its two lists differ in length;
// otherwise the central-axis factor at the equivalent square of the jaws at the isocentre (0
// where sizes that do not rise leave no interval), times the off-axis correction at the signed
// distance toward the thick end, or, without an off-axis table, blended linearly toward
// thickEndfactor or thinEndFactor at the edge of the maximum field. A point on the maximum
// field's edge (within the edge tolerance) or beyond it takes the factor at that edge, along the
// wedge and across it. A point beyond the maximum field, a square or a distance beyond the ends
// of the wedge's tables is recorded as a look-up outside the beam data (OutOfData.h).
double CalcWedgeFactor(const std::shared_ptr<BeamClass> &beam,
                       const std::shared_ptr<ModifierClass> &wedge,
                       const std::shared_ptr<FieldClass> &field, double x, double y);

// Off-axis correction (a multiplier of the central-axis factor) at the signed distance s (cm
// at the isocentre, positive toward the thick end), linear in the wedge's off-axis table and
// clamped at its ends; 1 without a wedge or table, or where distances that do not rise leave
// no interval. Only the entries both lists hold are read. A distance beyond the table's ends
// is recorded as outside the data, naming the beam `beamName` when one is given.
double InterpolateOffaxisWedgeFactor(const std::shared_ptr<ModifierClass> &wedge, double s,
                                     const QString *beamName = nullptr);

// The field's wedge factor at its prescription point: (0, 0) for axisMode 0, (RxOffAxisX,
// RxOffAxisY) for axisMode 1. The dynamic wedge when gVarianEDW is selected for the field and
// beam (index then -1), else the beam's physical wedge named by wedgeName (index its stored
// index; a name no modifier bears gives 1 and -1). index is written on every call.
double GetWedgeFactor(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam, int32_t &index);

// The field's wedge factor at the point (x, y) whatever the field's axisMode; the same roads as
// GetWedgeFactor, with y as the dynamic wedge's point offset.
double GetDPWedgeFactor(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double x, double y);

// Whether the beam data give the field's wedge factor at the point (x, y) (cm at the isocentre,
// as GetDPWedgeFactor reads it): false when one of its look-ups lay outside them (a point
// beyond a physical wedge's maximum field or the dynamic wedge's table, the field's square
// beyond the wedge's factor table), where the factor is the nearest the data give; true without
// a wedge. What the block editor marks on a point's name and in its menu row.
bool WedgeFactorWithinData(const std::shared_ptr<FieldClass> &field,
                           const std::shared_ptr<BeamClass> &beam, double x, double y);

// The largest change of a wedge factor (a fraction of the central-axis factor) that an end
// factor the file does not give may make at the prescription point before the MU is held
// invalid: beyond it the guess, not the data, sets the dose.
inline constexpr double kWedgeEstimateTolerance = 0.01;

// A physical wedge's factor at an off-axis point (the prescription point or a dose point)
// blended toward an end factor the beam data do not give (ModifierClass::thinEndEstimated,
// thickEndEstimated).
struct WedgeFactorEstimate
{
    QString wedge;        // the wedge's name
    double s = 0.0;       // signed distance toward the thick end (cm at the isocentre)
    double factor = 0.0;  // the factor the MU or the point's dose uses at the point
    double central = 0.0; // the central-axis factor at the field's equivalent square
};

// The estimate behind the field's physical-wedge factor at (x, y) (cm at the isocentre, as
// GetDPWedgeFactor reads it, whatever the field's axisMode): set when the wedge has no off-axis
// table, the point lies off axis along the wedge direction toward an end whose factor the file
// did not give, and the factor there differs from the central-axis factor by more than
// kWedgeEstimateTolerance of it. Nothing for a point on the axis or across the wedge, the
// dynamic wedge, no wedge or a name the beam lacks, a wedge with an off-axis table, or an end
// factor from the file.
std::optional<WedgeFactorEstimate> EstimatedWedgeFactorAt(const std::shared_ptr<FieldClass> &field,
                                                          const std::shared_ptr<BeamClass> &beam,
                                                          double x, double y);

// The estimate behind the field's wedge factor at its prescription point: EstimatedWedgeFactorAt
// (RxOffAxisX, RxOffAxisY) for axisMode 1; nothing for a prescription point on the axis.
std::optional<WedgeFactorEstimate>
EstimatedWedgeFactorAtRx(const std::shared_ptr<FieldClass> &field,
                         const std::shared_ptr<BeamClass> &beam);

// The sentence that names an estimate of the beam named beamName, e.g. "The factor 0.730 of
// wedge "W45" of "Co-60" at 3.0 cm off axis toward its thin end was estimated without data
// (0.550 on the axis): the beam data give no off-axis table and no thin-end factor."
QString WedgeEstimateText(const WedgeFactorEstimate &estimate, const QString &beamName);

// The same in a few words for a list row, e.g. "factor of wedge "W45" at 3.0 cm toward its thin
// end estimated without data".
QString WedgeEstimateNote(const WedgeFactorEstimate &estimate);

// The wedge's name as the field list and the summaries show it: the field's wedgeName, and for
// the dynamic wedge of the field's beam (pBeam) its angle right after it: the angle formatted
// "##" for a numeric EDWAngle and a wedge along Y (orientation 2 or 3), "?" for a wedge along X
// or an angle that is not a number. Empty without a field or without pBeam.
QString GetWedgeName(const std::shared_ptr<FieldClass> &field);
