#include "dosimetry/SectorCrossings.h"

#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/SectorIntegration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsStopColour(uint32_t colour)
{
    return colour == gPaleGreenC.rgb() || colour == gPaleBrassC.rgb();
}

// Writes pixel (H, V) as the next entry of the ray; the count rises only while below 8, so
// later entries overwrite column 8.
[[gnu::always_inline]] inline void Record(const FieldClass &f, int32_t H, int32_t V, double &count,
                                          CrossingRow &hRow, CrossingRow &vRow)
{
    const size_t k = size_t(std::clamp(int32_t(count), 0, kMaxCrossings));
    if (k < hRow.size() && k < vRow.size()) {
        hRow[k] = f.invhFactor * (H - f.hc);
        vRow[k] = f.invvFactor * (V - f.vc);
    }
    if (count < kMaxCrossings)
        count += 1.0;
}

// The tables always have 73 rows of 9; a table with fewer rows is brought back to it.
void ShapeCrossingTables(std::vector<double> &count, CrossingTable &hCrossing,
                         CrossingTable &vCrossing)
{
    if (count.size() < size_t(kCrossingRows))
        count.resize(size_t(kCrossingRows), 0.0);
    for (CrossingTable *table : {&hCrossing, &vCrossing}) {
        if (table->size() < size_t(kCrossingRows))
            table->resize(size_t(kCrossingRows), CrossingRow{});
    }
}

// The pixels a walk may read: strictly inside the window's border and inside the picture
// (inclusive bounds; empty when a maximum lies below its minimum).
struct ReadableArea
{
    int64_t hMin, hMax, vMin, vMax;
};

ReadableArea ReadableAreaOf(const FieldClass &f, int64_t width, int64_t height)
{
    return {std::max<int64_t>(int64_t(f.hLeft) + 1, 0),
            std::min<int64_t>(int64_t(f.hLeft) + f.hWidth - 2, width - 1),
            std::max<int64_t>(int64_t(f.vTop) + 1, 0),
            std::min<int64_t>(int64_t(f.vTop) + f.vHeight - 2, height - 1)};
}

// Ray i's horizontal and vertical step per cm, in pixels.
double RayStepH(const FieldClass &f, int32_t i)
{
    return f.hFactor * gSinA[size_t(i)];
}
double RayStepV(const FieldClass &f, int32_t i)
{
    return f.vFactor * gCosA[size_t(i)];
}

// One pixel of the reference walk, past the ray's start or its way in: a pixel on or beyond the
// window's border, or of a stop colour, ends the ray there; a change of colour is recorded.
// True when the ray ends.
bool ReferenceStep(const QImage &mask, const FieldClass &f, int32_t h, int32_t v,
                   uint32_t &prevColour, double &n, CrossingRow &hRow, CrossingRow &vRow)
{
    // The window test comes first: a pixel on or beyond the window's border stops the ray
    // whatever its colour, so it is never read (it may lie outside the picture).
    const bool outsideWindow =
        h <= f.hLeft || h >= f.hLeft + f.hWidth - 1 || v <= f.vTop || v >= f.vTop + f.vHeight - 1;
    const uint32_t colour = outsideWindow ? gPaleGreenC.rgb() : MaskPixel(mask, h, v);
    if (outsideWindow || IsStopColour(colour)) {
        Record(f, h, v, n, hRow, vRow);
        return true;
    }
    if (colour != prevColour) {
        Record(f, h, v, n, hRow, vRow);
        prevColour = colour;
    }
    return false;
}

// Ray i from its start, 0.1 cm at a time, reading every pixel it reaches: the reference walk.
void WalkRayStepByStep(const QImage &mask, const FieldClass &f, int32_t i, int32_t startH,
                       int32_t startV, uint32_t startColour, double &n, CrossingRow &hRow,
                       CrossingRow &vRow)
{
    const double dh = RayStepH(f, i);
    const double dv = RayStepV(f, i);
    int32_t prevH = startH, prevV = startV;
    uint32_t prevColour = startColour;
    // Accumulated by repeated addition: the 600th sum comes out just above 60, so the last
    // step taken is at about 59.9 cm.
    for (double r = 0.1; r <= 60.0; r += 0.1) {
        const int32_t h = RoundPixel(startH + r * dh);
        const int32_t v = RoundPixel(startV - r * dv);
        if (h == prevH && v == prevV)
            continue;
        if (ReferenceStep(mask, f, h, v, prevColour, n, hRow, vRow))
            break;
        prevH = h;
        prevV = v;
    }
}

