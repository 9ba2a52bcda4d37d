#include "dosimetry/DosePointCrossings.h"

#include "core/Colors.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/SectorCrossings.h"

void CalcDPRadii(const QImage &picture, const std::shared_ptr<FieldClass> &field,
                 const std::shared_ptr<DosePointClass> &point, const SameColourReach *reach)
{
    if (!field || !point)
        return;
    const FieldClass &f = *field;
    DosePointClass &p = *point;
    PointPixel(field, p.x, p.y, p.h, p.v);
    p.startPixel = QColor::fromRgb(MaskPixel(picture, p.h, p.v));
    p.underBlock = p.startPixel.rgb() != gWhiteC.rgb();
    p.PrepareCrossingsForCast();
    CastSectorRays(picture, f, p.h, p.v, p.startPixel.rgb(), p.xCount, p.hCrossing, p.vCrossing,
                   reach, RaysFromOutside::CrossIn);
}

void GetMixedDoseRadii(const std::shared_ptr<FieldClass> &field, double x, double y)
{
    if (!field || !field->buffer)
        return;
    FieldClass &f = *field;
    // The jaws, not the rounding of the point to a pixel, say on which side of their edge the
    // point lies, as for a dose point at the same place.
    int32_t hs = 0, vs = 0;
    PointPixel(field, x, y, hs, vs);
    const uint32_t start = MaskPixel(*f.buffer, hs, vs);
    f.startPixel = QColor::fromRgb(start);
    f.underBlock = start != gWhiteC.rgb();
    f.xStart = !f.underBlock;

    // The ray walk stops at the field's jaw window; here the stored bounds decide, so the
    // window is taken from them for the walk and put back afterwards.
    const int32_t hLeft = f.hLeft, hWidth = f.hWidth, vTop = f.vTop, vHeight = f.vHeight;
    f.hLeft = f.xLeft;
    f.hWidth = f.xRight - f.xLeft + 1;
    f.vTop = f.yTop;
    f.vHeight = f.yBtm - f.yTop + 1;
    CastSectorRays(*f.buffer, f, hs, vs, start, f.xcount, f.hCrossing, f.vCrossing);
    f.hLeft = hLeft;
    f.hWidth = hWidth;
    f.vTop = vTop;
    f.vHeight = vHeight;
}
