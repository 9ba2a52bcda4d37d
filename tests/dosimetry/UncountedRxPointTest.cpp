// The prescription point under the outline of a block that is not counted ("Irreg.eq.field" off)
// gets the open field's MU, rightly, and the calculation says so in a note that leaves the MU
// valid; in the opening it says nothing; ticked, the block refuses the point under it as before.
// On the bundled sample beam data.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/PointDose.h"

namespace {

struct RxPointCase
{
    const char *name;
    bool counted;
    double rxX, rxY;     // the prescription point, cm at the isocentre
    bool releasePicture; // the field's picture let go before the calculation, as a field
                         // other than the current one has it
    bool note;           // the calculation notes the point under the block
    double handMU;       // the MU worked out by hand; 0: the field is refused
};

// 6 MV, SSD 100, 20 x 20, 200 cGy at 10 cm, a 10 x 10 opening, from the sample beam's tables:
//   on the axis: PDD(10 cm, 20 x 20) 69.37 % x Sc.Sp(20) 1.0594 = 0.73490578,
//     MU = 200 / 0.73490578 = 272.1437;
//   at (7, 0): the OAR at 10 cm between 6 cm (1.007) and 8 cm (1.010) is 1.0085,
//     MU = 200 / (0.73490578 x 1.0085) = 269.8500 ("269.9").
// clang-format off
const RxPointCase kCases[] = {
    {"UnderTheOutline",         false, 7.0, 0.0, false, true,  269.8500},
    {"UnderTheOutlineReleased", false, 7.0, 0.0, true,  true,  269.8500},
    {"InTheOpening",            false, 0.0, 0.0, false, false, 272.1437},
    {"CountedUnderTheBlock",    true,  7.0, 0.0, false, false, 0.0},
};
// clang-format on

class UncountedRxPoint : public SampleBeamDataTest
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (HasFatalFailure())
            return;
        linac = gMachines[0];
        const int32_t i = GetBeamIndex(linac, QStringLiteral("6 MV"));
        ASSERT_GE(i, 0);
        beam = linac->beam[size_t(i)];
    }

    // The case's field: SSD 100, symmetric jaws 20 x 20 at the isocentre, 200 cGy at 10 cm, a
    // 10 x 10 Cerrobend opening 7.5 cm thick drawn before (the user's tick stands), the
    // prescription point off axis.
    std::shared_ptr<FieldClass> Field(const RxPointCase &c) const
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = linac->name;
        field->beamName[0] = beam->name;
        field->setupMode = FieldClass::kSetupSSD;
        field->SSD = 100.0;
        field->fsMode = 0;
        field->jawsMode = FieldClass::kJawsSymmetric;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 10.0;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = 10.0;
        field->bolus = 0.0;
        field->axisMode = FieldClass::kAxisOffAxis;
        field->RxOffAxisX = c.rxX;
        field->RxOffAxisY = c.rxY;
        BlockClass &block = *field->block;
        block.x = {-5.0, 5.0, 5.0, -5.0};
        block.y = {-5.0, -5.0, 5.0, 5.0};
        block.numPoints = 4;
        block.drawnPoints = block.numPoints;
        block.enable = c.counted;
        block.mode = BlockClass::kShapeDrawn;
        block.effFieldMode = BlockClass::kEffFieldScatter;
        block.name = QStringLiteral("Cerrobend");
        block.thickness = 7.5;
        field->bufferDirty = true;
        return field;
    }

    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> beam;
};

TEST_F(UncountedRxPoint, UnderTheOutlineTheMUIsTheOpenFieldsAndSaysSo)
{
    for (const RxPointCase &c : kCases) {
        SCOPED_TRACE(c.name);
        auto field = Field(c);
        if (c.releasePicture) {
            CalcMU(field, linac, beam);
            ReleaseFieldRaster(field);
            ASSERT_FALSE(field->buffer);
        }
        const FieldResult result = CalcMU(field, linac, beam);
        EXPECT_EQ(RxPointUnderUncountedBlock(field), c.note);
        EXPECT_EQ(result.notes.contains(kRxUnderUncountedBlockNote), c.note)
            << result.notes.join('\n').toStdString();
        if (c.handMU == 0.0) {
            // Counted, the point under the block is refused as before, and no note is given.
            EXPECT_FALSE(result.calculated);
            EXPECT_FALSE(result.valid);
            EXPECT_TRUE(result.warnings.contains(QStringLiteral(
                "The prescription point lies under a block; the field was not calculated.")))
                << result.warnings.join('\n').toStdString();
            EXPECT_TRUE(result.notes.isEmpty());
            continue;
        }
        // The note leaves the MU valid and the open field's, as worked out by hand.
        EXPECT_TRUE(result.valid) << result.warnings.join('\n').toStdString();
        EXPECT_NEAR(result.MU, c.handMU, 1e-3);
    }
}

} // namespace