bool Readable(const ReadableArea &area, int64_t h, int64_t v)
{
    return h >= area.hMin && h <= area.hMax && v >= area.vMin && v <= area.vMax;
}

// Ray i from a start beyond the jaws, 0.1 cm at a time (RaysFromOutside::CrossIn): the pixels
// off the readable area are passed over until the first readable one; the last pixel passed
// over is where the ray enters, then the reference walk goes on.
void WalkRayFromOutsideStepByStep(const QImage &mask, const FieldClass &f, int32_t i,
                                  int32_t startH, int32_t startV, double &n, CrossingRow &hRow,
                                  CrossingRow &vRow)
{
    const ReadableArea area = ReadableAreaOf(f, mask.width(), mask.height());
    const double dh = RayStepH(f, i);
    const double dv = RayStepV(f, i);
    int32_t prevH = startH, prevV = startV;
    uint32_t prevColour = 0;
    bool entered = false;
    for (double r = 0.1; r <= 60.0; r += 0.1) {
        const int32_t h = RoundPixel(startH + r * dh);
        const int32_t v = RoundPixel(startV - r * dv);
        if (h == prevH && v == prevV)
            continue;
        if (!entered) {
            if (Readable(area, h, v)) {
                entered = true;
                const uint32_t colour = MaskPixel(mask, h, v);
                Record(f, prevH, prevV, n, hRow, vRow);
                if (IsStopColour(colour)) {
                    Record(f, h, v, n, hRow, vRow);
                    break;
                }
                if (colour != gWhiteC.rgb())
                    Record(f, prevH, prevV, n, hRow, vRow);
                prevColour = colour;
            }
            prevH = h;
            prevV = v;
            continue;
        }
        if (ReferenceStep(mask, f, h, v, prevColour, n, hRow, vRow))
            break;
        prevH = h;
        prevV = v;
    }
}

// The fast walk rests on one fact: for a whole start pixel s and a step x that lies clearly
// off a half pixel, round(s + x) = s + round(x) exactly, whatever the start. So each ray's
// pixels relative to its start are worked out once per scale (with the very products r * dh
// and r * dv of the reference walk) and every point then only adds its start. A step within
// kTieMargin of a half pixel could round either way (half away from zero depends on the sign
// of s + x): a ray holding one is walked step by step. The margin is far above the rounding
// error of s + x, which stays below 2^-29 pixels while starts and steps stay below kFarPixels.
constexpr double kTieMargin = 1.0e-6;    // pixels
constexpr double kFarPixels = 4194304.0; // 2^22 pixels
// Upper bound of the distance of the walk's last step (cm): its r stays just above 59.9.
constexpr double kLongestStep = 60.0;

// A pixel of a ray relative to its start.
struct RayPixel
{
    int32_t h;
    int32_t v;
};

// The distinct pixels a ray passes, in order, for one horizontal and vertical scale.
struct RayPixels
{
    double dh = std::numeric_limits<double>::quiet_NaN();
    double dv = std::numeric_limits<double>::quiet_NaN();
    qsizetype stride = -1;
    // False when a step lies within kTieMargin of a half pixel or the steps are not finite
    // or too long: the ray is then walked step by step.
    bool fast = false;
    std::vector<RayPixel> pixels;
    // Each pixel's offset from the start in the picture's pixel array (v * stride + h).
    std::vector<int64_t> offsets;
    // firstH[a]: the first pixel whose |h| is a or more (pixels.size() past the last), firstV
    // the same for |v|. Each coordinate moves one way from 0 (checked when they are made), so
    // the pixels k after j within a square of half side r round pixel j are exactly those
    // before min(firstH[|h_j| + r + 1], firstV[|v_j| + r + 1]). Empty when a coordinate does
    // not move one way: no skipping then.
    std::vector<uint32_t> firstH, firstV;
    // The way the ray goes, as SameColourReach numbers its reaches.
    int32_t quadrant = 0;

