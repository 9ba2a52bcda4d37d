#include "dosimetry/BlockTransmission.h"

#include "TestBeams.h"

#include <gtest/gtest.h>

using testbeams::MakeBeam;

namespace {

struct BlockCase
{
    const char *material;
    double thickness;
    double HVL;
    double MLCTrans;
    double expected; // per cent
};

class BlockAtten : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(BlockAtten, GivesHandWorkedTransmission)
{
    const BlockCase &c = GetParam();
    auto beam = MakeBeam();
    beam->HVL = c.HVL;
    beam->MLCTrans = c.MLCTrans;
    EXPECT_NEAR(CalcBlockAtten(beam, QString::fromUtf8(c.material), c.thickness), c.expected, 1e-9)
        << c.material << " " << c.thickness;
}

// Lead, HVL 1.2 cm: mu = 0.693 / 1.2 = 0.5775 per cm.
//   7.5 cm of lead: 100 exp(-0.5775 x 7.5) = 100 exp(-4.33125) = 1.3151098...
//   7.5 cm of Cerrobend: 100 exp(-0.5775 x 0.8264462809917356 x 7.5) = 100 exp(-3.579545)
//   = 2.7888372...
// No HVL: mu = 0.693 / 1.29 = 0.5372093 per cm; 7.5 cm of lead: 100 exp(-4.0290698)
//   = 1.7790872...
const BlockCase kBlockCases[] = {
    {"Lead", 7.5, 1.2, 0.03, 1.315109833857866},
    {"Cerrobend", 7.5, 1.2, 0.03, 2.7888371907338483},
    {"Lead+MLC", 7.5, 1.2, 0.03, 1.315109833857866},
    {"Cerrobend+MLC", 7.5, 1.2, 0.03, 2.7888371907338483},
    {"lead", 7.5, 1.2, 0.03, 1.315109833857866},
    {"Lead", 7.5, 0.0, 0.03, 1.779087190682031},
    // MLC: MLCTrans x 100 whatever the thickness, 0 included.
    {"MLC", 7.5, 1.2, 0.015, 1.5},
    {"MLC", 2.0, 1.2, 0.015, 1.5},
    {"mlc", 0.0, 1.2, 0.015, 1.5},
    // Air: 100 whatever the thickness.
    {"Air", 7.5, 1.2, 0.03, 100.0},
    {"Air", 0.0, 1.2, 0.03, 100.0},
    // Metals with no thickness, and unknown materials: 0.
    {"Lead", 0.0, 1.2, 0.03, 0.0},
    {"Cerrobend", -1.0, 1.2, 0.03, 0.0},
    {"Tungsten", 7.5, 1.2, 0.03, 0.0},
    // "MLC" and "Air" match only as the whole name.
    {"Air gap", 7.5, 1.2, 0.03, 0.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BlockAtten, ::testing::ValuesIn(kBlockCases));

TEST(BlockAttenEdges, WithoutBeamGivesZero)
{
    EXPECT_EQ(CalcBlockAtten(nullptr, QStringLiteral("Lead"), 7.5), 0.0);
    EXPECT_EQ(CalcBlockAtten(nullptr, QStringLiteral("Air"), 7.5), 0.0);
}

} // namespace
