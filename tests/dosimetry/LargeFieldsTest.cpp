// The largest fields of the bundled sample beam data stay inside the data: open and blocked, at
// the calibration SSD and at the longest SSD, at depths down to the tables' last row. The
// sample's scatter-air and backscatter tables reach the corner of the largest field at the
// deepest depth and the longest SSD (120 cm), and the F factor at the calibration SSD reads no
// table, so none of these MUs is marked invalid. Beyond the data the MU is still invalid.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/CalcMU.h"
#include "support/TestWorld.h"

namespace {

struct LargeFieldCase
{
    const char *name;
    const char *unit;
    const char *beam;
    int32_t setupMode;
    double SSD;   // cm; for SAD set-ups the isocentre less the depth
    double depth; // cm
    double half;  // jaws, cm each side at the isocentre: the unit's largest field
    bool blocked; // a Cerrobend block over one corner of the jaws, in scatter mode
    // Words of a warning the MU must carry; null when the MU must be valid.
    const char *warning;
};

// The sample linac opens to 40 x 40 cm at 100 cm; the sample cobalt unit to 35 x 35 at 80 cm.
// Blocked: the rays towards the three open corners reach the jaw corners, 28.3 cm (linac) and
// 24.7 cm (cobalt) from the axis at the isocentre. SAR radii at the plane of the point, r x (SSD
// + depth) / isocentre; the tables reach 85 / sqrt(pi) = 47.96 cm:
//   linac SSD 100, 10 cm: 31.1; SSD 120, 30 cm: 42.4; cobalt SSD 120, 30 cm: 46.4 cm.
const LargeFieldCase kCases[] = {
    // The calibration SSD: F is 1 without a look-up, though the 40 cm field measures 44 cm at
    // 10 cm (the cobalt unit's 35 cm at 80 cm, 39.4 cm at 10 cm deep).
    {"6MVOpenSSD100", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 100.0, 10.0, 20.0, false,
     nullptr},
    {"18MVOpenSSD100", "Sample Linac", "18 MV", FieldClass::kSetupSSD, 100.0, 10.0, 20.0, false,
     nullptr},
    {"CobaltOpenSSD80", "Sample Cobalt", "Co-60", FieldClass::kSetupSSD, 80.0, 10.0, 17.5, false,
     nullptr},
    // The longest SSD and the deepest row: 48 cm at the skin, 60 cm at 30 cm deep.
    {"6MVOpenSSD120Depth30", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 120.0, 30.0, 20.0,
     false, nullptr},
    {"18MVOpenSSD120Depth30", "Sample Linac", "18 MV", FieldClass::kSetupSSD, 120.0, 30.0, 20.0,
     false, nullptr},
    {"CobaltOpenSSD120Depth30", "Sample Cobalt", "Co-60", FieldClass::kSetupSSD, 120.0, 30.0, 17.5,
     false, nullptr},
    {"6MVOpenSAD", "Sample Linac", "6 MV", FieldClass::kSetupSAD, 90.0, 10.0, 20.0, false, nullptr},
    {"CobaltOpenSAD", "Sample Cobalt", "Co-60", FieldClass::kSetupSAD, 70.0, 10.0, 17.5, false,
     nullptr},
    {"6MVBlockedSSD100", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 100.0, 10.0, 20.0, true,
     nullptr},
    {"6MVBlockedSSD120Depth30", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 120.0, 30.0, 20.0,
     true, nullptr},
    {"18MVBlockedSSD120Depth30", "Sample Linac", "18 MV", FieldClass::kSetupSSD, 120.0, 30.0, 20.0,
     true, nullptr},
    {"6MVBlockedSAD", "Sample Linac", "6 MV", FieldClass::kSetupSAD, 70.0, 30.0, 20.0, true,
     nullptr},
    {"CobaltBlockedSSD80", "Sample Cobalt", "Co-60", FieldClass::kSetupSSD, 80.0, 10.0, 17.5, true,
     nullptr},
    {"CobaltBlockedSSD120Depth30", "Sample Cobalt", "Co-60", FieldClass::kSetupSSD, 120.0, 30.0,
     17.5, true, nullptr},
    // Beyond the data. 35 cm deep, past the last row (30 cm).
    {"6MVBlockedTooDeep", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 100.0, 35.0, 20.0, true,
     "The depth 35.0 cm lies outside the SAR table"},
    // SSD 180, 30 cm deep: the corner at 28.28 x 210 / 100 = 59.4 cm, past the radii.
    {"6MVBlockedFarBeyondTheRadii", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 180.0, 30.0,
     20.0, true, "The radius 59.4 cm lies outside the SAR table"},
    // SSD 250: the 40 cm field is 100 cm wide at the skin, past the last field size (85 cm).
    {"6MVOpenFarBeyondTheFieldSizes", "Sample Linac", "6 MV", FieldClass::kSetupSSD, 250.0, 10.0,
     20.0, false, "The field size 100.0 cm lies outside the PDD table"},
};

class LargeFieldTest : public SampleBeamDataTest,
                       public ::testing::WithParamInterface<LargeFieldCase>
{
};

TEST_P(LargeFieldTest, IsValidInsideTheSampleDataAndInvalidBeyond)
{
    const LargeFieldCase &c = GetParam();
    const int32_t u = GetMachineIndex(gMachines, QString::fromLatin1(c.unit));
    ASSERT_GE(u, 0);
    const auto machine = gMachines[size_t(u)];
    const int32_t b = GetBeamIndex(machine, QString::fromLatin1(c.beam));
    ASSERT_GE(b, 0);
    const auto beam = machine->beam[size_t(b)];

    auto field = std::make_shared<FieldClass>();
    field->Init(0);
    field->modality = FieldClass::kModalityPhoton;
    field->machineName = machine->name;
    field->beamName[0] = beam->name;
    field->setupMode = c.setupMode;
    field->SSD = c.SSD;
    field->fsMode = FieldClass::kFSAtIsocenter;
    field->X1 = field->X2 = field->Y1 = field->Y2 = c.half;
    field->RxDose = 200.0;
    field->RxMode = FieldClass::kRxAtDepth;
    field->calcDepth = field->physDepth = c.depth;
    field->bolus = 0.0;
    if (c.blocked) {
        // The jaws' square less its X2, Y1 corner (block y grows toward Y1).
        const double a = c.half, k = 0.5 * c.half;
        DrawCerrobendOutline(*field, {-a, a, a, k, -a}, {-a, -a, k, a, a});
    }
    field->bufferDirty = true;

    const FieldResult res = CalcMU(field, machine, beam);
    EXPECT_EQ(TakesBlockedRoad(*field), c.blocked);
    EXPECT_GT(res.MU, 0.0);
    const QString warnings = res.warnings.join(u'\n');
    if (!c.warning) {
        EXPECT_TRUE(res.valid) << warnings.toStdString();
        EXPECT_FALSE(warnings.contains(QStringLiteral("lies outside"))) << warnings.toStdString();
    } else {
        EXPECT_FALSE(res.valid);
        EXPECT_TRUE(warnings.contains(QString::fromLatin1(c.warning))) << warnings.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBeamData, LargeFieldTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
