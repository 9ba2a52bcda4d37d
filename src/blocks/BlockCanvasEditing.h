#pragma once
// What a press, a drag, a release and a pointer move on the block editor's canvas do to a
// field: the picks and hit tests, the editing modes' vertex actions, the drags of dose points,
// the prescription point, the jaws and the polygon, and the hover marks. The editing state is
// the block editor's pointer state of core/EditFlags.h (modes, drag flags and indices, hover
// marks). Positions come in canvas pixels and are read with one BlockCanvasMapping; distances
// are cm in the isocentre plane and every threshold is strict.
//
// These functions change only the field given and the editing state; the window redraws,
// refreshes its controls and decides what the field's owner gets back.

#include "blocks/BlockCanvasMapping.h"

#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;

// Pick distances, cm at the isocentre.
constexpr double kPickDistance = 0.3;       // dose points, prescription point, jaw edges, Add
constexpr double kEditPickDistance = 0.5;   // Edit mode vertices and edges
constexpr double kDeletePickDistance = 2.0; // Delete mode vertices

struct CanvasPressResult
{
    bool accepted = false;        // something is picked: drags and the release follow
    bool changed = false;         // the polygon changed or a vertex was picked: redraw
    int32_t pickedDosePoint = -1; // the dose point made the selected one, -1 for none
};

// A press at pixel (X, Y). With no editing mode: the first dose point within reach, else the
// prescription point (it turns off-axis only when it is then dragged), else, unless the field
// size is locked, a jaw edge (X1, X2, Y2, Y1). In a mode: Drag picks the polygon when the
// press is inside it; Delete removes the nearest vertex within 2 cm; Edit picks a vertex
// within 0.5 cm (it jumps to the pointer) or an edge; Add picks a vertex within 0.3 cm,
// inserts the midpoint of an edge within 0.3 cm, or appends the pointer as a new vertex.
CanvasPressResult BlockCanvasPress(const std::shared_ptr<FieldClass> &field,
                                   const std::shared_ptr<BeamClass> &beam,
                                   const BlockCanvasMapping &mapping, int32_t X, int32_t Y);

struct CanvasDragResult
{
    bool changed = false;        // the field moved: redraw
    bool dosePointMoved = false; // show the point's new x and y
    bool jawMoved = false;       // show the new jaws
    bool prescriptionMoved = false;
};

// One drag step to pixel (X, Y). Dose points and the prescription point move by the pointer's
// motion and stay inside the beam's largest field; a jaw edge follows the pointer along its own
// axis, the motion carried from the isocentre to the plane the jaws are entered in (fsMode),
// then validated against the beam's limits; vertices go to the pointer; an edge and the whole
// polygon move by the pointer's motion.
CanvasDragResult BlockCanvasDrag(const std::shared_ptr<FieldClass> &field,
                                 const std::shared_ptr<BeamClass> &beam,
                                 const BlockCanvasMapping &mapping, int32_t X, int32_t Y);

struct CanvasReleaseResult
{
    bool prescriptionReleased = false; // a prescription-point drag ended
    bool jawReleased = false;          // a jaw drag ended
    int32_t dosePointReleased = -1;    // the dose point whose drag ended, -1 for none
    bool thumbnailsStale = false;      // the jaws moved: the library thumbnails repaint
};

// The release at pixel (X, Y): ends every drag and clears the hover marks of the points and
// jaws; the editing mode stays.
CanvasReleaseResult BlockCanvasRelease(int32_t X, int32_t Y);

// A pointer move with no button down: recomputes the hover marks (with no mode: the dose point
// within reach of highest index, the prescription point, each jaw edge; in Add, Edit and
// Delete: the vertex or edge within reach). True when the canvas must be redrawn: a mark
// changed, or Add mode's rubber band follows the pointer.
bool BlockCanvasHover(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam, const BlockCanvasMapping &mapping,
                      int32_t X, int32_t Y);
