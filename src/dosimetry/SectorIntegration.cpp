#include "dosimetry/SectorIntegration.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/OutOfData.h"
#include "beamdata/TableInterpolation.h"
#include "core/BeamClass.h"
#include "core/ConstantTables.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/EffectiveField.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorCrossings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Which starts the integration also sums stretch by stretch under the block (BlockedStretchSums).
enum class BlockedSums {
    None,         // the prescription point: open stretches only
    NotOpenStart, // a dose point under a block or beyond the jaws
};

struct SectorResults
{
    double geometricField = 0.0;
    double SARsum = 0.0;
    double BSFsum = 0.0;
    double TARd0 = 0.0;
    double effectiveField = 0.0;
    int32_t numEffFields = 0;
    int32_t nearest = -1; // index of the candidate nearest the geometric field
    // A start not in the open field, when asked for: the stretches under a block.
    BlockedStretchSums blocked;
};

// The common integration. `open`: the first stretch of every ray starts open at the point.
// ssd: cm from the source to the surface the beam enters; physDepth: cm of the point below that
// surface (DepthBelowEntrySurface: with the bolus on an SSD set-up), which places the plane of
// the point; depth: cm of the depth-dose look-ups (calculation depth + bolus). effFields
// receives candidates. `blockedStretches`: for the starts it names, the sums of the stretches
// under a block too (their look-ups are made only then).
SectorResults Integrate(const std::shared_ptr<BeamClass> &beam, const std::vector<double> &count,
                        const CrossingTable &h, const CrossingTable &v, bool open, double ssd,
                        double physDepth, double depth, std::vector<double> &effFields,
                        BlockedSums blockedStretches)
{
    const double iso = GetBeamIsocenter(beam);
    // Radii of the crossing tables are cm in the isocentre plane. Two projections of them:
    // - skinScale = SSD / isocentre to the skin, for the backscatter factor (a surface quantity)
    //   and the geometric field, which is a square at the skin;
    // - depthScale = (SSD + physical depth) / isocentre to the plane of the point, for the SAR:
    //   the SAR table comes from the TAR table, whose field sizes are sizes at the depth of
    //   the point, so a radius at the skin would read it too small by SSD / (SSD + depth),
    //   an MU about 1 % high at 10 cm and 4 % at 20 cm for a realistic beam.
    // A plane at or behind the source, or an isocentre distance that is not positive, cannot
    // project a radius: taken as no scatter rather than a division by zero or a mirrored
    // radius.
    const double pointDistance = ssd + physDepth; // cm from the source to the point's plane
    const double skinScale = iso > 0.0 ? ssd / iso : 0.0;
    const double depthScale = iso > 0.0 && pointDistance > 0.0 ? pointDistance / iso : 0.0;
    // Every SAR look-up is at the one depth, every backscatter look-up on the one row.
    const DepthDoseTableAtDepth SAR(beam->SAR, depth, SARTableSource(*beam));
    const FieldSizeRowReader BSF(beam->BSF, beam->EqCircle,
                                 BSFTableSource(*beam, OutOfDataQuantity::Radius));
    double A = 0.0, S = 0.0, B = 0.0;
    // From a start not open: the stretch from the point to its first crossing (S0, B0) and the
    // blocked stretches after it (Sb, Bb). Every crossing that closes an open stretch opens a
    // blocked one, and every crossing that opens an open stretch closes the blocked one: inside
    // the jaw window a ray passes only open field and block, and the crossing where it leaves
    // the window ends whichever stretch it was in.
    const bool split = blockedStretches == BlockedSums::NotOpenStart && !open;
    double S0 = 0.0, B0 = 0.0, Sb = 0.0, Bb = 0.0;
    for (int32_t i = 0; i < kNumSectors; ++i) {
        // Where the open stretch being crossed began (cm², isocentre plane; cm at the depth; cm
        // at the skin). Its tables are read only when the stretch closes: a crossing that opens
        // a stretch no later crossing closes (the jaw edge beyond a block) enters no sum, so
        // it reads nothing and records no look-up outside the data.
        bool entered = false;
        double r2In = 0.0, rhoDepthIn = 0.0, rhoSkinIn = 0.0;
        // Where the blocked stretch being crossed began (cm at the depth; cm at the skin).
        bool inBlock = false;
        double rhoDepthBlock = 0.0, rhoSkinBlock = 0.0;
        const int32_t n = UsableCrossingCount(count, h, v, i);
        for (int32_t j = 1; j <= n - 1; ++j) {
            const double dx = h[size_t(i)][size_t(j)] - h[size_t(i)][0];
            const double dy = v[size_t(i)][size_t(j)] - v[size_t(i)][0];
            const double r2 = dx * dx + dy * dy;    // cm², isocentre plane
            const double r = std::sqrt(r2);         // cm, isocentre plane
            const double rhoSkin = r * skinScale;   // cm at the skin
            const double rhoDepth = r * depthScale; // cm at the depth of the point
            const bool odd = (j % 2) == 1;
            const bool closes = open ? odd : !odd;
            if (closes) {
                const double aIn = entered ? gPi * r2In : 0.0;
                const double sIn = entered ? SAR.At(rhoDepthIn) : 0.0;
                const double bIn = entered ? BSF.At(rhoSkinIn) : 0.0;
                A = (A + gPi * r2) - aIn;
                S = (S + SAR.At(rhoDepth)) - sIn;
                B = (B + BSF.At(rhoSkin)) - bIn;
                entered = false;
                if (split) {
                    inBlock = true;
                    rhoDepthBlock = rhoDepth;
                    rhoSkinBlock = rhoSkin;
                }
            } else {
                entered = true;
                r2In = r2;
                rhoDepthIn = rhoDepth;
                rhoSkinIn = rhoSkin;
                if (split && j == 1) {
                    S0 += SAR.At(rhoDepth);
                    B0 += BSF.At(rhoSkin);
                } else if (split && inBlock) {
                    Sb = (Sb + SAR.At(rhoDepth)) - SAR.At(rhoDepthBlock);
                    Bb = (Bb + BSF.At(rhoSkin)) - BSF.At(rhoSkinBlock);
                }
                inBlock = false;
            }
        }
    }
    const double w = kSectorWeight;
    const double openArea = w * A; // cm², isocentre plane
    // Diameter of the circle of the open area, cm at the skin.
    const double D = (2.0 * skinScale) * std::sqrt(openArea / gPi);
    SectorResults out;
    // Geometric equivalent square, cm at the skin.
    out.geometricField = CircleEquivalentSquare(D);
    out.SARsum = w * S;
    out.BSFsum = w * B;
    out.blocked.SARfirst = w * S0;
    out.blocked.BSFfirst = w * B0;
    out.blocked.SARblocked = w * Sb;
    out.blocked.BSFblocked = w * Bb;
    out.TARd0 = InterpolateTAR(beam, depth, 0.0);
    // The effective field is a TAR-table size, so a square at the depth of the point, like the
    // SAR radii it comes from; the geometric field (at the skin) only picks the nearest
    // candidate.
    int32_t found = 0;
    out.effectiveField = GetEffFieldSizeTAR(beam, depth, out.geometricField, out.TARd0 + out.SARsum,
                                            effFields, found, &out.nearest);
    out.numEffFields = found;
    return out;
}

