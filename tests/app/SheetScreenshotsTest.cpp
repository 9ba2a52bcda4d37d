#include "app/SheetScreenshots.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/BlockTransmission.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class BusySheet : public SampleWorldTest
{
};

// The busy sheet's block is a block of its own with the material and thickness a new block gets,
// which the sample beam data attenuate (Cerrobend 7.5 cm: a few per cent pass), not an empty
// material of thickness 0 that no beam knows.
TEST_F(BusySheet, BlockHasTheMaterialAndThicknessOfANewBlock)
{
    ASSERT_FALSE(gMachines.empty() || gMachines[0]->beam.empty());
    const auto beam = gMachines[0]->beam[0];
    auto current = std::make_shared<FieldClass>();
    current->Init(0);
    SetupClass setup;
    current->block->name = QStringLiteral("Lead");
    current->block->thickness = 2.0;

    const std::shared_ptr<SetupClass> busy = BusyPhotonSheetSetup(setup, *current);
    ASSERT_TRUE(busy && busy->pField && busy->pField->block);
    const BlockClass &block = *busy->pField->block;
    BlockClass fresh;
    fresh.Init();
    EXPECT_EQ(block.name, fresh.name);
    EXPECT_EQ(block.thickness, fresh.thickness);
    EXPECT_EQ(block.numPoints, 4);
    const double transmission = CalcBlockAtten(beam, block.name, block.thickness);
    EXPECT_GT(transmission, 0.0);
    EXPECT_LT(transmission, 10.0);
    // The current field keeps its own block.
    EXPECT_NE(busy->pField->block, current->block);
    EXPECT_EQ(current->block->name, QStringLiteral("Lead"));
    EXPECT_EQ(current->block->thickness, 2.0);
}

} // namespace
