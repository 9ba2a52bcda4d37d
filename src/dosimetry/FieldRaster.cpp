#include "dosimetry/FieldRaster.h"

#include "beamdata/BeamAccessors.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/SetupClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorCrossings.h"

#include <algorithm>
#include <cmath>

double BlockPolygonArea(const BlockClass &block)
{
    const size_t n =
        std::min({size_t(std::max(block.numPoints, 0)), block.x.size(), block.y.size()});
    if (n <= 2)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = (i + 1) % n;
        sum += block.x[i] * block.y[next] - block.x[next] * block.y[i];
    }
    return 0.5 * std::fabs(sum);
}

double CountBlockedPixelsOneByOne(const QImage &mask, const FieldClass &f)
{
    const uint32_t blue = gBlockBlueC.rgb();
    const int32_t h0 = std::max(f.hLeft, 0);
    const int32_t h1 = std::min(f.hLeft + f.hWidth, mask.width() - 1);
    const int32_t v0 = std::max(f.vTop, 0);
    const int32_t v1 = std::min(f.vTop + f.vHeight, mask.height() - 1);
    double count = 0.0;
    for (int32_t v = v0; v <= v1; ++v)
        for (int32_t h = h0; h <= h1; ++h)
            if (MaskPixel(mask, h, v) == blue)
                count += 1.0;
    return count;
}

double CountBlockedPixels(const QImage &mask, const FieldClass &f)
{
    if (mask.format() != QImage::Format_RGB32)
        return CountBlockedPixelsOneByOne(mask, f);
    const uint32_t blue = gBlockBlueC.rgb();
    const int32_t h0 = std::max(f.hLeft, 0);
    const int32_t h1 = std::min(f.hLeft + f.hWidth, mask.width() - 1);
    const int32_t v0 = std::max(f.vTop, 0);
    const int32_t v1 = std::min(f.vTop + f.vHeight, mask.height() - 1);
    // Whole counts, exact in a double up to 2^53 pixels: the same sum as adding 1.0 at a time.
    int64_t count = 0;
    for (int32_t v = v0; v <= v1; ++v) {
        const QRgb *line = reinterpret_cast<const QRgb *>(mask.constScanLine(v));
        int64_t inLine = 0;
        for (int32_t h = h0; h <= h1; ++h)
            inLine += (line[h] | 0xff000000u) == blue ? 1 : 0;
        count += inLine;
    }
    return double(count);
}

namespace {

// Per cent of the electron cone's opening under the cutout's block: blue pixels counted inside
// the cone's rounded rectangle only (pixel centres), over all the pixels of that shape, so the
// jaw area around the cone does not count as blocked. -1 when the field has no cone.
double ConeBlockedPercent(const QImage &mask, const FieldClass &f)
{
    QRect cone;
    double ovalW = 0.0, ovalH = 0.0;
    if (!ConePixelRectangle(f, cone, ovalW, ovalH))
        return -1.0;
    if (cone.width() <= 0 || cone.height() <= 0)
        return 0.0;
    const double rx = ovalW * 0.5, ry = ovalH * 0.5;
    const double left = cone.left(), top = cone.top();
    const double right = left + cone.width(), bottom = top + cone.height();
    const uint32_t blue = gBlockBlueC.rgb();
    double inside = 0.0, blocked = 0.0;
    for (int32_t v = cone.top(); v < cone.top() + cone.height(); ++v) {
        for (int32_t h = cone.left(); h < cone.left() + cone.width(); ++h) {
            const double x = h + 0.5, y = v + 0.5;
            // Outside a rounded corner: beyond the corner oval's centre on both axes and
            // outside its ellipse.
            if (rx > 0.0 && ry > 0.0) {
                const double cx = x < left + rx ? left + rx : (x > right - rx ? right - rx : x);
                const double cy = y < top + ry ? top + ry : (y > bottom - ry ? bottom - ry : y);
                const double ex = (x - cx) / rx, ey = (y - cy) / ry;
                if (ex * ex + ey * ey > 1.0)
                    continue;
            }
            inside += 1.0;
            if (MaskPixel(mask, h, v) == blue)
                blocked += 1.0;
        }
    }
    return inside > 0.0 ? 100.0 * blocked / inside : 0.0;
}

} // namespace