// Equal bits (a NaN equals the same NaN, 0 and -0 differ).
bool SameBits(const double *a, const double *b, size_t n)
{
    // Byte for byte: equal bytes are equal bit patterns, compared a vector register at a time.
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

// The same for one ray's few entries (at most kMaxCrossings) of both tables: `stored` holds n
// horizontal then n vertical entries. In line and without a branch per entry, as a call of
// memcmp per ray would cost more than the comparison.
bool SameRayBits(const double *stored, const double *h, const double *v, int32_t n)
{
    uint64_t differ = 0;
    for (int32_t k = 0; k < n; ++k) {
        uint64_t s = 0, x = 0, t = 0, y = 0;
        std::memcpy(&s, stored + k, sizeof s);
        std::memcpy(&x, h + k, sizeof x);
        std::memcpy(&t, stored + n + k, sizeof t);
        std::memcpy(&y, v + k, sizeof y);
        differ |= (s ^ x) | (t ^ y);
    }
    return differ == 0;
}

bool SameBits(double a, double b)
{
    return SameBits(&a, &b, 1);
}

bool SameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && SameBits(a.data(), b.data(), a.size());
}

bool SameBits(const std::vector<std::vector<double>> &a, const std::vector<std::vector<double>> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!SameBits(a[k], b[k]))
            return false;
    return true;
}

// A copy of the four beam tables an integration reads (SAR, TAR, backscatter, equivalent
// circles), with the stamp that names these values. Every integration result is kept with the
// stamp of the tables it read, so a result is taken again only while the beam's tables still
// equal the copy bit for bit.
struct KeptBeamTables
{
    const BeamClass *beam = nullptr; // the beam object the copy was last compared with
    uint64_t stamp = 0;
    // The steady scope in which the beam was last found equal to the copy (0: none).
    uint64_t checkedInScope = 0;
    std::vector<std::vector<double>> SAR, TAR;
    std::vector<double> BSF, EqCircle;
};

