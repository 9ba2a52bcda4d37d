/*
 * Tests how GetCurrentField and GetCurrentSetup find the current patient through gPatientIndex and
 * the current field through the patient's fieldIndex or an explicit index. GetCurrentSetup then
 * matches the field's unit by name or alternate name and its beam through the field's modality.
 * The fixture fills gMachines with one linac of three beams and one unit with none, plus one
 * patient whose second field is current. When the patient or field cannot be found, the later
 * SetupClass pointers stay empty. A unit or beam that does not match leaves the field's stored
 * names and the dirty flag untouched.
 */
#include "document/CurrentSelection.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"

#include <gtest/gtest.h>

namespace {

// One linac "Linac 1" (alternate name "L1") with beams 6X and 15X (photons) and 9E
// (electrons), one patient with two fields.
class CurrentSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gMachines.clear();
        auto linac = std::make_shared<MachineClass>();
        linac->name = QStringLiteral("Linac 1");
        // The alternate name lets a field naming "L1" find this unit.
        linac->altNames = {QStringLiteral("L1")};
        linac->index = 0;
        AddBeam(*linac, "6X", 0);
        AddBeam(*linac, "15X", 0);
        AddBeam(*linac, "9E", 1);
        gMachines.push_back(linac);

        auto empty = std::make_shared<MachineClass>();
        empty->name = QStringLiteral("Empty");
        empty->index = 1;
        gMachines.push_back(empty);

        patient = std::make_shared<PatientClass>();
        for (int i = 0; i < 2; ++i) {
            auto field = std::make_shared<FieldClass>();
            field->machineName = QStringLiteral("Linac 1");
            // beamName is read by modality: modality 0 picks "15X" and modality 1 picks "9E".
            field->beamName = {QStringLiteral("15X"), QStringLiteral("9E")};
            patient->field.push_back(field);
        }
        // Second of the two fields, the one CurrentField returns.
        patient->fieldIndex = 1;
        gPatients = {patient};
        gPatientIndex = 0;
    }

    // Clears the globals that SetUp filled, so no machine or patient carries over to the next
    // test.
    void TearDown() override
    {
        gPatients.clear();
        gMachines.clear();
        gPatientIndex = 0;
    }

    static void AddBeam(MachineClass &unit, const char *name, int modality)
    {
        auto beam = std::make_shared<BeamClass>();
        beam->name = QString::fromLatin1(name);
        beam->modality = modality;
        // Index equals position: 6X is 0, 15X is 1, 9E is 2.
        beam->index = int32_t(unit.beam.size());
        unit.beam.push_back(beam);
    }

    FieldClass &CurrentField() { return *patient->field[1]; }

    std::shared_ptr<PatientClass> patient;
    // A fresh SetupClass comes with each test's fixture object.
    SetupClass setup;
};

TEST_F(CurrentSelectionTest, CurrentFieldFollowsPatientAndFieldIndex)
{
    std::shared_ptr<FieldClass> field;
    ASSERT_TRUE(GetCurrentField(field));
    EXPECT_EQ(field, patient->field[1]);

    // With no valid patient index, the call fails and empties the out-pointer.
    gPatientIndex = -1;
    EXPECT_FALSE(GetCurrentField(field));
    EXPECT_FALSE(field);

    gPatientIndex = 0;
    // One past the two fields.
    patient->fieldIndex = 2;
    EXPECT_FALSE(GetCurrentField(field));
    EXPECT_FALSE(field);

    gPatients.clear();
    EXPECT_FALSE(GetCurrentField(field));
}

TEST_F(CurrentSelectionTest, NoPatientEmptiesEverything)
{
    setup.pPatient = patient;
    setup.pField = patient->field[0];
    gPatients.clear();
    EXPECT_EQ(GetCurrentSetup(0, -1, setup), 0);
    // Pointers set beforehand are cleared, not left stale.
    EXPECT_FALSE(setup.pPatient || setup.pField || setup.pMachine || setup.pBeam);
}

TEST_F(CurrentSelectionTest, FieldIndexOutsideListKeepsOnlyThePatient)
{
    patient->fieldIndex = 5;
    EXPECT_EQ(GetCurrentSetup(0, -1, setup), 0);
    EXPECT_EQ(setup.pPatient, patient);
    EXPECT_FALSE(setup.pField || setup.pMachine || setup.pBeam);
}

