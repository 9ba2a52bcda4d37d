#pragma once

// The isodose display's dose matrices: the dose of one field over a grid of nodes in one plane,
// each node computed as an extra dose point of the field: its rays cast (CalcDPRadii), then the
// dose points' own routine (CalcPointDose), so a node and a dose point at the same place get the
// same dose. Three planes, the field's plotMode:
//
//   - cross plane (0): nodes along the field's x direction, depths 0 to 30 cm;
//   - in plane (1): the same grid along the field's y direction;
//   - beam's-eye view (2): a square across the beam at the prescription point's depth.
//
// A beam's-eye-view node takes the prescription point's physical and calculation depth as the
// MU takes them (PrescriptionDepths): the physical depth places the plane, the calculation
// depth is where its tables are read, so the node at the prescription point gets the
// prescribed dose. A depth-plane node lies in water: its row's depth is both its physical and
// its calculation depth, since the field's calculation depth describes the tissue above the
// prescription point alone.
//
// Node positions XMatrix, YMatrix are cm in the plane of the node (at its own distance SSD + e
// from the source, e = DepthBelowEntrySurface(depth): on an SSD set-up the bolus lies between
// the surface at the SSD and the skin, from which depths are counted); before anything else a
// node is projected along its ray to the isocentre plane, where the mask picture, the jaws and
// the off-axis tables are defined, by k = isocentre distance / (SSD + e). YMatrix grows upward:
// minus the depth below the skin in the two depth planes, +20 (Y2 side) down to -20 cm in the
// beam's-eye view.
//
// Headless: the caller shows progress and offers Stop through the callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class BeamClass;
class FieldClass;
class MachineClass;

// The planes, as the field's plotMode codes them.
constexpr int32_t kPlotCrossPlane = 0;
constexpr int32_t kPlotInPlane = 1;
constexpr int32_t kPlotBEV = 2;

// Node spacing of the two resolutions (cm in the plane of the nodes).
constexpr double kFineMatrixStep = 0.5;
constexpr double kCoarseMatrixStep = 1.0;

// Half width of every grid across the beam (cm): nodes run from -20 to +20.
constexpr double kMatrixHalfWidth = 20.0;
// Deepest row of the depth planes (cm below the skin).
constexpr double kMatrixMaxDepth = 30.0;

// Highest node indices and step of one plane and resolution; all 0 for an unknown plane.
struct DoseMatrixGrid
{
    int32_t matrixH = 0; // columns 0..matrixH
    int32_t matrixV = 0; // rows 0..matrixV
    double step = 0.0;   // cm
};
DoseMatrixGrid DoseMatrixGridFor(int32_t plotMode, bool hiRes);

// Writes the grid's matrixH, matrixV, XMatrix(0..matrixH) and YMatrix(0..matrixV) into the
// field, the values by repeated addition of the step (exact for 0.5 and 1.0). False, with
// nothing written, for an unknown plane.
bool SetDoseMatrixAxes(FieldClass &field, int32_t plotMode, bool hiRes);

// Called before each row with the row's index (0..rowCount - 1) and the number of rows; answers
// false to stop the computation there.
using DoseMatrixProgress = std::function<bool(int32_t row, int32_t rowCount)>;

struct DoseMatrixOptions
{
    // The wedge thick-end factor typed in the isodose window: used, for this matrix only, on a
    // copy of the field's physical wedge; the beam data are never changed.
    std::optional<double> thickEndFactor;
    DoseMatrixProgress progress;
};

enum class DoseMatrixOutcome {
    Computed, // every node computed, DoseMatrixValid true
    Stopped,  // the progress callback answered false; DoseMatrixValid false
    Refused,  // no field, beam or unit, an electron field or an unknown plane; nothing written
};

// Computes the field's dose matrix in the plane of its plotMode at the resolution of its
// matrixHiRes, and MaxDose, the largest node dose (cGy); keeps the causes of an invalid MU that
// the doses rest on in DoseMatrixWarnings.
//
// First calculates the field with this unit and beam and stores its MU (CalcAndStoreMU), so the
// MU and the factors every node reads are this field's own. Every node is a dose point at
// the field's SSD (CalcPointDose), with these rules:
//   - the node's wedge factor is GetDPWedgeFactor at the node, with the field's own wedge,
//     orientation and Y jaws (a dynamic wedge takes the node's y in every plane), read from the
//     thick-end factor's copy of the beam when one is given;
//   - a node outside the mask picture, or from which no ray reaches the open field, gets 0
//     through the same functions (their bounds-checked reads and window test);
//   - a node at SSD + depth <= 0, a negative dose and a dose that is not finite give 0.
// Returns Refused, with nothing changed, without a field, beam or unit, for an electron field
// and for a plotMode other than 0, 1, 2; also, after CalcMU, when the field's mask picture
// cannot be painted (the matrix then keeps what it held).
DoseMatrixOutcome CalcDoseMatrix(const std::shared_ptr<FieldClass> &field,
                                 const std::shared_ptr<MachineClass> &machine,
                                 const std::shared_ptr<BeamClass> &beam,
                                 const DoseMatrixOptions &options = {});
