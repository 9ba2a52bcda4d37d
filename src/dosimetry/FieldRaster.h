#pragma once
// The field raster: brings a field's geometry up to date after an edit (block area, mask
// picture, blocked percentage, the prescription point's sector crossings and scatter sums, the
// dose points' pixels and, on request, their crossings, and the display zoom).

#include <QImage>
#include <memory>

class BlockClass;
class FieldClass;

// Area enclosed by the block polygon, cm² in the isocentre plane (shoelace formula over the
// closed outline, either winding); 0 with fewer than 3 points. A self-crossing outline gives
// the difference of its lobes.
double BlockPolygonArea(const BlockClass &block);

// Blue (blocked) pixels of the mask over the field's jaw rectangle (hLeft, vTop, hWidth,
// vHeight as DrawBlockedField wrote them) plus the column to its right and the row below it;
// pixels outside the picture are not blocked. Counted a scan line at a time, with the count of
// CountBlockedPixelsOneByOne.
double CountBlockedPixels(const QImage &mask, const FieldClass &field);

// The same count read pixel by pixel through MaskPixel: the reference for CountBlockedPixels,
// which falls back on it for a picture that is not 32-bit RGB.
double CountBlockedPixelsOneByOne(const QImage &mask, const FieldClass &field);

// Recomputes the field's raster geometry: binds the field to its beam, stores the block's area,
// repaints the mask picture (created on first use), turns the block's enable off for a polygon
// of 2 vertices or fewer and on only when a polygon of 3 or more appears where there was none
// (otherwise the user's choice stays), sets its pctBlocked (per cent of the jaw opening at the
// isocentre; for an electron field with a cutout, per cent of the cone's opening), casts the
// prescription point's rays (gcx, gcy and the field's crossing tables) and integrates its scatter,
// refreshes the dose points, and holds zoom at GetMaxZoom. Clears bufferDirty: the mask is current
// afterwards. Does nothing without a field or a bound beam.
void DrawField(const std::shared_ptr<FieldClass> &field);

// Runs DrawField, with the dose points' crossings recast too, when the field's bufferDirty is
// set, so that crossings, pctBlocked and xStart are never older than the field's geometry, when
// they were made for the other state of the block's "Irreg.eq.field" (counted or not counted:
// rasterBlockNotCounted), so that a flip nothing marked never gives the other state's MU, and
// when the current field (the set-up's or the current patient's) has no raster picture, so that
// a field whose picture was released gets it back when it becomes current. The MU calculation
// calls it before it reads them.
void EnsureFieldRasterCurrent(const std::shared_ptr<FieldClass> &field);

// Frees the raster picture of a field that is not current: its MU, blocked percentage and dose
// points need only the crossings and sums the raster left in the field, which stay. The
// picture is painted again, the same to the pixel, when the field becomes current or a dose
// matrix needs it. The current field keeps its picture.
void ReleaseFieldRaster(const std::shared_ptr<FieldClass> &field);