// Stamps of table copies: one counter, so that a stamp, once given, names one set of values.
thread_local uint64_t gLastTablesStamp = 0;
// The open steady scopes (nesting depth) and the number of the outermost one.
thread_local int32_t gSteadyDepth = 0;
thread_local uint64_t gSteadyScope = 0;
thread_local uint64_t gLastSteadyScope = 0;

// A few beams are calculated in turn (the fields of one patient); more than this empties the
// copies, and the next integration of each holder integrates afresh.
constexpr size_t kMostKeptBeams = 16;

std::vector<KeptBeamTables> &KeptTables()
{
    thread_local std::vector<KeptBeamTables> kept;
    return kept;
}

bool SameTables(const KeptBeamTables &k, const BeamClass &beam)
{
    return SameBits(k.SAR, beam.SAR) && SameBits(k.BSF, beam.BSF) &&
           SameBits(k.EqCircle, beam.EqCircle) && SameBits(k.TAR, beam.TAR);
}

// The stamp of the beam's four tables as they are now. Compared with the beam's copy at every
// call, except that inside a steady scope a beam found equal once is not compared again.
uint64_t BeamTablesStamp(const BeamClass &beam)
{
    std::vector<KeptBeamTables> &kept = KeptTables();
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const KeptBeamTables &k) { return k.beam == &beam; });
    if (found != kept.end()) {
        if (gSteadyDepth > 0 && found->checkedInScope == gSteadyScope)
            return found->stamp;
        if (SameTables(*found, beam)) {
            found->checkedInScope = gSteadyDepth > 0 ? gSteadyScope : 0;
            return found->stamp;
        }
    } else {
        if (kept.size() >= kMostKeptBeams)
            kept.clear();
        found = kept.emplace(kept.end());
        found->beam = &beam;
    }
    found->stamp = ++gLastTablesStamp;
    found->checkedInScope = gSteadyDepth > 0 ? gSteadyScope : 0;
    found->SAR = beam.SAR;
    found->TAR = beam.TAR;
    found->BSF = beam.BSF;
    found->EqCircle = beam.EqCircle;
    return found->stamp;
}

// Everything Integrate reads, by value: the scalars, every crossing entry it uses, the stamp
// of the four beam tables' values, the isocentre distance, the room for candidates and gPi.
// Equal bits in every one give equal results, so a stored result is used only then; nothing has
// to remember to invalidate it when a field, a point or the beam data change.
struct IntegrationInputs
{
    bool open = false;
    BlockedSums blockedStretches = BlockedSums::None;
    double ssd = 0.0, physDepth = 0.0, depth = 0.0, iso = 0.0, pi = 0.0;
    size_t room = 0;
    uint64_t tables = 0;
    std::array<int32_t, kNumSectors> used{};
    // Entries 0..used - 1 of each row's h, then of its v, row after row.
    std::vector<double> crossings;
};

size_t CandidateRoom(const std::vector<double> &effFields)
{
    return std::min(size_t(kMaxEffFields), effFields.size());
}

bool SameInputs(const IntegrationInputs &in, const BeamClass &beam, uint64_t tables,
                const std::vector<double> &count, const CrossingTable &h, const CrossingTable &v,
                bool open, double ssd, double physDepth, double depth,
                const std::vector<double> &effFields, BlockedSums blockedStretches)
{
    if (in.open != open || in.blockedStretches != blockedStretches || in.tables != tables ||
        !SameBits(in.ssd, ssd) || !SameBits(in.physDepth, physDepth) ||
        !SameBits(in.depth, depth) || !SameBits(in.iso, beam.isocenter) || !SameBits(in.pi, gPi) ||
        in.room != CandidateRoom(effFields))
        return false;
    // Each ray's count as UsableCrossingCount gives it (what KeepInputs kept), with the rows
    // every table has found once instead of at every ray.
    const size_t rows = std::min({count.size(), h.size(), v.size()});
    const double *stored = in.crossings.data();
    const double *const end = stored + in.crossings.size();
    for (size_t i = 0; i < size_t(kNumSectors); ++i) {
        const int32_t used = in.used[i];
        const double rayCount = i < rows ? count[i] : 0.0;
        if (!(rayCount > 0.0)) {
            if (used != 0)
                return false;
            continue;
        }
        const CrossingRow &hRow = h[i];
        const CrossingRow &vRow = v[i];
        int32_t n = rayCount >= kMaxCrossings ? kMaxCrossings : int32_t(rayCount);
        n = std::min<int32_t>(n, int32_t(std::min(hRow.size(), vRow.size())));
        if (n != used)
            return false;
        if (n <= 0)
            continue;
        if (end - stored < 2 * std::ptrdiff_t(n) ||
            !SameRayBits(stored, hRow.data(), vRow.data(), n))
            return false;
        stored += 2 * n;
    }
    return true;
}