    // The first pixel after pixel j that lies beyond r (at most kMostReach) of it.
    size_t FirstBeyond(const RayPixel &j, int32_t r) const
    {
        return std::min(firstH[size_t(std::abs(j.h) + r + 1)],
                        firstV[size_t(std::abs(j.v) + r + 1)]);
    }
};

// First-pixel table of one coordinate (see RayPixels::firstH) and the way it moves (1, -1, or
// 0 when it stays at 0); false when the coordinate does not move one way from 0.
bool BuildFirstTable(const std::vector<RayPixel> &pixels, int32_t RayPixel::*coordinate,
                     std::vector<uint32_t> &first, int32_t &sign)
{
    first.clear();
    sign = 0;
    int32_t last = 0;
    for (const RayPixel &p : pixels) {
        const int32_t c = p.*coordinate;
        if (sign == 0 && c != 0)
            sign = c > 0 ? 1 : -1;
        const int32_t a = sign * c; // |c| when c keeps the sign
        if (a < 0 || a < last)
            return false;
        last = a;
    }
    // Room for every |c| + r + 1 that FirstBeyond looks up.
    first.assign(size_t(last) + 2 + size_t(SameColourReach::kMostReach), uint32_t(pixels.size()));
    size_t next = 0;
    for (size_t k = 0; k < pixels.size(); ++k) {
        const auto a = size_t(std::abs(pixels[k].*coordinate));
        while (next <= a)
            first[next++] = uint32_t(k);
    }
    return true;
}

