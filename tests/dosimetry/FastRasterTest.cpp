// The fast ray walk and the scan-line count of blocked pixels give, to the last bit, what the
// step-by-step reference walk and the pixel-by-pixel count give: over a table of fields (open,
// blocked, MLC-shaped, electron cone, tiny and 40 cm, other scales and picture sizes), from
// points inside, on the edges of and far outside the picture, and on hand-made pictures of
// many colours; so does the walk that passes over the pixels within a pixel's same-colour
// reach, whose reach is checked against the pixels themselves.

#include "RasterTestSupport.h"

#include "core/Colors.h"
#include "core/ConeClass.h"
#include "core/EditFlags.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/SectorCrossings.h"

#include <QRandomGenerator>
#include <cstring>
#include <functional>
#include <string>

namespace {

using rastertest::RasterTest;

// Equal bit for bit (a NaN equals the same NaN, 0 and -0 differ).
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Rays
{
    std::vector<double> count;
    CrossingTable h, v;
};

// The first difference between two casts of the rays, if any.
std::string Difference(const Rays &fast, const Rays &plain)
{
    if (fast.count.size() != plain.count.size())
        return "count sizes differ";
    for (size_t i = 0; i < fast.count.size(); ++i) {
        if (!SameBits(fast.count[i], plain.count[i]))
            return "count of ray " + std::to_string(i) + " differs";
        for (size_t k = 0; k < size_t(kCrossingColumns); ++k) {
            if (!SameBits(fast.h[i][k], plain.h[i][k]) || !SameBits(fast.v[i][k], plain.v[i][k]))
                return "crossing " + std::to_string(k) + " of ray " + std::to_string(i) +
                       " differs";
        }
    }
    return std::string();
}

// Casts the rays from (startH, startV) by the fast walk, by the walk that passes over pixels
// within their reach (when `reach` is given) and by the reference walk, and reports the first
// difference from the reference, if any; with rays from a start beyond the jaws stopping and
// crossing in to the field.
std::string CompareWalks(const QImage &mask, const FieldClass &f, int32_t startH, int32_t startV,
                         uint32_t startColour, const SameColourReach *reach = nullptr)
{
    for (RaysFromOutside outside : {RaysFromOutside::Stop, RaysFromOutside::CrossIn}) {
        Rays fast, plain;
        // All start from the same stale contents, as a patient's tables do.
        fast.count.assign(size_t(kCrossingRows), 3.0);
        CrossingRow stale;
        stale.fill(7.0);
        fast.h.assign(size_t(kCrossingRows), stale);
        fast.v = fast.h;
        plain = fast;
        Rays skipping = fast;
        CastSectorRays(mask, f, startH, startV, startColour, fast.count, fast.h, fast.v, nullptr,
                       outside);
        CastSectorRaysStepByStep(mask, f, startH, startV, startColour, plain.count, plain.h,
                                 plain.v, outside);
        const std::string where = " from (" + std::to_string(startH) + ", " +
                                  std::to_string(startV) + ")" +
                                  (outside == RaysFromOutside::CrossIn ? " crossing in" : "");
        std::string difference = Difference(fast, plain);
        if (!difference.empty())
            return difference + where;
        if (reach) {
            CastSectorRays(mask, f, startH, startV, startColour, skipping.count, skipping.h,
                           skipping.v, reach, outside);
            difference = Difference(skipping, plain);
            if (!difference.empty())
                return difference + " passing over pixels within reach" + where;
        }
    }
    return std::string();
}

// Start pixels over the picture and around it: a coarse grid with the jaw edges, the picture's
// edges and points far outside it.
std::vector<std::pair<int32_t, int32_t>> StartPixels(const QImage &mask, const FieldClass &f)
{
    std::vector<int32_t> hs, vs;
    const int32_t W = mask.width(), H = mask.height();
    for (int32_t k = -1; k <= 9; ++k) {
        hs.push_back(k * W / 8 + k);
        vs.push_back(k * H / 8 - k);
    }
    for (int32_t d = -2; d <= 2; ++d) {
        hs.insert(hs.end(), {f.hLeft + d, f.hLeft + f.hWidth + d, f.hc + d, d, W - 1 + d});
        vs.insert(vs.end(), {f.vTop + d, f.vTop + f.vHeight + d, f.vc + d, d, H - 1 + d});
    }
    hs.insert(hs.end(), {-100000, 3000000, -10000000, 10000000});
    vs.insert(vs.end(), {-100000, 3000000, 10000000});
    std::vector<std::pair<int32_t, int32_t>> starts;
    for (int32_t h : hs)
        for (int32_t v : vs)
            starts.push_back({h, v});
    return starts;
}

// Every start of StartPixels, with the start colour read from the mask as the callers do.
void ExpectSameWalksEverywhere(const QImage &mask, const FieldClass &f, const std::string &name)
{
    int failures = 0;
    const SameColourReach reach(mask, f);
    EXPECT_TRUE(reach.Fits(mask, f)) << name;
    for (const auto &[h, v] : StartPixels(mask, f)) {
        const std::string difference = CompareWalks(mask, f, h, v, MaskPixel(mask, h, v), &reach);
        if (!difference.empty() && failures++ < 5)
            ADD_FAILURE() << name << ": " << difference;
    }
}

class FastRasterTest : public RasterTest
{
public:
    using RasterTest::beam;
    using RasterTest::field;
    using RasterTest::SetBlock;
    using RasterTest::SetCircularBlock;

