/*
 * Finds the effective field of an irregular field from a beam's TAR table. GetEffFieldSizeTAR
 * interpolates a TAR row at the depth, lists each square side where that row crosses the target
 * TAR, and returns the one nearest a reference size. ChooseEffectiveFieldIndex then keeps the
 * user's earlier pick among those candidates while they come out the same, and otherwise takes the
 * nearest.
 */
#include "dosimetry/EffectiveField.h"

#include "core/BeamClass.h"

#include <algorithm>
#include <cmath>

double GetEffFieldSizeTAR(const std::shared_ptr<BeamClass> &beam, double depth, double refSize,
                          double targetTAR, std::vector<double> &effFields, int32_t &count,
                          int32_t *nearest)
{
    if (nearest)
        *nearest = -1;
    if (!beam)
        return 1.0;
    const auto &TAR = beam->TAR;
    if (TAR.size() < 2)
        return 1.0;
    // A ragged table is read as the rectangle that all its rows cover.
    size_t columns = TAR[0].size();
    for (const auto &row : TAR)
        columns = std::min(columns, row.size());
    // Row 0 holds the field sides in columns 1..N, and column 0 holds the depths in rows 1..M;
    // cell [0][0] is never read.
    const int32_t N = int32_t(columns) - 1;
    const int32_t M = int32_t(TAR.size()) - 1;
    if (N < 1 || M < 1)
        return 1.0;

    int32_t r1 = 1, r2 = 1;
    double w = 0.0;
    if (depth < TAR[1][0]) {
        r1 = r2 = 1;
    } else if (!(depth < TAR[size_t(M)][0])) {
        r1 = r2 = M;
    } else {
        for (int32_t n = 1; n <= M - 1; ++n) {
            const double low = TAR[size_t(n)][0];
            const double high = TAR[size_t(n) + 1][0];
            if (low <= depth && depth < high) {
                r1 = n;
                r2 = n + 1;
                // Example: bracketing depths 5 and 10 cm with depth 7 give w = (7 - 5) / 5 = 0.4.
                w = high - low > 0.0 ? (depth - low) / (high - low) : 0.0;
                break;
            }
        }
    }
    // Kept from call to call so that a call allocates nothing; the program calculates on one
    // thread.
    thread_local std::vector<double> row;
    // Index 0 stays unused, so the columns line up with TAR[0]'s sides.
    row.assign(size_t(N) + 1, 0.0);
    for (int32_t c = 1; c <= N; ++c)
        row[size_t(c)] = TAR[size_t(r1)][size_t(c)] +
                         w * (TAR[size_t(r2)][size_t(c)] - TAR[size_t(r1)][size_t(c)]);

    const int32_t room = std::min<int32_t>(kMaxEffFields, int32_t(effFields.size()));
    count = 0;
    const double t = targetTAR;
    for (int32_t c = 1; c <= N - 1 && count < room; ++c) {
        const double Y = row[size_t(c)];
        const double Z = row[size_t(c) + 1];
        const double fs0 = TAR[0][size_t(c)];
        const double fs1 = TAR[0][size_t(c) + 1];
        double candidate = 0.0;
        // The half-open tests count a target equal to a tabulated value in only one of the two
        // pairs that share it; flat pairs (Y == Z) never count.
        if (Y <= t && t < Z) {
            const double f = (t - Y) / (Z - Y);
            // Example: Y 0.90, Z 0.95, target 0.92 and sides 10 and 15 cm give f = 0.4 and a
            // candidate of 12 cm.
            candidate = fs0 + f * (fs1 - fs0);
        } else if (Z < t && t <= Y) {
            const double f = (t - Z) / (Y - Z);
            candidate = fs1 - f * (fs1 - fs0);
        } else {
            continue;
        }
        effFields[size_t(count)] = candidate;
        ++count;
    }

    if (count == 0)
        return refSize;
    int32_t picked = 0;
    if (count > 1) {
        double best = 1.0e6;
        for (int32_t i = 0; i < count; ++i) {
            const double d = std::fabs(effFields[size_t(i)] - refSize);
            // Using <= lets the later of equally near candidates win.
            if (d <= best) {
                picked = i;
                best = d;
            }
        }
    }
    if (nearest)
        *nearest = picked;
    return effFields[size_t(picked)];
}

int32_t ChooseEffectiveFieldIndex(const std::vector<double> &oldCandidates, int32_t oldCount,
                                  int32_t oldIndex, const std::vector<double> &candidates,
                                  int32_t count, int32_t nearest)
{
    // Far below the 0.1 cm the menu shows, above what a patient file's number text loses.
    constexpr double kSameCandidate = 1.0e-6; // cm
    if (count <= 0 || size_t(count) > candidates.size())
        return -1;
    // The earlier pick holds only if the count is unchanged and every candidate moved by at most
    // 1e-6 cm.
    bool same = oldCount == count && size_t(oldCount) <= oldCandidates.size() && oldIndex >= 0 &&
                oldIndex < count;
    for (int32_t i = 0; same && i < count; ++i)
        same = std::fabs(oldCandidates[size_t(i)] - candidates[size_t(i)]) <= kSameCandidate;
    if (same)
        return oldIndex;
    return nearest >= 0 && nearest < count ? nearest : 0;
}