void DrawField(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    ValidateFieldBeam(field);
    if (!field->pBeam)
        return;
    FieldClass &f = *field;

    const double iso = GetBeamIsocenter(f.pBeam);
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, iso, X1, X2, Y1, Y2);
    const double openArea = (X1 + X2) * (Y2 + Y1); // cm² at the isocentre

    const int32_t n = f.block ? f.block->numPoints : 0;
    if (f.block)
        f.block->area = BlockPolygonArea(*f.block);

    // The mask picture is made on first use, so every field has one here.
    QImage &mask = f.Buffer();
    DrawBlockedField(mask, field);
    f.bufferDirty = false;
    if (!f.pBeam)
        return; // the re-binding inside the painting lost the beam

    if (n > 2) {
        // The user's "irregular field" choice stands; a polygon that appears where there was
        // none switches the irregular-field calculation on.
        if (f.block->drawnPoints <= 2)
            f.block->enable = true;
        f.block->drawnPoints = n;
    } else if (f.block) {
        f.block->enable = false;
        f.block->drawnPoints = n;
    }

    // Everything computed from here on reads the field as it is counted: a block that is not
    // counted blocks nothing, so its share, the prescription point and every dose point are the
    // open field's; the mask above keeps the outline the windows show.
    QImage scratch;
    const QImage &counted = CountedMask(field, scratch);
    f.rasterBlockNotCounted = BlockNotCounted(f);
    double pct = 0.0;
    if (n > 2) {
        const double conePct = f.pBeam->modality == BeamClass::kModalityElectron
                                   ? ConeBlockedPercent(counted, f)
                                   : -1.0;
        if (conePct >= 0.0) {
            pct = conePct;
        } else if (openArea > 0.0) {
            pct =
                ((f.invhFactor * 100.0) * f.invvFactor * CountBlockedPixels(counted, f)) / openArea;
        }
    }
    if (pct > 100.0)
        pct = 100.0;
    if (f.block)
        f.block->pctBlocked = pct;

    CastPrescriptionPointRays(field, counted, mask);
    if (f.numDosePoints > 0)
        CastDosePointRays(field, counted, mask);

    const double maxZoom = GetMaxZoom(field);
    if (f.zoom > maxZoom) {
        f.zoom = maxZoom;
        f.invZoom = 1.0 / f.zoom;
    }
}

namespace {

// The field the main window shows, by the set-up or by the current patient's field index.
bool IsCurrentField(const std::shared_ptr<FieldClass> &field)
{
    if (gSetup && gSetup->pField == field)
        return true;
    std::shared_ptr<FieldClass> current;
    return GetCurrentField(current) && current == field;
}

} // namespace

void EnsureFieldRasterCurrent(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    // Kept values made for the other state of "Irreg.eq.field" are never used, whoever flipped
    // it and whether or not the field was marked out of date.
    const bool madeForThisState = field->rasterBlockNotCounted == BlockNotCounted(*field);
    if (!field->bufferDirty && madeForThisState && (field->buffer || !IsCurrentField(field)))
        return;
    // A dose matrix computed for the other state is none of this state's nodes either.
    if (!madeForThisState)
        InvalidateDosimetry(field);
    // The points' crossings follow the field's geometry too, not only on a block edit.
    if (field->numDosePoints > 0)
        gCalcDosePointRadii = true;
    DrawField(field);
}

void ReleaseFieldRaster(const std::shared_ptr<FieldClass> &field)
{
    if (!field || !field->buffer || field->bufferDirty || IsCurrentField(field))
        return;
    field->buffer.reset();
}
