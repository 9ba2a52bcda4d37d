/*
 * Converts a block polygon between centimetres in the isocentre plane and shapes normalized on the
 * jaw opening, and edits that polygon in place. JawFrameAtIsocenter gives the frame every other
 * function takes. ApplyNormalizedShape and NormalizeBlock map through that frame in both
 * directions, and the flips, the rotation and the simple shapes use the same centre and
 * half-extents, so a shape stays on the same jaws. Readers of the vertex lists go through
 * VertexCount, so a numPoints that disagrees with the lists never indexes past them.
 * MakeSimpleBlock and RestoreBlockSnapshot also mark the field's raster out of date; the other
 * geometry functions leave that to the caller.
 */
#include "blocks/BlockGeometry.h"

#include "core/ConstantTables.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldSizeProjections.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// Vertices the block's lists really hold (numPoints, never beyond x or y).
size_t VertexCount(const BlockClass &block)
{
    // Example: numPoints 5, with x holding 4 values and y holding 6, gives 4; a negative numPoints
    // gives 0.
    return std::min({size_t(std::max(block.numPoints, 0)), block.x.size(), block.y.size()});
}

// Offset from the centre over the half-extent; 0 on an axis whose opening is 0.
double Fraction(double offset, double halfExtent)
{
    // Keeps a closed jaw pair from dividing by zero: every vertex on that axis maps to 0, the
    // centre line.
    return halfExtent != 0.0 ? offset / halfExtent : 0.0;
}

} // namespace

JawFrame JawFrameAtIsocenter(const std::shared_ptr<FieldClass> &field, double isocenter)
{
    JawFrame jaws;
    CalcFSatIso(field, isocenter, jaws.X1, jaws.X2, jaws.Y1, jaws.Y2);
    // cx = (X2 - X1) / 2. Example: jaws X1 = 4 and X2 = 10 put the opening from -4 to 10, with its
    // centre at 3.
    jaws.cx = jaws.X2 - (jaws.X1 + jaws.X2) * 0.5;
    // cy is likewise (Y1 - Y2) / 2, since y grows toward Y1.
    jaws.cy = jaws.Y1 - (jaws.Y1 + jaws.Y2) * 0.5;
    return jaws;
}

bool ApplyNormalizedShape(BlockClass &block, const JawFrame &jaws, const NormalizedShape &shape)
{
    if (shape.empty())
        return false;
    const double count = shape[0];
    // The test !(count >= 0.0) also refuses NaN. The pair test runs in double before the cast, so
    // a huge count is refused instead of resizing the lists. Example: a count of 3 needs at least
    // 7 elements; any extra ones are ignored.
    if (!(count >= 0.0) || count != std::floor(count) || 1.0 + 2.0 * count > double(shape.size()))
        return false;
    const size_t n = size_t(count);
    const double halfW = jaws.Width() * 0.5, halfL = jaws.Length() * 0.5;
    // The lists are resized only once the shape has passed the tests, so a refusal leaves the
    // block unchanged.
    block.x.resize(n);
    block.y.resize(n);
    for (size_t i = 0; i < n; ++i) {
        block.x[i] = jaws.cx + shape[2 * i + 1] * halfW;
        block.y[i] = jaws.cy + shape[2 * i + 2] * halfL;
    }
    block.numPoints = int32_t(n);
    return true;
}

NormalizedShape NormalizeBlock(const BlockClass &block, const JawFrame &jaws)
{
    // Each side's half-extent is worked out on its own; both equal half the opening.
    const double x2Side = jaws.X2 - jaws.cx, x1Side = jaws.cx + jaws.X1;
    const double y1Side = jaws.Y1 - jaws.cy, y2Side = jaws.cy + jaws.Y2;
    const size_t n = VertexCount(block);
    NormalizedShape shape;
    shape.reserve(1 + 2 * n);
    // The count goes into element 0 as a double, where ApplyNormalizedShape reads it.
    shape.push_back(double(n));
    for (size_t i = 0; i < n; ++i) {
        const double dx = block.x[i] - jaws.cx, dy = block.y[i] - jaws.cy;
        shape.push_back(Fraction(dx, dx >= 0.0 ? x2Side : x1Side));
        shape.push_back(Fraction(dy, dy >= 0.0 ? y1Side : y2Side));
    }
    return shape;
}

