// An electron prescription beyond the beam's practical range Rp: the cone's depth-dose table
// goes on into the photon tail (a few per cent), so the MU there is many times any dose the
// electrons give. The number stays shown; the MU is invalid with a cause naming the depth and Rp.

#include "../beamdata/BeamDataTestSupport.h"
#include "MUTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "dosimetry/CalcMU.h"

namespace {

using namespace mutest;

class ElectronPracticalRange : public GlobalsGuard
{
};

// The test electron beam (cone 10x10: 80, 90, 98, 100, 90 % at 0 to 4 cm, Dmax 2.2) with a
// practical range of 3.5 cm, 250 cGy.
struct RangeCase
{
    const char *what;
    int32_t rxMode;
    double calcDepth; // cm below the skin
    double bolus;     // cm
    double Rp;        // cm; 0: the file gives none
    double mu;        // by hand, shown either way
    bool valid;
};

const RangeCase kRangeCases[] = {
    // 3 cm: 100 %, MU 250.
    {"inside the range", 0, 3.0, 0.0, 3.5, 250.0, true},
    // At Rp itself, 3.5 cm: 95 %, MU 250 / 0.95.
    {"at the practical range", 0, 3.5, 0.0, 3.5, 263.15789474, true},
    // 4 cm: 90 %, MU 250 / 0.9.
    {"beyond the range", 0, 4.0, 0.0, 3.5, 277.77777778, false},
    // 3 cm under 1 cm of bolus is 4 cm below the surface the beam enters: 90 %.
    {"beyond the range through the bolus", 0, 3.0, 1.0, 3.5, 277.77777778, false},
    // At Dmax (2.2 cm) under 2 cm of bolus: 98.4 %, MU 250 / 0.984.
    {"at Dmax under bolus", 1, 0.0, 2.0, 3.5, 254.06504065, true},
    // A file without Rp gives nothing to compare with.
    {"no practical range given", 0, 4.0, 0.0, 0.0, 277.77777778, true},
};

TEST_F(ElectronPracticalRange, APrescriptionBeyondRpIsInvalidAndNamesBoth)
{
    for (const RangeCase &c : kRangeCases) {
        SCOPED_TRACE(c.what);
        auto beam = MakeElectronBeam();
        beam->Rp = c.Rp;
        auto field = MakeField();
        field->modality = FieldClass::kModalityElectron;
        field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
        field->coneName = QStringLiteral("10x10");
        field->RxDose = 250.0;
        field->RxMode = c.rxMode;
        field->calcDepth = field->physDepth = c.calcDepth;
        field->bolus = c.bolus;
        field->SSD = 100.0;
        const FieldResult res = CalcMU(field, MakeMachine(), beam);
        EXPECT_NEAR(res.MU, c.mu, 1e-6);
        EXPECT_EQ(res.valid, c.valid) << res.warnings.join('\n').toStdString();
        const QString all = res.warnings.join(QLatin1Char('\n'));
        EXPECT_EQ(all.contains(QLatin1String("practical range")), !c.valid);
    }
}

TEST_F(ElectronPracticalRange, TheCauseSaysWhereThePrescriptionLiesAndTheRange)
{
    auto beam = MakeElectronBeam();
    beam->Rp = 3.5;
    auto field = MakeField();
    field->modality = FieldClass::kModalityElectron;
    field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
    field->coneName = QStringLiteral("10x10");
    field->calcDepth = field->physDepth = 3.0;
    field->bolus = 1.0;
    const FieldResult res = CalcMU(field, MakeMachine(), beam);
    EXPECT_TRUE(res.warnings.contains(QStringLiteral(
        "The prescription depth (3.00 cm under 1.00 cm of bolus) lies beyond the practical range "
        "of \"9E\" (Rp 3.50 cm): the depth dose there is the photon tail, not the electrons' "
        "dose.")))
        << res.warnings.join('\n').toStdString();
}

class SampleElectronRange : public SampleBeamDataTest
{
};

// The bundled 6 MeV beam (Rp 3.04 cm), cone 10 x 10, 200 cGy at 4.0 cm: the table gives 1.7 %,
// output 1.000 at SSD 100, so MU = 200 / 0.017 = 11764.706, which showed in black.
TEST_F(SampleElectronRange, SixMeVAtFourCentimetresIsShownInvalid)
{
    ASSERT_FALSE(gMachines.empty());
    auto unit = gMachines[0];
    const int32_t i = GetBeamIndex(unit, QStringLiteral("6 MeV"));
    ASSERT_GE(i, 0);
    auto beam = unit->beam[size_t(i)];
    ASSERT_DOUBLE_EQ(beam->Rp, 3.04);
    auto field = std::make_shared<FieldClass>();
    field->Init(0);
    field->modality = FieldClass::kModalityElectron;
    field->setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
    field->machineName = unit->name;
    field->beamName[1] = beam->name;
    field->coneName = QStringLiteral("10x10");
    field->SSD = 100.0;
    field->RxDose = 200.0;
    field->RxMode = FieldClass::kRxAtDepth;
    field->calcDepth = field->physDepth = 4.0;
    field->bufferDirty = true;
    const FieldResult res = CalcMU(field, unit, beam);
    EXPECT_NEAR(res.MU, 200.0 / 0.017, 1e-6);
    EXPECT_FALSE(res.valid);
    ASSERT_EQ(res.warnings.size(), 1) << res.warnings.join('\n').toStdString();
    EXPECT_TRUE(res.warnings[0].startsWith(
        QStringLiteral("The prescription depth (4.00 cm) lies beyond the practical range of "
                       "\"6 MeV\" (Rp 3.04 cm)")));
    // 2.5 cm, inside the range: 55.6 %, valid.
    field->calcDepth = field->physDepth = 2.5;
    const FieldResult inside = CalcMU(field, unit, beam);
    EXPECT_NEAR(inside.MU, 200.0 / 0.556, 1e-6);
    EXPECT_TRUE(inside.valid) << inside.warnings.join('\n').toStdString();
}

} // namespace