    // An electron beam with a 10 x 10 cm cone and the field on it, jaws 12 x 12 cm.
    void MakeElectron()
    {
        beam->modality = 1;
        auto cone = std::make_shared<ConeClass>();
        cone->name = "10x10";
        cone->width = cone->length = 10.0;
        beam->cone = {cone};
        field->modality = 1;
        field->beamName = {"none", "6X", QString()};
        field->coneName = "10x10";
        field->X1 = field->X2 = field->Y1 = field->Y2 = 6.0;
    }

    void SetJaws(double x1, double x2, double y1, double y2)
    {
        field->X1 = x1;
        field->X2 = x2;
        field->Y1 = y1;
        field->Y2 = y2;
    }
};

struct FieldCase
{
    const char *name;
    std::function<void(FastRasterTest &)> setUp;
};

TEST_F(FastRasterTest, FastWalkAndScanLineCountEqualTheReferenceOverATableOfFields)
{
    // Each case sets up the fixture's 10 x 10 cm photon field (800 x 800 pixels, 40 cm wide)
    // differently.
    const std::vector<FieldCase> cases = {
        {"open 10 x 10", [](FastRasterTest &) {}},
        {"corner block 20 x 20",
         [](FastRasterTest &t) {
             t.SetJaws(10.0, 10.0, 10.0, 10.0);
             t.SetBlock({{-10, -10}, {10, -10}, {10, 2}, {2, 2}, {2, 10}, {-10, 10}});
         }},
        {"circular aperture off axis",
         [](FastRasterTest &t) {
             t.SetJaws(8.0, 3.5, 5.0, 5.0);
             t.SetCircularBlock(1.3, -0.7, 3.3);
         }},
        {"MLC-shaped steps",
         [](FastRasterTest &t) {
             t.SetJaws(7.5, 7.5, 7.5, 7.5);
             t.SetBlock({{-6, -7},
                         {1, -7},
                         {1, -6},
                         {3.5, -6},
                         {3.5, -3},
                         {6, -3},
                         {6, 2},
                         {4, 2},
                         {4, 6},
                         {-2, 6},
                         {-2, 3},
                         {-6, 3}});
         }},
        {"electron cone with cutout",
         [](FastRasterTest &t) {
             t.MakeElectron();
             t.SetBlock({{-2, -3}, {2.5, -2}, {2, 2}, {-2, 2.5}});
         }},
        {"electron cone open", [](FastRasterTest &t) { t.MakeElectron(); }},
        {"tiny 0.5 x 0.3", [](FastRasterTest &t) { t.SetJaws(0.25, 0.25, 0.15, 0.15); }},
        {"40 x 40 with a central block",
         [](FastRasterTest &t) {
             t.SetJaws(20.0, 20.0, 20.0, 20.0);
             t.SetBlock({{-20, -20},
                         {20, -20},
                         {20, 20},
                         {-20, 20},
                         {-20, -20},
                         {-3, -3},
                         {3, -3},
                         {3, 3},
                         {-3, 3},
                         {-3, -3}});
         }},
        {"jaws beyond the largest field",
         [](FastRasterTest &t) { t.SetJaws(25.0, 3.0, 30.0, 21.0); }},
        {"odd picture 333 x 257, 35 x 28 cm",
         [](FastRasterTest &t) {
             t.beam->maxFieldWidth = 35.0;
             t.beam->maxFieldLength = 28.0;
             t.field->bufferWidth = 333;
             t.field->bufferHeight = 257;
             t.SetJaws(6.1, 4.7, 5.0, 5.0);
             t.SetBlock({{-5, -5}, {4, -4.5}, {3, 5}, {-4.2, 3.9}});
         }},
        {"coarse picture 100 x 100 (2.5 px per cm)",
         [](FastRasterTest &t) {
             t.field->bufferWidth = t.field->bufferHeight = 100;
             t.SetBlock({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
         }},
    };
    for (const FieldCase &c : cases) {
        SetUp();
        c.setUp(*this);
        gCalcDosePointRadii = true;
        DrawField(field);
        ASSERT_FALSE(field->bufferDirty) << c.name;
        const QImage &mask = field->Buffer();
        ExpectSameWalksEverywhere(mask, *field, c.name);
        EXPECT_TRUE(
            SameBits(CountBlockedPixels(mask, *field), CountBlockedPixelsOneByOne(mask, *field)))
            << c.name;
        TearDown();
    }
}

// Pictures of scattered colours (the three mask colours, the stop colour of the cone's border
// and two others), windows reaching past the picture, many scales and start colours that are
// not in the picture: every path of the walk meets colour changes at every step.
TEST_F(FastRasterTest, FastWalkEqualsTheReferenceOnPicturesOfManyColours)
{
    QRandomGenerator random(20261214);
    const uint32_t palette[] = {gWhiteC.rgb(),     gBlockBlueC.rgb(), gPaleGreenC.rgb(),
                                gPaleBrassC.rgb(), 0xff123456u,       0x00ffffffu};
    for (int trial = 0; trial < 24; ++trial) {
        const int32_t W = 40 + int32_t(random.bounded(260));
        const int32_t H = 40 + int32_t(random.bounded(260));
        QImage mask(W, H, QImage::Format_RGB32);
        // Mostly open with blobs of other colours, so that rays run some way between changes.
        mask.fill(gWhiteC);
        for (int blob = 0; blob < 40; ++blob) {
            const uint32_t colour = palette[random.bounded(trial % 3 == 0 ? 6 : 2)];
            const int32_t x = int32_t(random.bounded(W)), y = int32_t(random.bounded(H));
            const int32_t w = 1 + int32_t(random.bounded(W / 4)),
                          h = 1 + int32_t(random.bounded(H / 4));
            for (int32_t v = y; v < std::min(H, y + h); ++v)
                for (int32_t u = x; u < std::min(W, x + w); ++u)
                    mask.setPixel(u, v, colour);
        }
        FieldClass f;
        f.hFactor = 0.5 + random.generateDouble() * 40.0; // pixels per cm
        f.vFactor = trial % 4 == 0 ? f.hFactor : 0.5 + random.generateDouble() * 40.0;
        f.invhFactor = 1.0 / f.hFactor;
        f.invvFactor = 1.0 / f.vFactor;
        f.hc = W / 2;
        f.vc = H / 2;
        f.hLeft = int32_t(random.bounded(W + 20)) - 20;
        f.vTop = int32_t(random.bounded(H + 20)) - 20;
        f.hWidth = int32_t(random.bounded(W + 40));
        f.vHeight = int32_t(random.bounded(H + 40));
        const SameColourReach reach(mask, f);
        for (int s = 0; s < 60; ++s) {
            const int32_t h = int32_t(random.bounded(W + 20)) - 10;
            const int32_t v = int32_t(random.bounded(H + 20)) - 10;
            const uint32_t start = s % 5 == 0 ? palette[random.bounded(6)] : MaskPixel(mask, h, v);
            const std::string difference = CompareWalks(mask, f, h, v, start, &reach);
            ASSERT_TRUE(difference.empty()) << "trial " << trial << ": " << difference;
        }
        EXPECT_TRUE(SameBits(CountBlockedPixels(mask, f), CountBlockedPixelsOneByOne(mask, f)))
            << "trial " << trial;
    }
}

// Scales at which steps land exactly on half pixels (2.5 px per cm: 0.2 cm is 0.5 px), from
// starts on both sides of 0, where half away from zero rounds the two ways.
TEST_F(FastRasterTest, FastWalkEqualsTheReferenceWhereStepsLandOnHalfPixels)
{
    QImage mask(60, 60, QImage::Format_RGB32);
    mask.fill(gWhiteC);
    for (int32_t v = 20; v < 40; ++v)
        for (int32_t u = 25; u < 35; ++u)
            mask.setPixel(u, v, gBlockBlueC.rgb());
    for (double factor : {2.5, 5.0, 0.5, 12.5, 2.0}) {
        FieldClass f;
        f.hFactor = f.vFactor = factor;
        f.invhFactor = f.invvFactor = 1.0 / factor;
        f.hc = f.vc = 30;
        f.hLeft = f.vTop = -5;
        f.hWidth = f.vHeight = 70;
        const SameColourReach reach(mask, f);
        for (int32_t h : {-4, -3, -1, 0, 1, 2, 29, 30, 58, 59, 60, 61})
            for (int32_t v : {-4, -1, 0, 1, 30, 59, 60, 62}) {
                const std::string difference =
                    CompareWalks(mask, f, h, v, MaskPixel(mask, h, v), &reach);
                EXPECT_TRUE(difference.empty()) << "factor " << factor << ": " << difference;
            }
    }
}

// A picture in another format is read through MaskPixel by both.
TEST_F(FastRasterTest, OtherPictureFormatsGiveTheReferenceResults)
{
    SetBlock({{-3, -3}, {3, -3}, {3, 3}, {-3, 3}});
    DrawField(field);
    const QImage argb = field->Buffer().convertToFormat(QImage::Format_ARGB32);
    for (const auto &[h, v] : StartPixels(argb, *field)) {
        const std::string difference = CompareWalks(argb, *field, h, v, MaskPixel(argb, h, v));
        ASSERT_TRUE(difference.empty()) << difference;
    }
    EXPECT_TRUE(
        SameBits(CountBlockedPixels(argb, *field), CountBlockedPixelsOneByOne(argb, *field)));
    // The blocked pixels of a 10 x 10 cm jaw opening round a 6 x 6 cm aperture at 20 px per cm:
    // the jaws fill columns and rows 300..499 (200 x 200 pixels; the column and row at 500 that
    // the count also reads lie outside the jaws), the aperture's corners fall on pixels 340 and
    // 460, and its fill takes the 120 x 120 pixels whose centres lie inside.
    EXPECT_EQ(CountBlockedPixels(field->Buffer(), *field), 200.0 * 200.0 - 120.0 * 120.0);
}

// The reach of every readable pixel toward each way, checked against the pixels themselves on
// small pictures of blobs: every pixel of the square it spans is readable and of the pixel's
// colour (alpha byte aside), and a square one larger would meet another colour or leave the
// readable area unless the reach is at its most.
TEST_F(FastRasterTest, ReachIsTheLargestSquareOfOneColour)
{
    QRandomGenerator random(1214);
    for (int trial = 0; trial < 12; ++trial) {
        const int32_t W = 20 + int32_t(random.bounded(60));
        const int32_t H = 20 + int32_t(random.bounded(60));
        QImage mask(W, H, QImage::Format_RGB32);
        mask.fill(gWhiteC);
        for (int blob = 0; blob < 8; ++blob) {
            // Alpha 0 on some blobs: the same colour as the opaque white for every walk.
            const uint32_t colour = blob % 3 == 0 ? 0x00ffffffu : gBlockBlueC.rgb();
            const int32_t x = int32_t(random.bounded(W)), y = int32_t(random.bounded(H));
            for (int32_t v = y; v < std::min(H, y + 1 + int32_t(random.bounded(12))); ++v)
                for (int32_t u = x; u < std::min(W, x + 1 + int32_t(random.bounded(12))); ++u)
                    mask.setPixel(u, v, colour);
        }
        FieldClass f;
        f.hLeft = int32_t(random.bounded(10)) - 5;
        f.vTop = int32_t(random.bounded(10)) - 5;
        f.hWidth = W + int32_t(random.bounded(10)) - 5;
        f.vHeight = H + int32_t(random.bounded(10)) - 5;
        const SameColourReach reach(mask, f);
        ASSERT_TRUE(reach.Fits(mask, f));
        const int64_t stride = mask.bytesPerLine() / 4;
        const int32_t hMin = std::max(f.hLeft + 1, 0),
                      hMax = std::min(f.hLeft + f.hWidth - 2, W - 1);
        const int32_t vMin = std::max(f.vTop + 1, 0),
                      vMax = std::min(f.vTop + f.vHeight - 2, H - 1);
        const auto colour = [&](int32_t h, int32_t v) { return mask.pixel(h, v) | 0xff000000u; };
        // True when every pixel (h + dh a, v + dv b), a and b from 0 to r, is readable and of
        // the colour of (h, v).
        const auto uniform = [&](int32_t h, int32_t v, int32_t r, int32_t dh, int32_t dv) {
            for (int32_t b = 0; b <= r; ++b) {
                for (int32_t a = 0; a <= r; ++a) {
                    const int32_t x = h + dh * a, y = v + dv * b;
                    if (x < hMin || x > hMax || y < vMin || y > vMax ||
                        colour(x, y) != colour(h, v))
                        return false;
                }
            }
            return true;
        };
        for (const auto &[dh, dv] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const uint8_t *data = reach.Data(SameColourReach::Quadrant(dh, dv));
            for (int32_t v = vMin; v <= vMax; ++v) {
                for (int32_t h = hMin; h <= hMax; ++h) {
                    const int32_t r = data[size_t(v * stride + h)];
                    ASSERT_TRUE(uniform(h, v, r, dh, dv))
                        << "trial " << trial << " at " << h << ", " << v << " way " << dh << dv;
                    EXPECT_TRUE(r == SameColourReach::kMostReach || !uniform(h, v, r + 1, dh, dv))
                        << "trial " << trial << " at " << h << ", " << v << " way " << dh << dv;
                }
            }
        }
    }
}

// A reach is used only on the very picture, unchanged, and window it was made from; any other
// is passed over, and the walk gives the reference crossings all the same.
TEST_F(FastRasterTest, ReachOfAnotherPictureOrWindowIsNotUsed)
{
    SetBlock({{-3, -3}, {3, -3}, {3, 3}, {-3, 3}});
    DrawField(field);
    QImage mask = field->Buffer().copy();
    const SameColourReach reach(mask, *field);
    EXPECT_TRUE(reach.Fits(mask, *field));
    FieldClass narrower = *field;
    narrower.hWidth -= 2;
    EXPECT_FALSE(reach.Fits(mask, narrower));
    const QImage other = mask.copy();
    EXPECT_FALSE(reach.Fits(other, *field));
    // A block drawn into the picture after the reach was made: the reach no longer fits, and
    // a walk handed it still finds the new block.
    for (int32_t v = field->vc - 10; v < field->vc + 10; ++v)
        mask.setPixel(field->hc + 40, v, gBlockBlueC.rgb());
    EXPECT_FALSE(reach.Fits(mask, *field));
    const std::string difference =
        CompareWalks(mask, *field, field->hc, field->vc, gWhiteC.rgb(), &reach);
    EXPECT_TRUE(difference.empty()) << difference;
}

} // namespace
