// An electron field is calculated on its central axis, from the cone's central-axis depth dose
// and output: that MU holds for an off-axis prescription point inside the cone's opening, and
// for none outside it. The case is 12 MeV of the sample linac, cone 10x10 (10 x 10 cm at the
// isocentre), SSD 100, 200 cGy at 2 cm.

#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "support/FirstFieldCase.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class ElectronConeOpening : public SampleWorldTest
{
protected:
    // The case's field, prescribed at (x, y) cm at the isocentre off axis, or on the central
    // axis when `offAxis` is false.
    std::shared_ptr<FieldClass> TwelveMeV(bool offAxis, double x, double y)
    {
        gPatients[0]->field[0] = NewField(0);
        auto field = gPatients[0]->field[0];
        field->machineName = QStringLiteral("Sample Linac");
        field->modality = FieldClass::kModalityElectron;
        field->beamName[1] = QStringLiteral("12 MeV");
        field->coneName = QStringLiteral("10x10");
        field->setupMode = FieldClass::kSetupSSD;
        field->SSD = 100.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = 2.0;
        field->RxDose = 200.0;
        field->axisMode = offAxis ? FieldClass::kAxisOffAxis : FieldClass::kAxisCentral;
        field->RxOffAxisX = x;
        field->RxOffAxisY = y;
        ApplyFieldRules(field, gMachines);
        field->bufferDirty = true;
        return field;
    }

    FieldResult Calculate() { return CalculateFirstField(); }
};

// 12 MeV, cone 10x10 at SSD 100: the depth dose at 2 cm is 99.0 % (row 2.00 of the cone's
// column), the cone's output at SSD 100 1.000, the calibration 1.000 cGy/MU, the 400 MU/min
// rate 1.000: MU = 200 / (0.990 x 1.000 x 1.000) = 202.0202. A point inside the opening takes
// that MU; one on its edge or outside (x 9 cm is 4 cm beyond the edge at 5 cm) none, naming the
// cone. Before, every off-axis point took the central-axis MU, black.
TEST_F(ElectronConeOpening, APointOutsideTheConeGetsNoMUAndTheConeIsNamed)
{
    struct Case
    {
        const char *what;
        bool offAxis;
        double x, y;       // cm at the isocentre
        const char *cause; // nullptr: valid, 202.0202 MU
    };
    const Case cases[] = {
        {"central axis", false, 9.0, 0.0, nullptr},
        {"inside toward x", true, 4.9, 0.0, nullptr},
        {"inside toward -y", true, 0.0, -4.9, nullptr},
        {"inside in a corner", true, -4.9, 4.9, nullptr},
        {"4 cm outside", true, 9.0, 0.0,
         "The prescription point (X 9.0, Y 0.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
        {"on the x edge", true, 5.0, 0.0,
         "The prescription point (X 5.0, Y 0.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
        {"within the tolerance of the -y edge", true, 1.0, -5.0 + 5e-7,
         "The prescription point (X 1.0, Y -5.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
        {"outside toward y only", true, 0.0, 6.0,
         "The prescription point (X 0.0, Y 6.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TwelveMeV(c.offAxis, c.x, c.y);
        const FieldResult r = Calculate();
        if (!c.cause) {
            EXPECT_TRUE(r.valid) << r.warnings.join('\n').toStdString();
            EXPECT_NEAR(r.MU, 200.0 / 0.990, 1e-9);
        } else {
            EXPECT_FALSE(r.valid);
            EXPECT_EQ(r.warnings, QStringList{QString::fromUtf8(c.cause)});
        }
    }
}

// With a cutout (a 3 x 3 cm square of Cerrobend outline in the cone) a point inside the cone
// but outside the cutout is refused by the block; one outside the cone too is refused naming
// the cone, whose opening holds the cutout (before, "under a block" or the jaw opening).
TEST_F(ElectronConeOpening, APointOutsideACutoutIsUnderTheBlockAndOutsideTheConeNamesTheCone)
{
    struct Case
    {
        double x, y; // cm at the isocentre
        const char *cause;
    };
    const Case cases[] = {
        // Inside the cone, beside the cutout.
        {3.0, 0.0, "The prescription point lies under a block; the field was not calculated."},
        {4.9, 0.0, "The prescription point lies under a block; the field was not calculated."},
        // Outside the cone: beyond the jaws (x 9 cm, the jaws at 5 cm), on the cone's edge at
        // x 5, and within the tolerance of its -y edge.
        {9.0, 0.0,
         "The prescription point (X 9.0, Y 0.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
        {5.0, 0.0,
         "The prescription point (X 5.0, Y 0.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
        {1.0, -5.0 + 5e-7,
         "The prescription point (X 1.0, Y -5.0 cm) lies outside the opening of the cone "
         "\"10x10\" (X -5.0 to 5.0, Y -5.0 to 5.0 cm at the isocentre); the field was not "
         "calculated."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        auto field = TwelveMeV(true, c.x, c.y);
        DrawCerrobendOutline(*field, {-1.5, 1.5, 1.5, -1.5}, {-1.5, -1.5, 1.5, 1.5});
        const FieldResult r = Calculate();
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.warnings, QStringList{QString::fromUtf8(c.cause)});
    }
}

} // namespace
