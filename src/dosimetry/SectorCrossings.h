#pragma once
// The 72 sector rays of a point across a field's mask picture: where each ray passes between
// open field and block and where it leaves the jaw window, in cm from the beam axis in the
// isocentre plane (horizontal positive to the right, vertical positive DOWN the picture).

#include "document/PatientFileValues.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class DosePointClass;
class FieldClass;

// Number of sectors (5 degrees each); row 72 of the crossing tables is never written.
constexpr int32_t kNumSectors = 72;
// Weight of one 5-degree sector in a sector integration (dimensionless): 1/72, so that the
// weights of the full circle sum to 1 and a sum over the sectors is their mean.
constexpr double kSectorWeight = 1.0 / kNumSectors;
// Most entries a ray keeps: the start and seven boundaries.
constexpr int32_t kMaxCrossings = 8;

// Entry count of row `row` as it may be used: the stored count (also one read from a patient
// file) held to 0..8 and to the columns both tables really have; 0 for NaN or a missing row.
inline int32_t UsableCrossingCount(const std::vector<double> &count, const CrossingTable &h,
                                   const CrossingTable &v, int32_t row)
{
    if (row < 0 || size_t(row) >= count.size() || size_t(row) >= h.size() ||
        size_t(row) >= v.size())
        return 0;
    const double stored = count[size_t(row)];
    if (!(stored > 0.0))
        return 0;
    int32_t n = stored >= kMaxCrossings ? kMaxCrossings : int32_t(stored);
    n = std::min<int32_t>(n, int32_t(std::min(h[size_t(row)].size(), v[size_t(row)].size())));
    return n;
}

// How far from each pixel a walk may read (inside the window's border and inside the picture)
// its colour stays the same, toward each of the four diagonal ways: reach r toward (dh, dv)
// (each +1 or -1) at pixel (h, v) means that every pixel (h + dh a, v + dv b) with a and b from
// 0 to r is readable and has its colour (the alpha byte aside). A ray leaves its start one way
// in each coordinate, so the pixels it meets after a pixel up to r further in both lie in that
// square. Made once for a 32-bit picture that many walks then cross unchanged, such as one
// dose matrix's nodes: a walk given it passes over the pixels it would only find unchanged,
// with the same crossings. Making it costs a few passes over the readable pixels, more than
// one point's walk saves.
class SameColourReach
{
public:
    SameColourReach(const QImage &mask, const FieldClass &field);

    // True when made from this picture as it is now (its pixel data and the key Qt changes on
    // every write to it) and this field's window.
    bool Fits(const QImage &mask, const FieldClass &field) const;

    // The number of the way (dh, dv) for a ray whose coordinates move signH and signV (1, -1,
    // or 0 for one that stays put, which any way serves).
    static int32_t Quadrant(int32_t signH, int32_t signV)
    {
        return (signH < 0 ? 1 : 0) + (signV < 0 ? 2 : 0);
    }

    // Reach (pixels, at most kMostReach) toward way `quadrant` of each pixel, laid out as the
    // picture's pixels (row v starts at v * bytesPerLine / 4); 0 off the readable area.
    const uint8_t *Data(int32_t quadrant) const { return reach[size_t(quadrant & 3)].data(); }

    static constexpr int32_t kMostReach = 255;

private:
    const uchar *bits = nullptr;
    qint64 key = 0;
    int32_t width = 0, height = 0;
    qsizetype bytesPerLine = 0;
    int64_t hMin = 0, hMax = -1, vMin = 0, vMax = -1;
    std::array<std::vector<uint8_t>, 4> reach;
};

// What the rays of a start on the outside colour (beyond the jaws) do.
enum class RaysFromOutside {
    // Each ray stops at its first step, as at the window's border: the start sees no field.
    // The prescription point's rays and those of the summed dose of mixed fields.
    Stop,
    // Each ray passes over the pixels outside the window until it meets the field: the last of
    // them (on the jaw edge) is recorded where the ray enters, twice when the pixel it enters
    // is not open field (an open stretch of length 0), so that from there on the stretches
    // alternate open and blocked as they do from a start under a block; the walk then goes on
    // as from a start inside. A ray that never meets the field records nothing. The rays of
    // a dose point, whose scatter from the field reaches it beyond the jaws.
    CrossIn,
};

// Casts the 72 rays from pixel (startH, startV), whose mask colour is startColour, across
// `mask` with the field's scale, centre and jaw window (as DrawBlockedField left them), and
// fills count, hCrossing and vCrossing: entry 0 the start, then each colour change, then the
// pixel where the ray leaves the window or meets the outside colour. Rays step 0.1 cm up to
// 60 cm; no pixel outside the picture is ever read. The pixels each ray passes are worked out
// once per scale, so a point costs about one pixel read per pixel passed; the crossings are
// those of CastSectorRaysStepByStep to the last bit. `reach`, when it Fits the mask and the
// field, lets the walks pass over pixels of unchanged colour; otherwise it is not used.
// `outside` says what the rays of a start on a stop colour do.
void CastSectorRays(const QImage &mask, const FieldClass &field, int32_t startH, int32_t startV,
                    uint32_t startColour, std::vector<double> &count, CrossingTable &hCrossing,
                    CrossingTable &vCrossing, const SameColourReach *reach = nullptr,
                    RaysFromOutside outside = RaysFromOutside::Stop);

// The reference walk of CastSectorRays, with the same arguments and results: every 0.1 cm step
// rounds its pixel, tests the window and reads the pixel bounds-checked. CastSectorRays falls
// back on it for a picture that is not 32-bit RGB or a start millions of pixels away.
void CastSectorRaysStepByStep(const QImage &mask, const FieldClass &field, int32_t startH,
                              int32_t startV, uint32_t startColour, std::vector<double> &count,
                              CrossingTable &hCrossing, CrossingTable &vCrossing,
                              RaysFromOutside outside = RaysFromOutside::Stop);

// The prescription point's stage of the field raster, on the field's freshly painted mask:
// sets gcx, gcy to the prescription pixel (the axis, or the off-axis point with axisMode 1, on
// the side of each jaw edge the jaws put it: PointPixel), casts its rays into xcount,
// hCrossing, vCrossing, sets xStart, xRadius, minxRadius and minxIndex, then integrates the
// block's scatter sums at the prescription depth. rxUnderOutline comes from `drawn` (the mask
// with the outline the windows show), as a dose point's underOutline does.
void CastPrescriptionPointRays(const std::shared_ptr<FieldClass> &field, const QImage &mask,
                               const QImage &drawn);

// The dose points' stage of the field raster: every point's pixel h, v (PointPixel),
// startPixel and underBlock from `mask` (the field as counted, CountedMask), underOutline from
// `drawn` (the mask with the outline the windows show); while gCalcDosePointRadii is set, also
// each point's rays on `mask` (crossing in from beyond the jaws) followed by its sector
// integration, and then the request is cleared.
void CastDosePointRays(const std::shared_ptr<FieldClass> &field, const QImage &mask,
                       const QImage &drawn);

// Physical and calculation depth (cm, without bolus) at which the prescription point's scatter
// is integrated: the depths the MU calculation uses, so that the raster and the MU integrate
// at one depth (RxMode 0: physDepth, and calcDepth raised to the bolus surface; RxMode 1: the
// depth of maximum dose less the bolus; any other mode 0).
void PrescriptionDepths(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double &physDepth,
                        double &calcDepth);
