#pragma once

// The multileaf-collimator shape of a planning-system beam as a block outline: the leaf
// positions and leaf-pair centres of the beam's first control point, and the closed staircase
// polygon along the leaf tips that becomes the field's block.
//
// Lengths are cm in the isocentre plane, as the plan writes them. x runs along leaf travel:
// the left bank on the negative side (a left position L is drawn at x = -L), the right bank on
// the positive side (x = R). y runs across the stacked pairs, a pair at its centre's value.

#include <QString>
#include <cstdint>
#include <vector>

class BlockClass;

struct MLCLeafData
{
    // Largest number of leaf pairs a plan may give.
    static constexpr int32_t kMaxLeafPairs = 121;

    // N, the number of leaf pairs (60 when the plan gives none), 0..kMaxLeafPairs.
    int32_t leafPairCount = 60;
    // Entry i (1..N) belongs to pair i; entry 0 is unused. Each holds N + 1 entries.
    std::vector<double> leftLeafPositions;  // cm, the first number of the pair's row
    std::vector<double> rightLeafPositions; // cm, the second number
    std::vector<double> leafCenters;        // cm, y of the pair's centre, from its row label
    // The plan labels its rows ("RowLabelList"); without labels no outline is built.
    bool hasRowLabels = false;

    // Sizes the three lists for leafPairCount pairs, every entry 0.
    void Resize();
};

// The fixed layout of a 60-pair collimator of 120 leaves: ten 1 cm pairs, forty 0.5 cm pairs,
// ten 1 cm pairs, stacked without gaps from y = -20 (lower edge of pair 1) to y = +20.
// Lower edge and width of pair i (1..60), cm.
double LeafPairLowerEdge120(int32_t pair);
double LeafPairWidth120(int32_t pair);

// Makes the block the MLC shape of the leaf data (block type 1, mode 1, name "MLC", file
// name "from Pinnacle plan"), replacing its polygon; the block's other values stay.
//
// With 60 pairs whose centres lie on the 120-leaf layout (each within 0.01 cm, pair 1 at the
// bottom or, mirrored, at the top) the leaf edges are the layout's exact edges: 240 vertices,
// right bank upward from pair 1, then left bank back down. Otherwise each edge lies midway
// between neighbouring centres (the outer edges half a spacing beyond the outer centres):
// 4N vertices, left bank from pair 1 to N, then right bank back. Midway edges are exact only
// for evenly spaced pairs; for unevenly spaced ones (or pairs sharing a centre) the returned
// warning says so. Returns "" otherwise.
QString BuildMLCOutline(const MLCLeafData &data, BlockClass &block, const QString &beamLabel);
