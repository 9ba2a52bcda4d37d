#pragma once
// What the block editor's field picture is made of, worked out without drawing anything: the
// frame every layer shares (the pixel mapping, the jaw rectangle, the field centre and the
// prescription point in picture pixels), the part of the field raster a zoom shows, the wedge's
// shaded bands, the open stretches of the sector rays and the colour test of the "Rx" label.
//
// Picture pixels: column 0 at the left edge, rows growing downward, the beam axis at
// (centreH, centreV). Every cm -> pixel conversion goes through BlockCanvasMapping, that is
// through RoundPixel, so a wild coordinate from a file can never overflow a pixel position.

#include "blocks/BlockCanvasMapping.h"
#include "core/DrawingState.h"
#include "document/PatientFileValues.h"

#include <QLine>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class FieldClass;

// What the frame is computed from. Lengths are cm at the isocentre.
struct BlockFieldFrameInput
{
    int32_t pictureWidth = 400;  // pixels, the canvas's width
    int32_t pictureHeight = 400; // pixels
    double zoom = 1.0;
    double maxFieldWidth = 40.0;  // the beam's largest field; 40 when not above 0
    double maxFieldLength = 40.0; // cm
    // The four jaws projected to the isocentre, each a distance from the axis on its own side.
    double isoX1 = 0.0, isoX2 = 0.0, isoY1 = 0.0, isoY2 = 0.0;
    // Centre of the jaw opening (CalcFieldCentrum): x toward X2, y toward Y1 (down).
    double fieldCentreX = 0.0, fieldCentreY = 0.0;
    // The prescription point: on the axis unless axisMode is 1, then at (RxOffAxisX,
    // RxOffAxisY) with y toward Y2 (up).
    int32_t axisMode = 0;
    double RxOffAxisX = 0.0, RxOffAxisY = 0.0;
};

// The quantities shared by every layer, whole pixels of the picture.
struct BlockFieldFrame
{
    int32_t pictureWidth = 0, pictureHeight = 0;
    BlockCanvasMapping mapping; // centreH, centreV and the pixels per cm across and down
    int32_t fieldCentreH = 0, fieldCentreV = 0;
    int32_t jawLeft = 0, jawTop = 0, jawWidth = 0, jawHeight = 0, jawRight = 0, jawBottom = 0;
    int32_t gcx = 0, gcy = 0; // the prescription point
};

BlockFieldFrame ComputeBlockFieldFrame(const BlockFieldFrameInput &input);

// The rectangle of the field raster (bufferWidth x bufferHeight pixels, beam axis at (hc, vc))
// that fills the picture at 1 / invZoom magnification: size invZoom x the raster's, centred on
// the axis, every value the integer part (no rounding). An invZoom that is not above 0 or not
// finite counts as 1.
QRect RasterSourceRect(double invZoom, int32_t bufferWidth, int32_t bufferHeight, int32_t hc,
                       int32_t vc);

// One band of the wedge shading: a rectangle of picture pixels (left, top, width, height) and
// its shade, an index into gBrassC (0 the palest, 31 the heel's).
struct WedgeBand
{
    QRect rect;
    int32_t shade = 0;
};

// The bands of the field's wedge, centred on the beam axis, darkest at the heel: the enhanced
// dynamic wedge (gVarianEDW) when it is selected for the field and beam (along y only, across
// the jaw limits maxX1 + maxX2, from maxY2 above the axis to maxY1 below it; nothing for a heel
// toward X1 or X2), otherwise the beam's physical wedge of the field's wedgeName (its
// maxFieldWidth along the gradient, maxFieldLength across). 31 bands of the integer part of
// 1/32 of the extent along the gradient, a last one to the far edge. `wedgeIndex` receives the
// physical wedge's modifier index (-1 for none) and is left alone for the dynamic wedge.
std::vector<WedgeBand> WedgeShadingBands(const std::shared_ptr<FieldClass> &field,
                                         const std::shared_ptr<BeamClass> &beam,
                                         const BlockCanvasMapping &mapping, int32_t &wedgeIndex);

// The open stretches of the 72 sector rays of one point as picture lines: from a start in the
// open field the stretches between entries 0-1, 2-3 ...; from a start under the block or
// outside the jaws 1-2, 3-4 ...; an entry without a partner draws nothing. The crossing
// tables are cm from the axis with vertical values growing downward; counts are used as
// UsableCrossingCount allows.
std::vector<QLine> SectorRadiiLines(const std::vector<double> &count, const CrossingTable &h,
                                    const CrossingTable &v, bool startsOpen,
                                    const BlockCanvasMapping &mapping);

// The "Rx" label warns (bright red) when the prescription point is not in the open field, when
// the wedge gives no factor there (not above 0), or when a ray crossed an edge (minxIndex >= 0)
// strictly nearer than `proximity` (cm at the isocentre).
bool PrescriptionLabelWarns(bool xStart, double wedgeFactor, int32_t minxIndex, double minxRadius,
                            double proximity);
