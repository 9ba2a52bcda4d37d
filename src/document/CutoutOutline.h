#pragma once
// The outline of a standard electron cutout, free of any window: the shape its key names and
// the polygon it gives in the block frame (cm in the isocentre plane, origin on the central
// axis, x toward the X2 jaw, y toward the Y1 jaw). A cutout's measured factor belongs to this
// outline; the calculation asks whether the field's block still holds it.

#include <QString>

class BlockClass;

// The block shape a standard electron cutout's key stands for ("circle", "oval", "rectangle",
// "rect", "square", whole key, letter case ignored); None for any other key.
enum class CutoutShape { None, Circle, Oval, Rectangle };
CutoutShape CutoutShapeOfKey(const QString &key);

// Replaces the block's polygon with the cutout's shape centred on the central axis (cm at the
// isocentre, block frame), not on the jaw opening's centre: a 24-point circle of diameter
// ovalX, a 24-point ellipse ovalX wide and ovalY long (both every 15 degrees from the X2 side
// toward Y1), or an ovalX by ovalY rectangle from the X1/Y2 corner. The block becomes a drawn
// one from no file (mode 0, type 0, no file name). None changes nothing. The caller marks the
// field's raster out of date.
void BuildCutoutBlock(BlockClass &block, CutoutShape shape);

// True when the block's polygon is the outline BuildCutoutBlock makes for a cutout of `shape`,
// `width` by `length` (cm at the isocentre): the same vertices, each within the tolerance below,
// in any order or direction (every cutout outline is convex, so its vertices alone fix it: a
// circle drawn in the block editor with the cutout's diameter on the central axis is the
// cutout's outline). A shape of None holds no outline to compare: true.
bool BlockHoldsCutoutOutline(const BlockClass &block, CutoutShape shape, double width,
                             double length);

// How far a vertex may lie from the cutout's own (cm at the isocentre): far below the last digit
// any window shows and a pixel of the block editor, far above the rounding that a patient file's
// round trip, a mirror or the editor's own circle leave.
constexpr double kCutoutOutlineTolerance = 1e-6;
