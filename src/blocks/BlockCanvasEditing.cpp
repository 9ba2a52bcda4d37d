/*
 * Turns mouse presses, drags, releases and hovers on the block canvas into edits of a field's
 * block outline, dose points, off-axis prescription point and jaws. Each handler maps pixels to cm
 * with the mapping, y growing downward, and shares state through globals: the block mode flags
 * choose what a press can pick, a press sets a dragging flag and the drag start, each drag moves
 * by the offset from that start and mostly resets it, and a release clears the flags and reports
 * what ended. Hover only sets highlight globals and says whether they changed.
 */
#include "blocks/BlockCanvasEditing.h"

#include "beamdata/BeamAccessors.h"
#include "blocks/BlockGeometry.h"
#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/JawCode.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/JawLimits.h"
#include "dosimetry/FieldSizeValidation.h"

#include <algorithm>
#include <cmath>

namespace {

// With no block mode on, a press may pick dose points, the prescription point and jaws before the
// block is looked at.
bool AnyMode()
{
    return gAddingBlock || gEditingBlock || gDeletingBlock || gDraggingBlock;
}

size_t VertexCount(const BlockClass &block)
{
    // The smallest of numPoints and the two coordinate arrays, so a count that disagrees with the
    // arrays never indexes past them; a negative count gives 0.
    return std::min({size_t(std::max(block.numPoints, 0)), block.x.size(), block.y.size()});
}

size_t DosePointCount(const FieldClass &field)
{
    return std::min(size_t(std::max(field.numDosePoints, 0)), field.dosePoint.size());
}

double Distance(double ax, double ay, double bx, double by)
{
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// The prescription point in the block frame: the off-axis point, else the central axis.
void PrescriptionPoint(const FieldClass &field, double &x, double &y)
{
    if (field.axisMode == FieldClass::kAxisOffAxis) {
        x = field.RxOffAxisX;
        // The block frame's y grows downward while the field's off-axis y grows upward, hence the
        // sign change.
        y = -field.RxOffAxisY;
    } else {
        x = 0.0;
        y = 0.0;
    }
}

// The jaw edges within reach of (px, py); each stands alone, so two can hold near a corner.
struct JawHits
{
    bool x1 = false, x2 = false, y2 = false, y1 = false;
};
JawHits JawsNear(const JawFrame &j, double px, double py)
{
    JawHits hits;
    // Edges lie at x = -X1, x = X2, y = -Y2 and y = Y1; a hit also needs the point strictly
    // between the other pair's edges, so beyond a corner no edge is reached.
    const bool alongY = -j.Y2 < py && py < j.Y1;
    const bool alongX = -j.X1 < px && px < j.X2;
    hits.x1 = std::fabs(px + j.X1) < kPickDistance && alongY;
    hits.x2 = std::fabs(px - j.X2) < kPickDistance && alongY;
    hits.y2 = std::fabs(py + j.Y2) < kPickDistance && alongX;
    hits.y1 = std::fabs(py - j.Y1) < kPickDistance && alongX;
    return hits;
}

// Nearest vertex and edge of the polygon; ties keep the lower index. Edges are searched only
// when `withEdges`.
struct Nearest
{
    int32_t vertex = -1;
    // Start values of 1e7 let any vertex or edge replace them; each caller then applies its own
    // reach.
    double vertexDistance = 1.0e7;
    int32_t edge = -1;
    double edgeDistance = 1.0e7;
};
Nearest FindNearest(const BlockClass &block, double px, double py, bool withEdges)
{
    Nearest best;
    const size_t n = VertexCount(block);
    for (size_t i = 0; i < n; ++i) {
        const double d = Distance(px, py, block.x[i], block.y[i]);
        if (d < best.vertexDistance) {
            best.vertexDistance = d;
            best.vertex = int32_t(i);
        }
        if (!withEdges)
            continue;
        // Edge i runs from vertex i to the next, the last closing back to vertex 0; with one
        // vertex it is the degenerate edge from 0 to 0.
        const size_t j = i + 1 < n ? i + 1 : 0;
        const double e =
            ClickedOnLineSegment(px, py, block.x[i], block.y[i], block.x[j], block.y[j]);
        // A negative result from ClickedOnLineSegment is passed over, so that edge is never
        // chosen.
        if (e >= 0.0 && e < best.edgeDistance) {
            best.edgeDistance = e;
            best.edge = int32_t(i);
        }
    }
    return best;
}

void StartDrag(double px, double py)
{
    gDragStartX = px;
    gDragStartY = py;
}

} // namespace

CanvasPressResult BlockCanvasPress(const std::shared_ptr<FieldClass> &field,
                                   const std::shared_ptr<BeamClass> &beam,
                                   const BlockCanvasMapping &mapping, int32_t X, int32_t Y)
{
    CanvasPressResult result;
    gMouseX = X;
    gMouseY = Y;
    if (!field || !field->block)
        return result;
    FieldClass &f = *field;
    BlockClass &block = *f.block;
    // Drag indices are cleared at each press so an index from an earlier gesture is not moved.
    gDragPointIndex = -1;
    gDragDosePointIndex = -1;
    const double px = mapping.CmX(X), py = mapping.CmYDown(Y);

    if (!AnyMode()) {
        // Order of picking: the first dose point within reach, then the prescription point, then
        // the jaws unless the field size is locked; the first hit ends the press.
        for (size_t i = 0; i < DosePointCount(f); ++i) {
            const auto &p = f.dosePoint[i];
            if (p && Distance(px, py, p->x, -p->y) < kPickDistance) {
                gDraggingDosePoint = true;
                gDragDosePointIndex = int32_t(i);
                StartDrag(px, py);
                f.dosePointIndex = int32_t(i);
                result.accepted = true;
                result.pickedDosePoint = int32_t(i);
                return result;
            }
        }
        double rx = 0.0, ry = 0.0;
        PrescriptionPoint(f, rx, ry);
        if (Distance(px, py, rx, ry) < kPickDistance) {
            // Picked only: the field turns to an off-axis prescription when it is dragged.
            gDraggingOffAxis = true;
            StartDrag(px, py);
            result.accepted = true;
            return result;
        }
        if (!f.lockFieldSize) {
            const JawHits hits =
                JawsNear(JawFrameAtIsocenter(field, GetBeamIsocenter(beam)), px, py);
            // Near a corner two hits can hold; only one jaw is dragged, chosen in the order X1,
            // X2, Y2, Y1.
            bool *flag = hits.x1   ? &gDraggingX1Jaw
                         : hits.x2 ? &gDraggingX2Jaw
                         : hits.y2 ? &gDraggingY2Jaw
                         : hits.y1 ? &gDraggingY1Jaw
                                   : nullptr;
            if (flag) {
                *flag = true;
                StartDrag(px, py);
                result.accepted = true;
                return result;
            }
        }
    }

    // With no block mode none of the branches below applies, so a press that hit nothing returns
    // an empty result.
    const Nearest near = FindNearest(block, px, py, true);
    if (gDraggingBlock) {
        // Moving the whole block starts only from a press inside its polygon.
        if (PtInPolygon(block, px, py)) {
            StartDrag(px, py);
            result.accepted = result.changed = true;
        }
    } else if (gDeletingBlock) {
        if (near.vertex >= 0 && near.vertexDistance < kDeletePickDistance) {
            // The vertex leaves both arrays, and the hover marks are dropped because the indices
            // after it have shifted.
            block.x.erase(block.x.begin() + near.vertex);
            block.y.erase(block.y.begin() + near.vertex);
            block.numPoints = int32_t(block.x.size());
            gClosestPoint = -1;
            gClosestLine = -1;
            result.changed = true;
        }
    } else if (gEditingBlock) {
        if (near.vertex >= 0 && near.vertexDistance < kEditPickDistance) {
            gDragPointIndex = near.vertex;
            // A vertex in reach jumps to the cursor at once and is then followed absolutely by the
            // drag; otherwise the nearest edge in reach is grabbed and moved by offsets.
            block.x[size_t(near.vertex)] = px;
            block.y[size_t(near.vertex)] = py;
            result.accepted = result.changed = true;
        } else if (near.edge >= 0 && near.edgeDistance < kEditPickDistance) {
            gDragLineIndex = near.edge;
            StartDrag(px, py);
            result.accepted = result.changed = true;
        }
    } else if (gAddingBlock) {
        const size_t n = VertexCount(block);
        // Entries past the counted vertices are dropped first, so the insert or append below lands
        // right after the last counted vertex.
        block.x.resize(n);
        block.y.resize(n);
        if (near.vertex >= 0 && near.vertexDistance < kPickDistance) {
            gDraggingPoint = true;
            gDragPointIndex = near.vertex;
            block.x[size_t(near.vertex)] = px;
            block.y[size_t(near.vertex)] = py;
            result.accepted = true;
        } else if (n >= 2 && near.edge >= 0 && near.edgeDistance < kPickDistance) {
            // Example with n = 4: edge 3 runs from vertex 3 to vertex 0, j = 0, and its midpoint
            // goes to index 4; edge 1 puts it at index 2, between vertices 1 and 2.
            const size_t i = size_t(near.edge), j = i + 1 < n ? i + 1 : 0;
            const double mx = (block.x[i] + block.x[j]) * 0.5;
            const double my = (block.y[i] + block.y[j]) * 0.5;
            // The closing edge's midpoint goes after the last vertex, the others between the
            // edge's two ends.
            const size_t at = j == 0 ? n : j;
            block.x.insert(block.x.begin() + ptrdiff_t(at), mx);
            block.y.insert(block.y.begin() + ptrdiff_t(at), my);
        } else {
            // A press near no vertex or edge adds a vertex at the cursor after the last one.
            block.x.push_back(px);
            block.y.push_back(py);
        }
        block.numPoints = int32_t(block.x.size());
        result.changed = true;
    }
    if (result.changed) {
        // Any block change asks for the dose-point radii and the field's buffer to be recomputed.
        gCalcDosePointRadii = true;
        f.bufferDirty = true;
    }
    return result;
}

CanvasDragResult BlockCanvasDrag(const std::shared_ptr<FieldClass> &field,
                                 const std::shared_ptr<BeamClass> &beam,
                                 const BlockCanvasMapping &mapping, int32_t X, int32_t Y)
{
    CanvasDragResult result;
    gMouseX = X;
    gMouseY = Y;
    if (!field || !field->block)
        return result;
    FieldClass &f = *field;
    BlockClass &block = *f.block;
    const double px = mapping.CmX(X), py = mapping.CmYDown(Y);
    // Offset since the last recorded start, in the block frame with y downward.
    const double dx = px - gDragStartX, dy = py - gDragStartY;

    if (!AnyMode()) {
        const int32_t i = gDragDosePointIndex;
        if (gDraggingDosePoint && i >= 0 && size_t(i) < DosePointCount(f) &&
            f.dosePoint[size_t(i)]) {
            DosePointClass &p = *f.dosePoint[size_t(i)];
            double x = p.x + dx, y = p.y - dy; // the point's y grows upward
            ClipToMaxField(beam, x, y);
            p.x = x;
            p.y = y;
            gCalcDosePointRadii = true;
            // Restarting the drag here makes each move an increment rather than a total from the
            // press.
            StartDrag(px, py);
            result.changed = result.dosePointMoved = true;
            return result;
        }
        if (gDraggingOffAxis) {
            // The first drag that actually moves turns a central-axis prescription into an
            // off-axis one starting at 0, 0, where its mark was drawn; a zero move leaves the
            // field unchanged, so a click alone changes nothing.
            if (f.axisMode != FieldClass::kAxisOffAxis) {
                if (dx == 0.0 && dy == 0.0)
                    return result;
                f.axisMode = FieldClass::kAxisOffAxis;
                f.RxOffAxisX = 0.0;
                f.RxOffAxisY = 0.0;
            }
            double x = f.RxOffAxisX + dx, y = f.RxOffAxisY - dy;
            ClipToMaxField(beam, x, y);
            f.RxOffAxisX = x;
            f.RxOffAxisY = y;
            StartDrag(px, py);
            result.changed = result.prescriptionMoved = true;
            return result;
        }
        const double toPlane = IsocentreToJawPlane(f, GetBeamIsocenter(beam));
        // Each jaw change is the canvas offset times toPlane, signed by where its edge lies: the
        // X1 edge sits at -X1, so a move of 2 cm to the right with toPlane 1 turns X1 = 10 into 8.
        int32_t jaw = JawCode::None;
        if (gDraggingX1Jaw) {
            f.SetX1(f.X1 - dx * toPlane);
            jaw = JawCode::X1;
        } else if (gDraggingX2Jaw) {
            f.SetX2(f.X2 + dx * toPlane);
            jaw = JawCode::X2;
        } else if (gDraggingY2Jaw) {
            f.SetY2(f.Y2 - dy * toPlane);
            jaw = JawCode::Y2;
        } else if (gDraggingY1Jaw) {
            f.SetY1(f.Y1 + dy * toPlane);
            jaw = JawCode::Y1;
        }
        if (jaw != JawCode::None) {
            ValidateFieldSize(field, beam, jaw);
            // Only the dragged axis's start moves on: the other one is not used by this drag.
            if (jaw == JawCode::X1 || jaw == JawCode::X2)
                gDragStartX = px;
            else
                gDragStartY = py;
            gCalcDosePointRadii = true;
            // The release reports this flag as thumbnailsStale and clears it.
            gStdBlocksDirty = true;
            f.bufferDirty = true;
            result.changed = result.jawMoved = true;
            return result;
        }
    }

    const size_t n = VertexCount(block);
    if (gDraggingBlock) {
        // An empty outline has nothing to move and reports no change.
        if (n == 0)
            return result;
        for (size_t i = 0; i < n; ++i) {
            block.x[i] += dx;
            block.y[i] += dy;
        }
        StartDrag(px, py);
    } else if ((gDraggingPoint || gEditingBlock) && gDragPointIndex >= 0 &&
               size_t(gDragPointIndex) < n) {
        // A single vertex follows the cursor absolutely, so no drag start is needed.
        block.x[size_t(gDragPointIndex)] = px;
        block.y[size_t(gDragPointIndex)] = py;
    } else if (gEditingBlock && gDragLineIndex >= 0 && size_t(gDragLineIndex) < n && n > 1) {
        // Both ends of the edge move by the offset; the closing edge moves the last vertex and
        // vertex 0.
        const size_t i = size_t(gDragLineIndex), j = i + 1 < n ? i + 1 : 0;
        block.x[i] += dx;
        block.y[i] += dy;
        block.x[j] += dx;
        block.y[j] += dy;
        StartDrag(px, py);
    } else {
        return result;
    }
    gCalcDosePointRadii = true;
    f.bufferDirty = true;
    result.changed = true;
    return result;
}

CanvasReleaseResult BlockCanvasRelease(int32_t X, int32_t Y)
{
    CanvasReleaseResult result;
    gMouseX = X;
    gMouseY = Y;
    // The block mode flags stay set across presses; only the state of one gesture is cleared here.
    gDraggingPoint = false;
    gDragPointIndex = -1;
    gDragLineIndex = -1;
    if (gDraggingOffAxis) {
        gDraggingOffAxis = false;
        result.prescriptionReleased = true;
    }
    for (bool *jaw : {&gDraggingX1Jaw, &gDraggingX2Jaw, &gDraggingY2Jaw, &gDraggingY1Jaw}) {
        if (*jaw) {
            *jaw = false;
            result.jawReleased = true;
        }
    }
    gCloseToOffAxis = gCloseToX1Jaw = gCloseToX2Jaw = gCloseToY2Jaw = gCloseToY1Jaw = false;
    if (gDraggingDosePoint) {
        gDraggingDosePoint = false;
        // The released dose point's index is handed back before the index is cleared.
        result.dosePointReleased = gDragDosePointIndex;
    }
    gDragDosePointIndex = -1;
    if (gStdBlocksDirty) {
        gStdBlocksDirty = false;
        result.thumbnailsStale = true;
    }
    return result;
}

bool BlockCanvasHover(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam, const BlockCanvasMapping &mapping,
                      int32_t X, int32_t Y)
{
    // Old values are kept so the return can tell whether anything the canvas draws has changed.
    const int32_t oldX = gMouseX, oldY = gMouseY, oldPoint = gClosestPoint, oldLine = gClosestLine,
                  oldDose = gDragDosePointIndex;
    const bool oldRx = gCloseToOffAxis, oldX1 = gCloseToX1Jaw, oldX2 = gCloseToX2Jaw,
               oldY1 = gCloseToY1Jaw, oldY2 = gCloseToY2Jaw;
    gClosestPoint = gClosestLine = -1;
    gCloseToOffAxis = gCloseToX1Jaw = gCloseToX2Jaw = gCloseToY1Jaw = gCloseToY2Jaw = false;
    gMouseX = X;
    gMouseY = Y;
    // gDragDosePointIndex serves here as the dose point under the cursor; a press clears and sets
    // it again.
    gDragDosePointIndex = -1;
    if (!field || !field->block)
        return false;
    const FieldClass &f = *field;
    const double px = mapping.CmX(X), py = mapping.CmYDown(Y);

    if (!AnyMode()) {
        // The press takes the first dose point within reach; the hover marks the same one.
        for (size_t i = 0; i < DosePointCount(f) && gDragDosePointIndex < 0; ++i) {
            const auto &p = f.dosePoint[i];
            if (p && Distance(px, py, p->x, -p->y) < kPickDistance)
                gDragDosePointIndex = int32_t(i);
        }
        double rx = 0.0, ry = 0.0;
        PrescriptionPoint(f, rx, ry);
        // Unlike a press, every target is tested, so the prescription mark and a jaw can be
        // highlighted together.
        gCloseToOffAxis = Distance(px, py, rx, ry) < kPickDistance;
        if (!f.lockFieldSize) {
            const JawHits hits =
                JawsNear(JawFrameAtIsocenter(field, GetBeamIsocenter(beam)), px, py);
            gCloseToX1Jaw = hits.x1;
            gCloseToX2Jaw = hits.x2;
            gCloseToY2Jaw = hits.y2;
            gCloseToY1Jaw = hits.y1;
        }
    }

    const BlockClass &block = *f.block;
    const size_t n = VertexCount(block);
    if (n > 0) {
        // Edges are searched only when adding, or when editing a block of two or more vertices;
        // deleting marks vertices alone.
        const Nearest near = FindNearest(block, px, py, gAddingBlock || (gEditingBlock && n >= 2));
        if (gDeletingBlock) {
            if (near.vertex >= 0 && near.vertexDistance < kDeletePickDistance)
                gClosestPoint = near.vertex;
        } else if (gEditingBlock || gAddingBlock) {
            // The reach is the one the press uses in the same mode.
            const double reach = gEditingBlock ? kEditPickDistance : kPickDistance;
            if (near.vertex >= 0 && near.vertexDistance < reach)
                gClosestPoint = near.vertex;
            else if (near.edge >= 0 && near.edgeDistance < reach)
                gClosestLine = near.edge;
        }
    }

    if (gCloseToOffAxis != oldRx || gCloseToX1Jaw != oldX1 || gCloseToX2Jaw != oldX2 ||
        gCloseToY1Jaw != oldY1 || gCloseToY2Jaw != oldY2 || gClosestPoint != oldPoint ||
        gClosestLine != oldLine || gDragDosePointIndex != oldDose)
        return true;
    // While adding, any mouse move asks for a repaint even when no highlight changed.
    return gAddingBlock && (gMouseX != oldX || gMouseY != oldY);
}
