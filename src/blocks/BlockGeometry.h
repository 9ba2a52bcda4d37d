#pragma once
// Geometry of a field's block polygon in the isocentre plane, free of any window: the jaw
// opening the shapes are measured on, normalized shapes and their conversion to and from
// centimetres, the flips, the rotation, the half-beam blocks, the simple circle, oval and
// rectangle, the undo and cancel snapshots, and the hit tests of the editor's canvas.
//
// Block frame: cm in the isocentre plane, origin on the central axis, x toward the X2 jaw,
// y toward the Y1 jaw (downward on the editor's canvas). Dose points and the off-axis
// prescription point store their y toward the Y2 jaw (upward): (x, y) there is (x, -y) here.

#include "document/CutoutOutline.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class BlockClass;
class FieldClass;

// The jaw opening projected to the isocentre (CalcFSatIso), with its centre in the block
// frame: the opening spans x from -X1 to +X2 and y from -Y2 to +Y1.
struct JawFrame
{
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre, each from the axis
    double cx = 0.0;                               // (X2 - X1) / 2, cm
    double cy = 0.0;                               // (Y1 - Y2) / 2, cm

    double Width() const { return X1 + X2; }  // cm
    double Length() const { return Y1 + Y2; } // cm
};

// The field's jaws at the isocentre distance `isocenter` (cm); zeros without a field.
JawFrame JawFrameAtIsocenter(const std::shared_ptr<FieldClass> &field, double isocenter);

// A normalized shape: element 0 the vertex count n, then n pairs (u, v) in units of the jaw
// opening's half-width and half-length about its centre: u = -1 on the X1 edge, +1 on the X2
// edge, v = -1 on the Y2 edge, +1 on the Y1 edge.
using NormalizedShape = std::vector<double>;

// Makes `shape` the block polygon in cm on `jaws`: x = cx + u * W / 2, y = cy + v * L / 2.
// Sets numPoints, x and y only. False, with nothing changed, when the count is negative, not
// whole, or larger than the pairs the list holds.
bool ApplyNormalizedShape(BlockClass &block, const JawFrame &jaws, const NormalizedShape &shape);

// The block polygon as a normalized shape on `jaws` (the inverse of ApplyNormalizedShape); a
// coordinate on an axis whose opening is 0 becomes 0.
NormalizedShape NormalizeBlock(const BlockClass &block, const JawFrame &jaws);

// Flip X: every vertex mirrored left-right about the opening's centre line x = cx.
void MirrorH(BlockClass &block, const JawFrame &jaws);
// Flip Y: every vertex mirrored top-bottom about y = cy.
void MirrorV(BlockClass &block, const JawFrame &jaws);
// Rotates the polygon 90 degrees clockwise as the canvas shows it (x right, y down), in
// jaw-normalized units about the opening's centre: (u, v) -> (-v, u). On a square opening this
// is a true rotation; on a rectangular one the shape is stretched so it stays on the same jaws.
// Four turns give the polygon back.
void Rotate90(BlockClass &block, const JawFrame &jaws);

// Half-beam block codes: the jaw whose side is blocked at the central ray.
enum class HalfBeamSide : int32_t { X1 = 0, X2 = 1, Y2 = 2, Y1 = 3 };
// The open polygon of a half-beam block: the jaw rectangle's corners X1/Y2, X1/Y1, X2/Y1,
// X2/Y2 with the chosen jaw's coordinate set to 0 (the central axis).
void MakeHalfBeamBlock(BlockClass &block, const JawFrame &jaws, HalfBeamSide side);

// The simple shapes, centred on the opening's centre, sizes cm at the isocentre.
enum class SimpleShape { Circle, Oval, Rect };
// Circle of diameter ovalX, ellipse of axes ovalX by ovalY (24 vertices each, every 15 degrees
// from the Y2 side toward X2), rectangle ovalX by ovalY (4 vertices from the X1/Y2 corner), as
// a normalized shape on `jaws`; an axis whose opening is 0 collapses onto the centre line.
NormalizedShape SimpleShapeOnJaws(SimpleShape kind, double ovalX, double ovalY,
                                  const JawFrame &jaws);
// Builds the simple shape from the block's ovalX and ovalY on the field's jaws at `isocenter`
// and makes it the block polygon; the block becomes a drawn one from no file (mode 0, type 0,
// no file name) and the field's raster is marked out of date. The editor's Circle, Oval and
// Rect buttons use it. An electron cutout does not: it is built by BuildCutoutBlock, on the
// central axis, because a standard cutout sits in its cone's insert on the axis whatever the
// jaws.
void MakeSimpleBlock(const std::shared_ptr<FieldClass> &field, SimpleShape kind, double isocenter);

// The part of a block that Undo and Cancel restore: vertices, count, mode, type, file name.
struct BlockSnapshot
{
    std::vector<double> x, y; // cm, block frame
    int32_t numPoints = 0;
    int32_t mode = 0;
    int32_t blockType = 0;
    QString fileName;

    bool Empty() const { return numPoints < 1; }
};
BlockSnapshot TakeBlockSnapshot(const BlockClass &block);
// Puts a snapshot back and marks the field's raster out of date; an empty snapshot changes
// nothing (false).
bool RestoreBlockSnapshot(FieldClass &field, const BlockSnapshot &snapshot);

// Distance (cm) from (px, py) to the line through the segment's ends when the point lies
// strictly inside the circle that has the segment as its diameter; otherwise -1 (always -1
// for a segment of length 0).
double ClickedOnLineSegment(double px, double py, double x1, double y1, double x2, double y2);
// The point (block frame) lies inside the polygon by the nonzero winding rule.
bool PtInPolygon(const BlockClass &block, double x, double y);