void KeepInputs(IntegrationInputs &in, const BeamClass &beam, uint64_t tables,
                const std::vector<double> &count, const CrossingTable &h, const CrossingTable &v,
                bool open, double ssd, double physDepth, double depth,
                const std::vector<double> &effFields, BlockedSums blockedStretches)
{
    in.open = open;
    in.blockedStretches = blockedStretches;
    in.ssd = ssd;
    in.physDepth = physDepth;
    in.depth = depth;
    in.iso = beam.isocenter;
    in.pi = gPi;
    in.room = CandidateRoom(effFields);
    in.tables = tables;
    in.crossings.clear();
    for (int32_t i = 0; i < kNumSectors; ++i) {
        const int32_t n = UsableCrossingCount(count, h, v, i);
        in.used[size_t(i)] = n;
        if (n <= 0)
            continue;
        const CrossingRow &hRow = h[size_t(i)];
        const CrossingRow &vRow = v[size_t(i)];
        in.crossings.insert(in.crossings.end(), hRow.begin(), hRow.begin() + n);
        in.crossings.insert(in.crossings.end(), vRow.begin(), vRow.begin() + n);
    }
}

// One integration's inputs and what it gave, the candidates included (only the first
// numEffFields entries are written by an integration; the others keep what they held), and the
// look-ups outside the beam data it made, handed out again with its results so that a kept
// result is never taken for one inside the data.
struct StoredIntegration
{
    IntegrationInputs inputs;
    SectorResults results;
    std::vector<double> candidates;
    std::vector<OutOfDataEntry> outOfData;
};

// Records the kept look-ups outside the data again, named after the beam of this call: a beam
// whose tables equal those of the beam the result was kept for takes the result, not the name.
void ReplayForBeam(const std::vector<OutOfDataEntry> &entries, const BeamClass &beam)
{
    if (entries.empty() || !IsRecordingOutOfData())
        return;
    for (OutOfDataEntry entry : entries) {
        entry.beam = beam.name;
        RecordOutOfData(entry);
    }
}

// The last integration of each result holder (a field's block, a dose point), by its address.
// An address reused by a new holder is harmless: the inputs decide, not the address. A table
// that grows past kMostHolders is emptied. The program calculates on one thread.
constexpr size_t kMostHolders = 1024;

SectorResults IntegrateOnce(const void *holder, const std::shared_ptr<BeamClass> &beam,
                            const std::vector<double> &count, const CrossingTable &h,
                            const CrossingTable &v, bool open, double ssd, double physDepth,
                            double depth, std::vector<double> &effFields,
                            BlockedSums blockedStretches)
{
    thread_local std::unordered_map<const void *, StoredIntegration> stored;
    const uint64_t tables = BeamTablesStamp(*beam);
    auto found = stored.find(holder);
    if (found == stored.end()) {
        if (stored.size() >= kMostHolders)
            stored.clear();
        found = stored.emplace(holder, StoredIntegration()).first;
    } else if (SameInputs(found->second.inputs, *beam, tables, count, h, v, open, ssd, physDepth,
                          depth, effFields, blockedStretches)) {
        const StoredIntegration &s = found->second;
        std::copy(s.candidates.begin(), s.candidates.end(), effFields.begin());
        ReplayForBeam(s.outOfData, *beam);
        return s.results;
    }
    StoredIntegration &s = found->second;
    // The inputs are kept before the integration: it writes effFields, whose size is one.
    KeepInputs(s.inputs, *beam, tables, count, h, v, open, ssd, physDepth, depth, effFields,
               blockedStretches);
    {
        // Captured whether or not the caller records: a later call may take these results
        // while recording.
        const OutOfDataScope capture;
        s.results =
            Integrate(beam, count, h, v, open, ssd, physDepth, depth, effFields, blockedStretches);
        s.outOfData = capture.Entries();
    }
    ReplayOutOfData(s.outOfData);
    const size_t written = size_t(std::max(s.results.numEffFields, 0));
    s.candidates.assign(effFields.begin(), effFields.begin() + written);
    return s.results;
}

void StoreInBlock(const SectorResults &r, BlockClass &block)
{
    block.geometricField = r.geometricField;
    block.SARsum = r.SARsum;
    block.BSFsum = r.BSFsum;
    block.TARd0 = r.TARd0;
    block.effectiveField = r.effectiveField;
    block.numEffFields = r.numEffFields;
}