TEST_F(CurrentSelectionTest, AnyNegativeFieldIndexMeansTheCurrentField)
{
    CurrentField().modality = 1;
    // Returns the field's modality, 1, which then picks the electron beam name "9E".
    EXPECT_EQ(GetCurrentSetup(0, -7, setup), 1);
    EXPECT_EQ(setup.pField, patient->field[1]);
    ASSERT_TRUE(setup.pBeam);
    EXPECT_EQ(setup.pBeam->name, QStringLiteral("9E"));
}

TEST_F(CurrentSelectionTest, ExplicitFieldAndUnitByAlternateName)
{
    patient->field[0]->machineName = QStringLiteral("L1");
    // Field 0 is chosen explicitly; it returns 0 and takes the photon name "15X".
    EXPECT_EQ(GetCurrentSetup(0, 0, setup), 0);
    EXPECT_EQ(setup.pField, patient->field[0]);
    EXPECT_EQ(setup.pMachine, gMachines[0]);
    ASSERT_TRUE(setup.pBeam);
    EXPECT_EQ(setup.pBeam->name, QStringLiteral("15X"));
}

TEST_F(CurrentSelectionTest, UnknownModalityHasNoUnitOrBeam)
{
    CurrentField().modality = 2;
    EXPECT_EQ(GetCurrentSetup(0, -1, setup), 2);
    EXPECT_TRUE(setup.pPatient && setup.pField);
    EXPECT_FALSE(setup.pMachine || setup.pBeam);
}

TEST_F(CurrentSelectionTest, UnitNamesCompareWithLetterCase)
{
    // A lower-case name, an empty name and an unknown name each match no unit, yet the field is
    // still found.
    for (const char *name : {"linac 1", "", "Cobalt Unit"}) {
        CurrentField().machineName = QString::fromLatin1(name);
        EXPECT_EQ(GetCurrentSetup(0, -1, setup), 0) << name;
        EXPECT_FALSE(setup.pMachine || setup.pBeam) << name;
        EXPECT_TRUE(setup.pField) << name;
    }
}

TEST_F(CurrentSelectionTest, NoneInAnyCaseMeansNoBeam)
{
    CurrentField().beamName[0] = QStringLiteral("NONE");
    GetCurrentSetup(0, -1, setup);
    EXPECT_EQ(setup.pMachine, gMachines[0]);
    EXPECT_FALSE(setup.pBeam);
    // The stored beam name is left as it was.
    EXPECT_EQ(CurrentField().beamName[0], QStringLiteral("NONE"));
}

TEST_F(CurrentSelectionTest, MissingBeamStaysStoredAndGivesNoBeam)
{
    // Cleared first, so the check at the end shows the failed beam lookup marks nothing changed.
    gPatientFileDirty = false;
    CurrentField().beamName = {QStringLiteral("18X"), QStringLiteral("12E")};
    GetCurrentSetup(0, -1, setup);
    EXPECT_EQ(setup.pMachine, gMachines[0]);
    EXPECT_FALSE(setup.pBeam);
    EXPECT_EQ(CurrentField().beamName[0], QStringLiteral("18X"));
    EXPECT_EQ(CurrentField().beamName[1], QStringLiteral("12E"));
    EXPECT_FALSE(gPatientFileDirty);
}

TEST_F(CurrentSelectionTest, NoBeamOfTheModalityLeavesTheFieldAsItWas)
{
    // Removes 9E, the last beam added.
    gMachines[0]->beam.pop_back(); // no electron beam left
    CurrentField().modality = 1;
    CurrentField().beamName[1] = QStringLiteral("12E");
    EXPECT_EQ(GetCurrentSetup(0, -1, setup), 1);
    EXPECT_EQ(setup.pMachine, gMachines[0]);
    EXPECT_FALSE(setup.pBeam);
    EXPECT_EQ(CurrentField().beamName[1], QStringLiteral("12E"));
}

TEST_F(CurrentSelectionTest, UnitWithoutBeamsGivesNoBeam)
{
    // Matches the second unit, which has no beams to find.
    CurrentField().machineName = QStringLiteral("Empty");
    GetCurrentSetup(0, -1, setup);
    EXPECT_EQ(setup.pMachine, gMachines[1]);
    EXPECT_FALSE(setup.pBeam);
}

} // namespace
