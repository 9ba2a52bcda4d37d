#include "planimport/MLCOutline.h"

#include "document/BlockClass.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Leaf data of n pairs with the given centres; left position of pair i is 0.1 i, right 0.2 i,
// so every vertex tells which pair and bank it came from.
MLCLeafData Leaves(const std::vector<double> &centres)
{
    MLCLeafData data;
    data.leafPairCount = int32_t(centres.size());
    data.Resize();
    data.hasRowLabels = true;
    for (size_t i = 1; i <= centres.size(); ++i) {
        data.leftLeafPositions[i] = 0.1 * double(i);
        data.rightLeafPositions[i] = 0.2 * double(i);
        data.leafCenters[i] = centres[i - 1];
    }
    return data;
}

// The centres of the 60-pair, 120-leaf layout from pair 1 at y = -19.5 up: ten 1 cm pairs,
// forty 0.5 cm pairs from -9.75 to 9.75, ten 1 cm pairs to 19.5.
std::vector<double> Centres120()
{
    std::vector<double> centres;
    for (int i = 1; i <= 10; ++i)
        centres.push_back(i - 20.5);
    for (int i = 11; i <= 50; ++i)
        centres.push_back(0.5 * i - 15.25);
    for (int i = 51; i <= 60; ++i)
        centres.push_back(i - 40.5);
    return centres;
}

double L(int i)
{
    return 0.1 * i;
}
double R(int i)
{
    return 0.2 * i;
}

struct Vertex
{
    int k;
    double x;
    double y;
};

// The vertices of the fixed outline, pair 1 at the bottom (y = -20).
const Vertex kFixed[] = {
    {0, R(1), -20},    {1, R(1), -19},     {19, R(10), -10},   {20, R(11), -10},  {21, R(11), -9.5},
    {99, R(50), 10},   {100, R(51), 10},   {119, R(60), 20},   {120, -L(60), 20}, {139, -L(51), 10},
    {140, -L(50), 10}, {219, -L(11), -10}, {220, -L(10), -10}, {239, -L(1), -20},
};

void ExpectMLCBlock(const BlockClass &block, int32_t points)
{
    EXPECT_EQ(block.numPoints, points);
    EXPECT_EQ(block.x.size(), size_t(points));
    EXPECT_EQ(block.y.size(), size_t(points));
    EXPECT_EQ(block.fileName, QStringLiteral("from Pinnacle plan"));
    EXPECT_EQ(block.blockType, 1);
    EXPECT_EQ(block.mode, 1);
    EXPECT_EQ(block.name, QStringLiteral("MLC"));
}

TEST(MLCOutline, CentresOnThe120LeafLayoutGiveItsExactEdges)
{
    BlockClass block;
    block.thickness = 7.5;
    block.enable = true;
    EXPECT_TRUE(BuildMLCOutline(Leaves(Centres120()), block, "T:AP").isEmpty());
    ExpectMLCBlock(block, 240);
    for (const Vertex &v : kFixed) {
        EXPECT_DOUBLE_EQ(block.x[size_t(v.k)], v.x) << v.k;
        EXPECT_EQ(block.y[size_t(v.k)], v.y) << v.k; // the layout's edges are exact
    }
    EXPECT_EQ(block.thickness, 7.5); // the rest of the block stays
    EXPECT_TRUE(block.enable);

    // Centres a little off the labels' printed values still lie on the layout.
    auto nearly = Centres120();
    nearly[0] += 0.009;
    nearly[59] -= 0.009;
    BlockClass again;
    EXPECT_TRUE(BuildMLCOutline(Leaves(nearly), again, "T:AP").isEmpty());
    EXPECT_EQ(again.y, block.y);
}

TEST(MLCOutline, MirroredLayoutKeepsEachPairWhereItsLabelPutsIt)
{
    auto centres = Centres120();
    for (double &c : centres)
        c = -c; // pair 1 at the top
    BlockClass block;
    EXPECT_TRUE(BuildMLCOutline(Leaves(centres), block, "T:AP").isEmpty());
    ExpectMLCBlock(block, 240);
    for (const Vertex &v : kFixed) {
        EXPECT_DOUBLE_EQ(block.x[size_t(v.k)], v.x) << v.k;
        EXPECT_EQ(block.y[size_t(v.k)], -v.y) << v.k;
    }
}

TEST(MLCOutline, SixtyPairsOffTheLayoutTakeMidwayEdgesWithAWarning)
{
    auto centres = Centres120();
    centres[20] += 0.02; // pair 21 off by 0.2 mm
    BlockClass block;
    const QString warning = BuildMLCOutline(Leaves(centres), block, "Trial_1:AP");
    EXPECT_EQ(warning, QStringLiteral("The MLC leaf centres of beam Trial_1:AP are not evenly "
                                      "spaced; its leaf edges were put midway between neighbouring "
                                      "centres and may be off where the leaf width changes."));
    ExpectMLCBlock(block, 240);
    // Pair 1 (centre -19.5, next -18.5): edges -19.5 - 0.5 = -20 and -19. Pair 10 (centre
    // -10.5) toward pair 11 (-9.75): -10.5 + 0.375 = -10.125, not the true edge -10.
    EXPECT_DOUBLE_EQ(block.y[0], -20.0);
    EXPECT_DOUBLE_EQ(block.y[1], -19.0);
    EXPECT_DOUBLE_EQ(block.y[19], -10.125);
    EXPECT_DOUBLE_EQ(block.x[0], -L(1)); // the row-label outline starts with the left bank
}