// The candidate picked in the block editor stays the effective field while the shape gives the
// same candidates; otherwise the one nearest the geometric field. Without a candidate the
// effective field is the geometric one and the pick is left as it was.
void KeepOrChooseCandidate(const SectorResults &r, const std::vector<double> &oldCandidates,
                           int32_t oldCount, BlockClass &block)
{
    const int32_t chosen = ChooseEffectiveFieldIndex(oldCandidates, oldCount, block.fieldIndex,
                                                     block.effFields, r.numEffFields, r.nearest);
    if (chosen >= 0) {
        block.fieldIndex = chosen;
        block.effectiveField = block.effFields[size_t(chosen)];
    }
}

void StoreInPoint(const SectorResults &r, DosePointClass &p)
{
    p.geometricField = r.geometricField;
    p.SARsum = r.SARsum;
    p.BSFsum = r.BSFsum;
    p.TARd0 = r.TARd0;
    p.effectiveField = r.effectiveField;
    p.numEffFields = r.numEffFields;
}

} // namespace

SteadyBeamTablesScope::SteadyBeamTablesScope()
{
    if (gSteadyDepth++ == 0)
        gSteadyScope = ++gLastSteadyScope;
}

SteadyBeamTablesScope::~SteadyBeamTablesScope()
{
    --gSteadyDepth;
}

void RxCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                             const std::shared_ptr<BeamClass> &beam, double physDepth,
                             double calcDepth, double bolus)
{
    if (!field || !beam || !field->block)
        return;
    BlockClass &block = *field->block;
    const std::vector<double> oldCandidates = block.effFields;
    const int32_t oldCount = block.numEffFields;
    const SectorResults r =
        IntegrateOnce(&block, beam, field->xcount, field->hCrossing, field->vCrossing,
                      field->xStart, field->SSD, DepthBelowEntrySurface(*field, physDepth),
                      calcDepth + bolus, block.effFields, BlockedSums::None);
    StoreInBlock(r, block);
    KeepOrChooseCandidate(r, oldCandidates, oldCount, block);
}

void RxCalcEffectiveFieldTARUncached(const std::shared_ptr<FieldClass> &field,
                                     const std::shared_ptr<BeamClass> &beam, double physDepth,
                                     double calcDepth, double bolus)
{
    if (!field || !beam || !field->block)
        return;
    BlockClass &block = *field->block;
    const std::vector<double> oldCandidates = block.effFields;
    const int32_t oldCount = block.numEffFields;
    const SectorResults r =
        Integrate(beam, field->xcount, field->hCrossing, field->vCrossing, field->xStart,
                  field->SSD, DepthBelowEntrySurface(*field, physDepth), calcDepth + bolus,
                  block.effFields, BlockedSums::None);
    StoreInBlock(r, block);
    KeepOrChooseCandidate(r, oldCandidates, oldCount, block);
}

BlockedStretchSums DPCalcEffectiveFieldTAR(const std::shared_ptr<FieldClass> &field,
                                           const std::shared_ptr<BeamClass> &beam,
                                           const std::shared_ptr<DosePointClass> &point)
{
    if (!field || !beam || !point)
        return {};
    DosePointClass &p = *point;
    // The integration reads each ray's crossings up to its count.
    p.EnterStoredCrossingsUnlessCast();
    const SectorResults r =
        IntegrateOnce(&p, beam, p.xCount, p.hCrossing, p.vCrossing, !p.underBlock, p.SSD,
                      DepthBelowEntrySurface(*field, p.physDepth), p.calcDepth + field->bolus,
                      p.effFields, BlockedSums::NotOpenStart);
    StoreInPoint(r, p);
    return r.blocked;
}

BlockedStretchSums DPCalcEffectiveFieldTARUncached(const std::shared_ptr<FieldClass> &field,
                                                   const std::shared_ptr<BeamClass> &beam,
                                                   const std::shared_ptr<DosePointClass> &point)
{
    if (!field || !beam || !point)
        return {};
    DosePointClass &p = *point;
    p.EnterStoredCrossingsUnlessCast();
    const SectorResults r =
        Integrate(beam, p.xCount, p.hCrossing, p.vCrossing, !p.underBlock, p.SSD,
                  DepthBelowEntrySurface(*field, p.physDepth), p.calcDepth + field->bolus,
                  p.effFields, BlockedSums::NotOpenStart);
    StoreInPoint(r, p);
    return r.blocked;
}
