#include "planimport/MLCOutline.h"

#include "document/BlockClass.h"
#include "platform/QuotedInput.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a plan's pair centre may lie from the 120-leaf layout, and how much two spacings may
// differ, and still count as equal (cm): the labels carry a tenth of a millimetre at most.
constexpr double kCentreTolerance = 0.01;
constexpr int32_t kPairs120 = 60;

double LeafPairCentre120(int32_t pair)
{
    return LeafPairLowerEdge120(pair) + 0.5 * LeafPairWidth120(pair);
}

double Entry(const std::vector<double> &list, int32_t i)
{
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : 0.0;
}

// +1 when the centres lie on the 120-leaf layout with pair 1 at the bottom, -1 when they lie on
// it mirrored (pair 1 at the top), 0 when they do not.
int32_t LayoutSide120(const MLCLeafData &data)
{
    if (data.leafPairCount != kPairs120)
        return 0;
    for (const int32_t sign : {1, -1}) {
        bool on = true;
        for (int32_t i = 1; i <= kPairs120 && on; ++i)
            on = std::abs(Entry(data.leafCenters, i) - sign * LeafPairCentre120(i)) <=
                 kCentreTolerance;
        if (on)
            return sign;
    }
    return 0;
}

bool EvenlySpaced(const MLCLeafData &data)
{
    const int32_t n = data.leafPairCount;
    if (n < 2)
        return true;
    const double first = Entry(data.leafCenters, 1) - Entry(data.leafCenters, 2);
    for (int32_t i = 1; i < n; ++i) {
        const double gap = Entry(data.leafCenters, i) - Entry(data.leafCenters, i + 1);
        if (std::abs(gap) < kCentreTolerance || std::abs(gap - first) > kCentreTolerance)
            return false;
    }
    return true;
}

} // namespace

void MLCLeafData::Resize()
{
    const size_t entries = size_t(std::max(leafPairCount, 0)) + 1;
    leftLeafPositions.assign(entries, 0.0);
    rightLeafPositions.assign(entries, 0.0);
    leafCenters.assign(entries, 0.0);
}

double LeafPairLowerEdge120(int32_t pair)
{
    if (pair <= 10)
        return pair - 21.0;
    if (pair <= 50)
        return 0.5 * pair - 15.5;
    return pair - 41.0;
}

double LeafPairWidth120(int32_t pair)
{
    return pair > 10 && pair <= 50 ? 0.5 : 1.0;
}

QString BuildMLCOutline(const MLCLeafData &data, BlockClass &block, const QString &beamLabel)
{
    const int32_t n = std::max(data.leafPairCount, 0);
    const auto L = [&](int32_t i) { return Entry(data.leftLeafPositions, i); };
    const auto R = [&](int32_t i) { return Entry(data.rightLeafPositions, i); };
    const auto Y = [&](int32_t i) { return Entry(data.leafCenters, i); };
    const int32_t side = LayoutSide120(data);

    block.numPoints = side != 0 ? 2 * 2 * kPairs120 : 4 * n;
    block.x.assign(size_t(block.numPoints), 0.0);
    block.y.assign(size_t(block.numPoints), 0.0);
    block.fileName = QStringLiteral("from Pinnacle plan");
    block.blockType = 1;
    block.mode = 1;
    block.name = QStringLiteral("MLC");
    size_t k = 0;
    const auto vertex = [&](double x, double y) {
        block.x[k] = x;
        block.y[k] = y;
        ++k;
    };

    if (side != 0) {
        for (int32_t i = 1; i <= kPairs120; ++i) {
            const double lower = LeafPairLowerEdge120(i);
            vertex(R(i), side * lower);
            vertex(R(i), side * (lower + LeafPairWidth120(i)));
        }
        for (int32_t i = kPairs120; i >= 1; --i) {
            const double lower = LeafPairLowerEdge120(i);
            vertex(-L(i), side * (lower + LeafPairWidth120(i)));
            vertex(-L(i), side * lower);
        }
        return QString();
    }

    // Edges of pair i toward the previous and the next pair, midway between the centres; the
    // first and last pairs take their one neighbour's spacing on their outer side too.
    std::vector<double> previousEdge(size_t(n) + 1, 0.0), nextEdge(size_t(n) + 1, 0.0);
    for (int32_t i = 1; i <= n; ++i) {
        double toPrevious = 0.0, toNext = 0.0;
        if (i == 1) {
            toPrevious = toNext = Y(1) - Y(2);
        } else if (i == n) {
            toPrevious = toNext = Y(n - 1) - Y(n);
        } else {
            toPrevious = Y(i - 1) - Y(i);
            toNext = Y(i) - Y(i + 1);
        }
        previousEdge[size_t(i)] = Y(i) + 0.5 * toPrevious;
        nextEdge[size_t(i)] = Y(i) - 0.5 * toNext;
    }
    for (int32_t i = 1; i <= n; ++i) {
        vertex(-L(i), previousEdge[size_t(i)]);
        vertex(-L(i), nextEdge[size_t(i)]);
    }
    for (int32_t i = n; i >= 1; --i) {
        vertex(R(i), nextEdge[size_t(i)]);
        vertex(R(i), previousEdge[size_t(i)]);
    }
    if (EvenlySpaced(data))
        return QString();
    return QStringLiteral("The MLC leaf centres of beam %1 are not evenly spaced; its leaf edges "
                          "were put midway between neighbouring centres and may be off where the "
                          "leaf width changes.")
        .arg(QuoteInput(beamLabel));
}