struct RowLabelCase
{
    const char *what;
    std::vector<double> centres;
    std::vector<std::pair<double, double>> vertices;
    bool warns;
};

const RowLabelCase kRowLabels[] = {
    {"three pairs falling by 1 cm",
     {9.5, 8.5, 7.5},
     {{-L(1), 10},
      {-L(1), 9},
      {-L(2), 9},
      {-L(2), 8},
      {-L(3), 8},
      {-L(3), 7},
      {R(3), 7},
      {R(3), 8},
      {R(2), 8},
      {R(2), 9},
      {R(1), 9},
      {R(1), 10}},
     false},
    // Edges 5.5 / 4.5, 4.5 / 3, 3 / 1: the outer edges take the neighbouring spacing.
    {"uneven centres",
     {5, 4, 2},
     {{-L(1), 5.5},
      {-L(1), 4.5},
      {-L(2), 4.5},
      {-L(2), 3},
      {-L(3), 3},
      {-L(3), 1},
      {R(3), 1},
      {R(3), 3},
      {R(2), 3},
      {R(2), 4.5},
      {R(1), 4.5},
      {R(1), 5.5}},
     true},
    {"rising centres",
     {-1, 0, 1},
     {{-L(1), -1.5},
      {-L(1), -0.5},
      {-L(2), -0.5},
      {-L(2), 0.5},
      {-L(3), 0.5},
      {-L(3), 1.5},
      {R(3), 1.5},
      {R(3), 0.5},
      {R(2), 0.5},
      {R(2), -0.5},
      {R(1), -0.5},
      {R(1), -1.5}},
     false},
    // Two pairs on one centre: no width at all between them.
    {"shared centre",
     {2, 2},
     {{-L(1), 2}, {-L(1), 2}, {-L(2), 2}, {-L(2), 2}, {R(2), 2}, {R(2), 2}, {R(1), 2}, {R(1), 2}},
     true},
    {"no pairs", {}, {}, false},
};

TEST(MLCOutline, RowLabelOutline)
{
    for (const RowLabelCase &c : kRowLabels) {
        BlockClass block;
        block.x = {1, 2, 3};
        block.y = {1, 2, 3};
        block.numPoints = 3;
        const QString warning = BuildMLCOutline(Leaves(c.centres), block, "T:AP");
        EXPECT_EQ(!warning.isEmpty(), c.warns) << c.what;
        ExpectMLCBlock(block, int32_t(c.vertices.size()));
        for (size_t k = 0; k < c.vertices.size() && k < block.x.size(); ++k) {
            EXPECT_DOUBLE_EQ(block.x[k], c.vertices[k].first) << c.what << " vertex " << k;
            EXPECT_DOUBLE_EQ(block.y[k], c.vertices[k].second) << c.what << " vertex " << k;
        }
    }
}

TEST(MLCOutline, FortyEvenPairsTakeTheRowLabelOutline)
{
    std::vector<double> centres;
    for (int i = 0; i < 40; ++i)
        centres.push_back(19.5 - i); // 1 cm pairs from 19.5 down to -19.5
    BlockClass block;
    EXPECT_TRUE(BuildMLCOutline(Leaves(centres), block, "T:AP").isEmpty());
    ExpectMLCBlock(block, 160);
    EXPECT_DOUBLE_EQ(block.y[0], 20.0);
    EXPECT_DOUBLE_EQ(block.y[79], -20.0);
    EXPECT_DOUBLE_EQ(block.x[80], R(40));
    EXPECT_DOUBLE_EQ(block.y[159], 20.0);
}

TEST(MLCOutline, LayoutOf120Leaves)
{
    // Pair 1 from -20 to -19, pair 10 to -10, pair 11 from -10 to -9.5, pair 50 to 10, pair 51
    // from 10 to 11, pair 60 to 20: widths add up to 10 + 20 + 10 = 40 cm.
    double total = 0.0;
    for (int i = 1; i <= 60; ++i) {
        if (i > 1) {
            EXPECT_EQ(LeafPairLowerEdge120(i),
                      LeafPairLowerEdge120(i - 1) + LeafPairWidth120(i - 1));
        }
        total += LeafPairWidth120(i);
    }
    EXPECT_EQ(total, 40.0);
    EXPECT_EQ(LeafPairLowerEdge120(1), -20.0);
    EXPECT_EQ(LeafPairLowerEdge120(11), -10.0);
    EXPECT_EQ(LeafPairLowerEdge120(51), 10.0);
}

} // namespace
