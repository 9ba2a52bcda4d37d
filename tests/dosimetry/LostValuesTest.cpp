// Values a patient file did not give: the calculation names them first and forms no valid MU on
// them; the field's rules make a value derived from a lost one lost too, and one derived from the
// user's values the user's; the edit door settles what an edit set.

#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/LostKeys.h"
#include "document/LostValuesRead.h"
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

// The MU is invalid exactly while its own road reads a lost key: a photon field reads no cone,
// cutout or electron energy, and no dynamic-wedge angle or wedge orientation without such a
// wedge; an electron field reads no photon energy, wedge or tray. A dose point's keys mark
// that point's dose, not the MU. Every case's field is valid with nothing lost.
TEST_F(LostValues, TheMUIsInvalidOnlyForTheLostValuesItsRoadReads)
{
    struct Case
    {
        const char *key;
        int32_t modality;
        const char *wedge;
        bool read;
    };
    const Case cases[] = {
        {"coneName", FieldClass::kModalityPhoton, "none", false},
        {"cutoutName", FieldClass::kModalityPhoton, "none", false},
        {"beamName1", FieldClass::kModalityPhoton, "none", false},
        {"EDWAngle", FieldClass::kModalityPhoton, "none", false},
        {"EDWAngle", FieldClass::kModalityPhoton, "W15", false},
        {"EDWAngle", FieldClass::kModalityPhoton, "EDW", true},
        {"wedgeOrientation", FieldClass::kModalityPhoton, "none", false},
        {"wedgeOrientation", FieldClass::kModalityPhoton, "W15", true},
        {"dosePoint0.x", FieldClass::kModalityPhoton, "none", false},
        {"beamName0", FieldClass::kModalityPhoton, "none", true},
        {"X1", FieldClass::kModalityPhoton, "none", true},
        {"gantryAngle", FieldClass::kModalityPhoton, "none", true},
        {"index", FieldClass::kModalityPhoton, "none", true},
        {"coneName", FieldClass::kModalityElectron, "none", true},
        {"cutoutName", FieldClass::kModalityElectron, "none", true},
        {"beamName1", FieldClass::kModalityElectron, "none", true},
        {"bolus", FieldClass::kModalityElectron, "none", true},
        {"beamName0", FieldClass::kModalityElectron, "none", false},
        {"wedgeName", FieldClass::kModalityElectron, "none", false},
        {"trayName", FieldClass::kModalityElectron, "none", false},
        {"EDWAngle", FieldClass::kModalityElectron, "none", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) +
                     (c.modality == FieldClass::kModalityPhoton ? " of a photon field, wedge "
                                                                : " of an electron field, wedge ") +
                     c.wedge);
        auto field = SixMV(FieldClass::kSetupSSD);
        field->wedgeName = QString::fromLatin1(c.wedge);
        if (field->wedgeName == u"EDW") {
            // The sample data's dynamic wedge moves a Y jaw.
            field->wedgeOrientation = FieldClass::kWedgeHeelY1;
            field->EDWAngle = QStringLiteral("30");
        }
        if (c.modality == FieldClass::kModalityElectron) {
            field->modality = FieldClass::kModalityElectron;
            field->beamName[1] = QStringLiteral("9 MeV");
            field->coneName = QStringLiteral("10x10");
            field->RxMode = FieldClass::kRxAtDmax;
            ApplyFieldRules(field, gMachines);
        }
        field->lostKeys.Clear();
        ASSERT_TRUE(Calc(field).valid) << Calc(field).warnings.join(u'\n').toStdString();
        field->lostKeys.Add(QString::fromLatin1(c.key));
        const FieldResult result = Calc(field);
        EXPECT_EQ(result.valid, !c.read) << result.warnings.join(u'\n').toStdString();
        EXPECT_EQ(LostKeysOfMU(*field).Contains(QString::fromLatin1(c.key)), c.read);
        // What Save asks about: the MU's keys and, on a photon field, its dose points' keys.
        const bool point = QString::fromLatin1(c.key).startsWith(u"dosePoint");
        EXPECT_EQ(LostKeysOfResults(*field).IsEmpty(), !c.read && !point);
    }
}

// A dose point's lost keys are its own: they mark its dose with their cause. Deleting a point
// drops its keys and moves those of the points after it down one.
TEST_F(LostValues, ADosePointsLostKeysAreItsOwnAndFollowItsPlace)
{
    auto field = SixMV(FieldClass::kSetupSSD);
    for (const char *key : {"dosePoint0.depth", "dosePoint1.x", "dosePoint12.y", "bolus"})
        field->lostKeys.Add(QString::fromLatin1(key));
    EXPECT_EQ(LostKeysOfDosePoint(*field, 1).Keys(), QStringList{"dosePoint1.x"});
    EXPECT_EQ(LostKeysOfDosePoint(*field, 2).Keys(), QStringList{});
    EXPECT_EQ(DosePointLostKeysText(LostKeysOfDosePoint(*field, 0)),
              QStringLiteral("Missing from the patient file: dosePoint0.depth, read as 0; set it "
                             "again in the block editor, or clear the field."));
    EXPECT_EQ(DosePointLostKeysText(LostKeys()), QString());

    field->lostKeys.RemoveDosePoint(1);
    EXPECT_EQ(field->lostKeys.Keys(), (QStringList{"dosePoint0.depth", "dosePoint11.y", "bolus"}));
    field->lostKeys.RemoveDosePoint(0);
    EXPECT_EQ(field->lostKeys.Keys(), (QStringList{"dosePoint10.y", "bolus"}));
}

} // namespace
