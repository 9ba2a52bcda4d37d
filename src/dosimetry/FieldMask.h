#pragma once
// The mask picture of a field: a beam's-eye view at the isocentre in three colours, gWhiteC
// where the beam is open, gBlockBlueC where it is blocked inside the jaws (or the electron
// cone) and gPaleGreenC outside the field; a photon field's block or MLC outline opens only
// inside the jaws' rectangle, with the scale and jaw rectangle the ray casting
// needs to turn pixels into cm.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <memory>

class FieldClass;

// Which outline a mask shows: the one drawn, which the windows show and which says what lies
// under it, or the one the calculation counts: none for a field whose block is not counted
// (BlockNotCounted), whose rays then see the jaws alone.
enum class MaskOutline { Drawn, Counted };

// Repaints `picture` as the field's mask and writes the field's hc, vc, hFactor, vFactor,
// invhFactor, invvFactor, hLeft, vTop, hWidth and vHeight. The picture spans the beam's
// maximum field (GetMaxField, cm at the isocentre); jaws are projected to the isocentre.
// Painted without antialiasing and without an outline, so every pixel holds exactly one of
// the three colours. Nothing is painted or written without a field or a bound beam.
void DrawBlockedField(QImage &picture, const std::shared_ptr<FieldClass> &field,
                      MaskOutline outline = MaskOutline::Drawn);

// The picture every ray of the field is cast on (the prescription point's, the dose points', the
// isodose nodes'): the field's mask as DrawField painted it last, or, for a field whose block
// is not counted, the mask of its jaws alone painted into `scratch`, so that such a field is the
// open field by construction, whatever its outline. Needs the field's mask (buffer).
const QImage &CountedMask(const std::shared_ptr<FieldClass> &field, QImage &scratch);

// Brings the field's whole raster up to date when bufferDirty is set (EnsureFieldRasterCurrent:
// the mask, the prescription point's and the dose points' crossings, the blocked percentage),
// which clears bufferDirty; a field that cannot be bound to a beam stays dirty.
void ValidateFieldPicture(const std::shared_ptr<FieldClass> &field);

// The electron cone's rounded rectangle in the mask's pixels (left, top, width, height) and
// its corner-oval width and height; false when the field's beam has no cone of its coneName.
// Uses the scale and centre DrawBlockedField wrote on the field.
bool ConePixelRectangle(const FieldClass &field, QRect &rect, double &ovalWidth,
                        double &ovalHeight);

// The colour (0xffRRGGBB) of pixel (h, v) of the mask; a pixel outside the picture reads as
// gPaleGreenC, outside the field.
uint32_t MaskPixel(const QImage &mask, int32_t h, int32_t v);

// The mask pixel (h, v) of a point at x, y (cm at the isocentre, y toward Y2) of the field whose
// mask DrawBlockedField painted last, on the side of each jaw edge the jaws themselves put the
// point (PointInsideJaws, with the edge tolerance): a point inside the opening lies on a pixel of
// the painted jaw rectangle, a point on or beyond a jaw's edge on a pixel beyond that edge. The
// raster decides only what lies under a block: the rounding of the point and of the edge to
// whole pixels would otherwise put a point a hair inside the X2 or Y1 jaw under the jaw and a
// point on the X1 or Y2 edge inside the field. It moves the rounded pixel by the one pixel that
// rounding decides at most. An electron field (its cone bounds it, not its jaws) and a field
// without a bound beam take the rounded pixel.
void PointPixel(const std::shared_ptr<FieldClass> &field, double x, double y, int32_t &h,
                int32_t &v);

// Nearest whole pixel of a product in pixels, half away from zero. Values beyond ±10^7 pixels
// (and NaN) are held at ±10^7, far outside any picture, so a wild off-axis position can never
// overflow a pixel position.
int32_t RoundPixel(double pixels);