void MirrorH(BlockClass &block, const JawFrame &jaws)
{
    // Reflects about the opening's centre rather than the axis, so on an off-centre opening the
    // shape stays over the same jaws.
    for (size_t i = 0; i < VertexCount(block); ++i)
        block.x[i] = jaws.cx - (block.x[i] - jaws.cx);
}

void MirrorV(BlockClass &block, const JawFrame &jaws)
{
    for (size_t i = 0; i < VertexCount(block); ++i)
        block.y[i] = jaws.cy - (block.y[i] - jaws.cy);
}

void Rotate90(BlockClass &block, const JawFrame &jaws)
{
    const double halfW = jaws.Width() * 0.5, halfL = jaws.Length() * 0.5;
    for (size_t i = 0; i < VertexCount(block); ++i) {
        const double u = Fraction(block.x[i] - jaws.cx, halfW);
        const double v = Fraction(block.y[i] - jaws.cy, halfL);
        // Example on a 10 by 10 opening centred on the axis: (5, 0) has u 1 and v 0 and goes to
        // (0, 5), below the centre on the canvas, which is a clockwise quarter turn.
        block.x[i] = jaws.cx - v * halfW;
        block.y[i] = jaws.cy + u * halfL;
    }
}

void MakeHalfBeamBlock(BlockClass &block, const JawFrame &jaws, HalfBeamSide side)
{
    // The full opening's edges in the block frame: x runs from -X1 to X2, and y from -Y2 (the top
    // on the canvas) to Y1.
    double left = -jaws.X1, right = jaws.X2, top = -jaws.Y2, bottom = jaws.Y1;
    switch (side) {
    case HalfBeamSide::X1:
        left = 0.0;
        break;
    case HalfBeamSide::X2:
        right = 0.0;
        break;
    case HalfBeamSide::Y2:
        top = 0.0;
        break;
    case HalfBeamSide::Y1:
        bottom = 0.0;
        break;
    }
    // Only the vertices and the count are set, not the block's mode, type or file name. Example:
    // side X1 with X1 = X2 = 5 gives x from 0 to 5, so the X1 half is blocked.
    block.x = {left, left, right, right};
    block.y = {top, bottom, bottom, top};
    block.numPoints = 4;
}

NormalizedShape SimpleShapeOnJaws(SimpleShape kind, double ovalX, double ovalY,
                                  const JawFrame &jaws)
{
    const double W = jaws.Width(), L = jaws.Length();
    // a and b are the size over the full opening. ApplyNormalizedShape multiplies them by the
    // half-extent, so a vertex lands at half the size from the centre. Example: W 20 and ovalX 10
    // give a = 0.5 and x = cx ± 5 cm.
    const double a = W != 0.0 ? ovalX / W : 0.0;
    const double b = L != 0.0 ? ovalY / L : 0.0;
    NormalizedShape shape;
    if (kind == SimpleShape::Rect) {
        shape = {4, -a, -b, -a, b, a, b, a, -b};
        return shape;
    }
    // A circle keeps its diameter in cm on both axes: its y fraction is ovalX / L.
    const double ay = kind == SimpleShape::Circle ? (L != 0.0 ? ovalX / L : 0.0) : b;
    shape.push_back(24);
    // Every third entry of gSinA and gCosA is taken, 24 vertices in all; the y term is negated
    // because v grows toward Y1.
    for (size_t k = 0; k < 24; ++k) {
        shape.push_back(a * gSinA[3 * k]);
        shape.push_back(-ay * gCosA[3 * k]);
    }
    return shape;
}