// Nearest whole pixel to x when x is clearly off a half pixel; false at a near tie.
bool NearestClearPixel(double x, int32_t &pixel)
{
    const double whole = std::floor(x);
    const double fraction = x - whole;
    if (std::fabs(fraction - 0.5) <= kTieMargin)
        return false;
    pixel = int32_t(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

void BuildRayPixels(RayPixels &ray, double dh, double dv, qsizetype stride)
{
    ray.dh = dh;
    ray.dv = dv;
    ray.stride = stride;
    ray.pixels.clear();
    ray.offsets.clear();
    ray.firstH.clear();
    ray.firstV.clear();
    ray.fast = std::isfinite(dh) && std::isfinite(dv) &&
               std::fabs(dh) * kLongestStep < kFarPixels &&
               std::fabs(dv) * kLongestStep < kFarPixels;
    if (!ray.fast)
        return;
    int32_t lastH = 0, lastV = 0;
    for (double r = 0.1; r <= 60.0; r += 0.1) {
        int32_t h = 0, v = 0;
        // The reference walk rounds startH + r * dh and startV - r * dv.
        if (!NearestClearPixel(r * dh, h) || !NearestClearPixel(-(r * dv), v)) {
            ray.fast = false;
            ray.pixels.clear();
            ray.offsets.clear();
            return;
        }
        if (h == lastH && v == lastV)
            continue;
        ray.pixels.push_back({h, v});
        ray.offsets.push_back(int64_t(v) * stride + h);
        lastH = h;
        lastV = v;
    }
    int32_t signH = 0, signV = 0;
    if (!BuildFirstTable(ray.pixels, &RayPixel::h, ray.firstH, signH) ||
        !BuildFirstTable(ray.pixels, &RayPixel::v, ray.firstV, signV)) {
        ray.firstH.clear();
        ray.firstV.clear();
    }
    ray.quadrant = SameColourReach::Quadrant(signH, signV);
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rays' pixels for the scale and picture width last used; one field's scale serves every
// point of every drawing of it. The program calculates on one thread.
using RayTable = std::array<RayPixels, kNumSectors>;

RayTable &KeptRays()
{
    thread_local RayTable rays;
    return rays;
}

const RayPixels &RayPixelsFor(RayTable &rays, const FieldClass &f, int32_t i, qsizetype stride)
{
    RayPixels &ray = rays[size_t(i)];
    const double dh = RayStepH(f, i);
    const double dv = RayStepV(f, i);
    if (!SameBits(ray.dh, dh) || !SameBits(ray.dv, dv) || ray.stride != stride)
        BuildRayPixels(ray, dh, dv, stride);
    return ray;
}

// Ray i from its start over the precomputed pixels: the reference walk's crossings, with one
// read and one comparison per pixel. The pixels inside both the window and the picture form
// one stretch at the front of the ray (both coordinates move one way only), so where the ray
// leaves is found by bisection and never tested step by step.
// green and brass are the two stop colours' values.
void WalkRayFast(const QRgb *pixels, const ReadableArea &area, const RayPixels &ray,
                 const FieldClass &f, int32_t startH, int32_t startV, uint32_t startColour,
                 uint32_t green, uint32_t brass, double &n, CrossingRow &hRow, CrossingRow &vRow)
{
    const std::vector<RayPixel> &steps = ray.pixels;
    if (steps.empty())
        return;
    const auto readable = [&](const RayPixel &p) {
        const int64_t h = int64_t(startH) + p.h;
        const int64_t v = int64_t(startV) + p.v;
        return h >= area.hMin && h <= area.hMax && v >= area.vMin && v <= area.vMax;
    };
    const auto record = [&](const RayPixel &p) {
        Record(f, startH + p.h, startV + p.v, n, hRow, vRow);
    };
    // A first pixel off the readable area ends the ray there, as a stop colour would.
    if (!readable(steps.front())) {
        record(steps.front());
        return;
    }
    size_t lo = 1, hi = steps.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (readable(steps[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    const size_t leave = lo;
    // The start's place in the pixel array; start plus offset is a readable pixel for every
    // step before `leave`.
    const int64_t start = int64_t(startV) * ray.stride + startH;
    const int64_t *offsets = ray.offsets.data();
    // A stop colour never equals the previous colour, so it is tested only on a change; a
    // start on a stop colour is replaced by 0, which no pixel read here can equal (the alpha
    // byte of every read is set).
    uint32_t prevColour = startColour == green || startColour == brass ? 0u : startColour;
    for (size_t j = 0; j < leave; ++j) {
        const uint32_t colour = pixels[start + offsets[j]] | 0xff000000u;
        if (colour != prevColour) {
            record(steps[j]);
            if (colour == green || colour == brass)
                return;
            prevColour = colour;
        }
    }
    if (leave < steps.size())
        record(steps[leave]);
}

// The fast walk from a start beyond the jaws (RaysFromOutside::CrossIn), with the crossings of
// WalkRayFromOutsideStepByStep: the readable pixels of the ray form one stretch (both
// coordinates move one way only), found by a scan for its first pixel and a bisection for the
// first pixel after it.
void WalkRayFromOutsideFast(const QRgb *pixels, const ReadableArea &area, const RayPixels &ray,
                            const FieldClass &f, int32_t startH, int32_t startV, uint32_t green,
                            uint32_t brass, double &n, CrossingRow &hRow, CrossingRow &vRow)
{
    const std::vector<RayPixel> &steps = ray.pixels;
    const auto readable = [&](const RayPixel &p) {
        return Readable(area, int64_t(startH) + p.h, int64_t(startV) + p.v);
    };
    const auto record = [&](const RayPixel &p) {
        Record(f, startH + p.h, startV + p.v, n, hRow, vRow);
    };
    size_t first = 0;
    while (first < steps.size() && !readable(steps[first]))
        ++first;
    if (first == steps.size())
        return;
    const RayPixel entry = first > 0 ? steps[first - 1] : RayPixel{0, 0};
    const int64_t start = int64_t(startV) * ray.stride + startH;
    const int64_t *offsets = ray.offsets.data();
    const uint32_t white = gWhiteC.rgb();
    const uint32_t colour = pixels[start + offsets[first]] | 0xff000000u;
    record(entry);
    if (colour == green || colour == brass) {
        record(steps[first]);
        return;
    }
    if (colour != white)
        record(entry);
    size_t lo = first + 1, hi = steps.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (readable(steps[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    const size_t leave = lo;
    uint32_t prevColour = colour;
    for (size_t j = first + 1; j < leave; ++j) {
        const uint32_t c = pixels[start + offsets[j]] | 0xff000000u;
        if (c != prevColour) {
            record(steps[j]);
            if (c == green || c == brass)
                return;
            prevColour = c;
        }
    }
    if (leave < steps.size())
        record(steps[leave]);
}

// The fast walk over a picture whose reach is known (made from this very picture and window,
// the ray's first-pixel tables present, `reach` the one of the ray's way): after each pixel
// read, the pixels within its reach are passed over unread. They are readable and have its colour,
// which is then the previous colour, so reading them would record nothing. A pixel met after them
// may lie off the readable area: as every pixel before it is readable, it is where the ray leaves.
void WalkRaySkipping(const QRgb *pixels, const ReadableArea &area, const uint8_t *reach,
                     const RayPixels &ray, const FieldClass &f, int32_t startH, int32_t startV,
                     uint32_t startColour, uint32_t green, uint32_t brass, double &n,
                     CrossingRow &hRow, CrossingRow &vRow)
{
    const std::vector<RayPixel> &steps = ray.pixels;
    // The start's place in the picture and in the reach, which share the picture's layout.
    const int64_t start = int64_t(startV) * ray.stride + startH;
    // The readable area relative to the start.
    const int64_t hLo = area.hMin - startH, hHi = area.hMax - startH;
    const int64_t vLo = area.vMin - startV, vHi = area.vMax - startV;
    uint32_t prevColour = startColour == green || startColour == brass ? 0u : startColour;
    for (size_t j = 0; j < steps.size();) {
        const RayPixel &p = steps[j];
        if (p.h < hLo || p.h > hHi || p.v < vLo || p.v > vHi) {
            Record(f, startH + p.h, startV + p.v, n, hRow, vRow);
            return;
        }
        const int64_t at = start + ray.offsets[j];
        const uint32_t colour = pixels[at] | 0xff000000u;
        if (colour != prevColour) {
            Record(f, startH + p.h, startV + p.v, n, hRow, vRow);
            if (colour == green || colour == brass)
                return;
            prevColour = colour;
        }
        const int32_t r = reach[at];
        j = r > 0 ? std::max(j + 1, ray.FirstBeyond(p, r)) : j + 1;
    }
}

} // namespace

void CastSectorRaysStepByStep(const QImage &mask, const FieldClass &f, int32_t startH,
                              int32_t startV, uint32_t startColour, std::vector<double> &count,
                              CrossingTable &hCrossing, CrossingTable &vCrossing,
                              RaysFromOutside outside)
{
    ShapeCrossingTables(count, hCrossing, vCrossing);
    const bool crossIn = outside == RaysFromOutside::CrossIn && IsStopColour(startColour);
    for (int32_t i = 0; i < kNumSectors; ++i) {
        CrossingRow &hRow = hCrossing[size_t(i)];
        CrossingRow &vRow = vCrossing[size_t(i)];
        double &n = count[size_t(i)];
        hRow[0] = f.invhFactor * (startH - f.hc);
        vRow[0] = f.invvFactor * (startV - f.vc);
        n = 1.0;
        if (crossIn)
            WalkRayFromOutsideStepByStep(mask, f, i, startH, startV, n, hRow, vRow);
        else
            WalkRayStepByStep(mask, f, i, startH, startV, startColour, n, hRow, vRow);
    }
}

SameColourReach::SameColourReach(const QImage &mask, const FieldClass &field)
    : bits(mask.constBits()), key(mask.cacheKey()), width(mask.width()), height(mask.height()),
      bytesPerLine(mask.bytesPerLine())
{
    if (mask.format() != QImage::Format_RGB32 || mask.isNull() ||
        bytesPerLine % qsizetype(sizeof(QRgb)) != 0)
        return;
    const ReadableArea area = ReadableAreaOf(field, width, height);
    if (area.hMax < area.hMin || area.vMax < area.vMin)
        return;
    hMin = area.hMin;
    hMax = area.hMax;
    vMin = area.vMin;
    vMax = area.vMax;
    const int64_t stride = bytesPerLine / qsizetype(sizeof(QRgb));
    const QRgb *pixels = reinterpret_cast<const QRgb *>(bits);
    const auto colour = [pixels](int64_t k) { return pixels[k] | 0xff000000u; };
    for (int32_t q = 0; q < 4; ++q) {
        // The square of a pixel at (h, v) with reach r spans h..h + dh r and v..v + dv r. The
        // pixel's reach is 0 at the area's far edges (dh, dv) and where one of its three
        // neighbours toward them differs; else one more than the least of theirs: the three
        // squares of that size cover the square one larger.
        const int64_t dh = q & 1 ? -1 : 1;
        const int64_t dv = q & 2 ? -1 : 1;
        std::vector<uint8_t> &d = reach[size_t(q)];
        d.assign(size_t(stride * height), uint8_t(0));
        const int64_t hFar = dh > 0 ? hMax : hMin, vFar = dv > 0 ? vMax : vMin;
        const int64_t hNear = dh > 0 ? hMin : hMax, vNear = dv > 0 ? vMin : vMax;
        for (int64_t v = vFar - dv; v != vNear - dv; v -= dv) {
            for (int64_t h = hFar - dh; h != hNear - dh; h -= dh) {
                const int64_t k = v * stride + h;
                const int64_t kh = k + dh, kv = k + dv * stride, khv = kv + dh;
                const uint32_t here = colour(k);
                if (colour(kh) != here || colour(kv) != here || colour(khv) != here)
                    continue;
                d[size_t(k)] = uint8_t(std::min<int32_t>(
                    kMostReach, 1 + std::min({d[size_t(kh)], d[size_t(kv)], d[size_t(khv)]})));
            }
        }
    }
}

bool SameColourReach::Fits(const QImage &mask, const FieldClass &field) const
{
    if (reach[0].empty() || mask.format() != QImage::Format_RGB32 || mask.constBits() != bits ||
        mask.cacheKey() != key || mask.width() != width || mask.height() != height ||
        mask.bytesPerLine() != bytesPerLine)
        return false;
    const ReadableArea area = ReadableAreaOf(field, width, height);
    return area.hMin == hMin && area.hMax == hMax && area.vMin == vMin && area.vMax == vMax;
}

void CastSectorRays(const QImage &mask, const FieldClass &f, int32_t startH, int32_t startV,
                    uint32_t startColour, std::vector<double> &count, CrossingTable &hCrossing,
                    CrossingTable &vCrossing, const SameColourReach *reach, RaysFromOutside outside)
{
    // The fast walk reads 32-bit pixels directly; any other picture, and a start so far off
    // that its sums lose the half pixel, take the reference walk.
    const bool direct = mask.format() == QImage::Format_RGB32 && !mask.isNull() &&
                        mask.bytesPerLine() % qsizetype(sizeof(QRgb)) == 0 &&
                        std::fabs(double(startH)) < kFarPixels &&
                        std::fabs(double(startV)) < kFarPixels;
    if (!direct) {
        CastSectorRaysStepByStep(mask, f, startH, startV, startColour, count, hCrossing, vCrossing,
                                 outside);
        return;
    }
    ShapeCrossingTables(count, hCrossing, vCrossing);
    const QRgb *pixels = reinterpret_cast<const QRgb *>(mask.constBits());
    const qsizetype stride = mask.bytesPerLine() / qsizetype(sizeof(QRgb));
    const uint32_t green = gPaleGreenC.rgb();
    const uint32_t brass = gPaleBrassC.rgb();
    if (reach && !reach->Fits(mask, f))
        reach = nullptr;
    const ReadableArea area = ReadableAreaOf(f, mask.width(), mask.height());
    const bool crossIn = outside == RaysFromOutside::CrossIn && IsStopColour(startColour);
    RayTable &rays = KeptRays();
    for (int32_t i = 0; i < kNumSectors; ++i) {
        CrossingRow &hRow = hCrossing[size_t(i)];
        CrossingRow &vRow = vCrossing[size_t(i)];
        double &n = count[size_t(i)];
        hRow[0] = f.invhFactor * (startH - f.hc);
        vRow[0] = f.invvFactor * (startV - f.vc);
        n = 1.0;
        const RayPixels &ray = RayPixelsFor(rays, f, i, stride);
        if (crossIn && ray.fast)
            WalkRayFromOutsideFast(pixels, area, ray, f, startH, startV, green, brass, n, hRow,
                                   vRow);
        else if (crossIn)
            WalkRayFromOutsideStepByStep(mask, f, i, startH, startV, n, hRow, vRow);
        else if (ray.fast && reach && !ray.firstH.empty() && !ray.firstV.empty())
            WalkRaySkipping(pixels, area, reach->Data(ray.quadrant), ray, f, startH, startV,
                            startColour, green, brass, n, hRow, vRow);
        else if (ray.fast)
            WalkRayFast(pixels, area, ray, f, startH, startV, startColour, green, brass, n, hRow,
                        vRow);
        else
            WalkRayStepByStep(mask, f, i, startH, startV, startColour, n, hRow, vRow);
    }
}

void PrescriptionDepths(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double &physDepth,
                        double &calcDepth)
{
    physDepth = 0.0;
    calcDepth = 0.0;
    if (!field)
        return;
    if (field->RxMode == FieldClass::kRxAtDepth) {
        calcDepth = GetRxCalcDepth(field, beam);
        physDepth = field->physDepth;
    } else if (field->RxMode == FieldClass::kRxAtDmax) {
        calcDepth = GetRxCalcDepth(field, beam) - field->bolus;
        physDepth = calcDepth;
    }
}

void CastPrescriptionPointRays(const std::shared_ptr<FieldClass> &field, const QImage &mask,
                               const QImage &drawn)
{
    if (!field)
        return;
    FieldClass &f = *field;
    // The pixel on the side of each jaw edge the jaws put the point: the mask then says only
    // whether a block covers it.
    const bool offAxis = f.axisMode == FieldClass::kAxisOffAxis;
    PointPixel(field, offAxis ? f.RxOffAxisX : 0.0, offAxis ? f.RxOffAxisY : 0.0, gcx, gcy);
    const uint32_t start = MaskPixel(mask, gcx, gcy);
    f.xStart = start == gWhiteC.rgb();
    f.rxUnderOutline = MaskPixel(drawn, gcx, gcy) == gBlockBlueC.rgb();
    CastSectorRays(mask, f, gcx, gcy, start, f.xcount, f.hCrossing, f.vCrossing);

    if (f.xRadius.size() < size_t(kCrossingRows))
        f.xRadius.resize(size_t(kCrossingRows), 0.0);
    f.minxRadius = 1000000.0;
    f.minxIndex = -1;
    for (int32_t i = 0; i < kNumSectors; ++i) {
        double &radius = f.xRadius[size_t(i)];
        if (f.xcount[size_t(i)] > 1.0 && f.xStart) {
            const double dx = f.hCrossing[size_t(i)][1] - f.hCrossing[size_t(i)][0];
            const double dy = f.vCrossing[size_t(i)][1] - f.vCrossing[size_t(i)][0];
            radius = std::sqrt(dx * dx + dy * dy);
            if (radius < f.minxRadius) {
                f.minxRadius = radius;
                f.minxIndex = i;
            }
        } else if (f.xcount[size_t(i)] > 1.0) {
            radius = -1.0;
        } else {
            radius = 0.0;
        }
    }

    double physDepth = 0.0, calcDepth = 0.0;
    PrescriptionDepths(field, f.pBeam, physDepth, calcDepth);
    RxCalcEffectiveFieldTAR(field, f.pBeam, physDepth, calcDepth, f.bolus);
}

void CastDosePointRays(const std::shared_ptr<FieldClass> &field, const QImage &mask,
                       const QImage &drawn)
{
    if (!field)
        return;
    FieldClass &f = *field;
    if (f.numDosePoints <= 0)
        return;
    // The count is read afresh on every pass; a list shorter than the count ends the pass.
    for (int32_t j = 0; j < f.numDosePoints && size_t(j) < f.dosePoint.size(); ++j) {
        const std::shared_ptr<DosePointClass> &p = f.dosePoint[size_t(j)];
        if (!p)
            continue;
        PointPixel(field, p->x, p->y, p->h, p->v);
        p->startPixel = QColor::fromRgb(MaskPixel(mask, p->h, p->v));
        p->underBlock = p->startPixel.rgb() != gWhiteC.rgb();
        p->underOutline = MaskPixel(drawn, p->h, p->v) == gBlockBlueC.rgb();
    }
    if (!gCalcDosePointRadii)
        return;
    for (int32_t j = 0; j < f.numDosePoints && size_t(j) < f.dosePoint.size(); ++j) {
        const std::shared_ptr<DosePointClass> &p = f.dosePoint[size_t(j)];
        if (!p)
            continue;
        p->PrepareCrossingsForCast();
        CastSectorRays(mask, f, p->h, p->v, p->startPixel.rgb(), p->xCount, p->hCrossing,
                       p->vCrossing, nullptr, RaysFromOutside::CrossIn);
        DPCalcEffectiveFieldTAR(field, f.pBeam, p);
    }
    gCalcDosePointRadii = false;
}
