// Values a patient file did not give: the calculation names them first and forms no valid MU on
// them; the field's rules make a value derived from a lost one lost too, and one derived from the
// user's values the user's; the edit door settles what an edit set.

#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/LostKeys.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class LostValues : public SampleWorldTest
{
protected:
    // The first field as 6 MV of the sample linac, 10 x 10 cm, 200 cGy from the skin at 10 cm
    // on the set-up `setupMode`, its rules applied.
    std::shared_ptr<FieldClass> SixMV(int32_t setupMode)
    {
        auto field = gPatients[0]->field[0];
        field->machineName = QStringLiteral("Sample Linac");
        field->modality = FieldClass::kModalityPhoton;
        field->beamName[0] = QStringLiteral("6 MV");
        field->setupMode = setupMode;
        field->SSD = 100.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = 10.0;
        field->RxDose = 200.0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
        ApplyFieldRules(field, gMachines);
        return field;
    }
    FieldResult Calc(const std::shared_ptr<FieldClass> &field)
    {
        SetupClass setup;
        GetCurrentSetup(0, 0, setup);
        return CalcMU(field, setup.pMachine, setup.pBeam);
    }
};

// The cause is listed first and names each lost key; the MU is still formed from what the field
// holds, but is not valid. The whole section lost says so instead.
TEST_F(LostValues, TheCalculationNamesThemFirstAndTheMUIsNotValid)
{
    auto field = SixMV(FieldClass::kSetupSSD);
    const FieldResult whole = Calc(field);
    ASSERT_TRUE(whole.valid);
    field->lostKeys.Add(QStringLiteral("bolus"));
    field->lostKeys.Add(QStringLiteral("block.enable"));
    const FieldResult lost = Calc(field);
    EXPECT_FALSE(lost.valid);
    EXPECT_DOUBLE_EQ(lost.MU, whole.MU);
    ASSERT_EQ(lost.warnings.size(), 1);
    EXPECT_EQ(lost.warnings[0],
              QStringLiteral("Missing from the patient file: bolus, block.enable. Each was read "
                             "as 0 (a text as \"0\", a switch as off); set each again, or clear "
                             "the field."));

    LostKeys section;
    section.Add(QStringLiteral("index"));
    EXPECT_EQ(LostKeysWarning(section),
              QStringLiteral("Missing from the patient file: this field's whole section. It "
                             "opened as a new field; clear the field to use it as one."));
    // Thirteen keys: twelve by name, the last counted.
    LostKeys many;
    for (int i = 0; i < 13; ++i)
        many.Add(QStringLiteral("k%1").arg(i));
    EXPECT_EQ(many.Text(), QStringLiteral("k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11 and 1 "
                                          "more"));
}

// A lost set-up reads isocentric: the rules then make the SSD (100 - 10 = 90 cm) and the
// calculation depth from it, and both are lost with it. The set-up chosen again, on an
// isocentric field, makes them from the user's values: none is lost. On an SSD field the SSD
// the rules replaced stays lost until it is typed again. An edit settles only what it names.
TEST_F(LostValues, ValuesTheRulesMakeFromLostValuesAreLostToo)
{
    struct Case
    {
        const char *what;
        int32_t setUpChosen;
        QStringList afterChoice;
    };
    const Case cases[] = {
        {"isocentric, chosen again", FieldClass::kSetupSAD, {}},
        {"SSD, chosen again", FieldClass::kSetupSSD, {"SSD"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto field = SixMV(FieldClass::kSetupSAD);
        field->lostKeys.Add(QStringLiteral("setupMode"));
        ApplyFieldRules(field, gMachines);
        EXPECT_DOUBLE_EQ(field->SSD, 90.0);
        EXPECT_EQ(field->lostKeys.Keys(), (QStringList{"setupMode", "SSD", "calcDepth"}));
        EXPECT_FALSE(Calc(field).valid);

        field->setupMode = c.setUpChosen;
        MarkFieldEdited(field, {"RxDose"});
        EXPECT_TRUE(field->lostKeys.Contains(u"setupMode"));
        MarkFieldEdited(field, {"setupMode"});
        EXPECT_EQ(field->lostKeys.Keys(), c.afterChoice);
    }
    // A lost physical depth of an isocentric field: the SSD made from it is lost, until the
    // depth is set.
    auto field = SixMV(FieldClass::kSetupSAD);
    field->lostKeys.Add(QStringLiteral("physDepth"));
    ApplyFieldRules(field, gMachines);
    EXPECT_EQ(field->lostKeys.Keys(), (QStringList{"physDepth", "SSD", "calcDepth"}));
    MarkFieldEdited(field, {"physDepth"});
    EXPECT_TRUE(field->lostKeys.IsEmpty());
    EXPECT_TRUE(Calc(field).valid);
}

} // namespace
