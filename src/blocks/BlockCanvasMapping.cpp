/*
 * Builds the canvas mapping from the canvas size, the zoom and the beam's largest field, then
 * turns cm in the isocentre plane into whole pixel positions around the axis centre.
 */
#include "blocks/BlockCanvasMapping.h"

#include "core/BeamClass.h"
#include "dosimetry/FieldMask.h"

#include <cmath>

BlockCanvasMapping BlockCanvasMapping::For(int32_t width, int32_t height, double zoom,
                                           const std::shared_ptr<BeamClass> &beam)
{
    return ForLargestField(width, height, zoom, beam ? beam->maxFieldWidth : 0.0,
                           beam ? beam->maxFieldLength : 0.0);
}

BlockCanvasMapping BlockCanvasMapping::ForLargestField(int32_t width, int32_t height, double zoom,
                                                       double maxWidth, double maxLength)
{
    // Written as !(x > 0) so that NaN falls back to 40 cm, as zero and negative values do.
    if (!(maxWidth > 0.0))
        maxWidth = 40.0;
    if (!(maxLength > 0.0))
        maxLength = 40.0;
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        zoom = 1.0;
    BlockCanvasMapping m;
    m.centreH = RoundPixel(width * 0.5);
    m.centreV = RoundPixel(height * 0.5);
    // Example: a 400-pixel-wide canvas, a 40 cm largest field and zoom 2 give 2 x 400 / 40 = 20
    // pixels per cm.
    m.hPixelsPerCm = zoom * (double(width) / maxWidth);
    m.vPixelsPerCm = zoom * (double(height) / maxLength);
    return m;
}

int32_t BlockCanvasMapping::Column(double x) const
{
    return centreH + RoundPixel(hPixelsPerCm * x);
}

int32_t BlockCanvasMapping::RowDown(double yDown) const
{
    return centreV + RoundPixel(vPixelsPerCm * yDown);
}

int32_t BlockCanvasMapping::RowUp(double yUp) const
{
    // Rows grow downward, so a y measured toward Y2 is subtracted from the centre row.
    return centreV - RoundPixel(vPixelsPerCm * yUp);
}