void MakeSimpleBlock(const std::shared_ptr<FieldClass> &field, SimpleShape kind, double isocenter)
{
    // A field without a block is left alone; no block is created.
    if (!field || !field->block)
        return;
    BlockClass &block = *field->block;
    const JawFrame jaws = JawFrameAtIsocenter(field, isocenter);
    // SimpleShapeOnJaws always holds as many pairs as its count, so ApplyNormalizedShape accepts
    // it.
    ApplyNormalizedShape(block, jaws, SimpleShapeOnJaws(kind, block.ovalX, block.ovalY, jaws));
    // Once drawn, the block no longer comes from a file, so its file name, type and mode are
    // reset.
    block.fileName.clear();
    block.blockType = 0;
    block.mode = BlockClass::kShapeDrawn;
    field->bufferDirty = true;
}

BlockSnapshot TakeBlockSnapshot(const BlockClass &block)
{
    BlockSnapshot snapshot;
    const size_t n = VertexCount(block);
    // Only the usable vertices are copied, so the snapshot's numPoints always matches the length
    // of its lists.
    snapshot.x.assign(block.x.begin(), block.x.begin() + ptrdiff_t(n));
    snapshot.y.assign(block.y.begin(), block.y.begin() + ptrdiff_t(n));
    snapshot.numPoints = int32_t(n);
    snapshot.mode = block.mode;
    snapshot.blockType = block.blockType;
    snapshot.fileName = block.fileName;
    return snapshot;
}

bool RestoreBlockSnapshot(FieldClass &field, const BlockSnapshot &snapshot)
{
    // An empty snapshot, whether default-built or taken of a block without vertices, restores
    // nothing and leaves the raster flag alone.
    if (snapshot.Empty() || !field.block)
        return false;
    BlockClass &block = *field.block;
    block.mode = snapshot.mode;
    block.blockType = snapshot.blockType;
    block.fileName = snapshot.fileName;
    block.x = snapshot.x;
    block.y = snapshot.y;
    block.numPoints = snapshot.numPoints;
    field.bufferDirty = true;
    return true;
}

double ClickedOnLineSegment(double px, double py, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    // A length of 0 makes the test dm < 0 false, so the division below never runs on a zero-length
    // segment.
    const double length = std::sqrt(dx * dx + dy * dy);
    const double mx = (x1 + x2) * 0.5, my = (y1 + y2) * 0.5;
    const double dm = std::sqrt((px - mx) * (px - mx) + (py - my) * (py - my));
    // Inside the circle that has the segment as its diameter, the foot of the perpendicular lies
    // on the segment. Example: ends (0, 0) and (4, 0) with point (2, 1) give dm = 1 < 2, and a
    // distance of |4 x -1| / 4 = 1.
    if (dm < length * 0.5)
        return std::fabs(dx * (y1 - py) - (x1 - px) * dy) / length;
    return -1.0;
}

bool PtInPolygon(const BlockClass &block, double tx, double ty)
{
    const size_t n = VertexCount(block);
    if (n < 1)
        return false;
    // The scan starts with the closing edge, from the last vertex back to the first.
    double x0 = block.x[n - 1], y0 = block.y[n - 1];
    bool a0 = !(y0 < ty);
    int32_t crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x1 = block.x[i], y1 = block.y[i];
        const bool a1 = !(y1 < ty);
        // An edge counts only when its ends lie on opposite sides of the horizontal through the
        // point; then y0 differs from y1, so the division below is defined.
        if (a0 != a1) {
            bool crosses;
            // When both ends are on the same side of tx, the edge crosses the rightward ray
            // exactly when both are at or right of tx; otherwise the x of the crossing is
            // interpolated.
            if (!(x0 < tx) == !(x1 < tx))
                crosses = !(x0 < tx);
            else
                crosses = !(x1 - (y1 - ty) * (x0 - x1) / (y0 - y1) < tx);
            if (crosses)
                crossings += a0 ? -1 : 1;
        }
        x0 = x1;
        y0 = y1;
        a0 = a1;
    }
    return crossings != 0;
}
