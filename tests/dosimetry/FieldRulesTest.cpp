#include "dosimetry/FieldRules.h"

#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldChangeStamps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A photon beam with its isocentre at 100 cm and Dmax (calibdepth) 1.5 cm, independent jaws;
// an electron beam with a 10 x 6 cm cone.
std::shared_ptr<BeamClass> PhotonBeam()
{
    auto beam = std::make_shared<BeamClass>();
    beam->modality = BeamClass::kModalityPhoton;
    beam->isocenter = 100.0;
    beam->calibdepth = 1.5;
    beam->hasAsymJaws = true;
    return beam;
}

std::shared_ptr<BeamClass> ElectronBeam()
{
    auto beam = std::make_shared<BeamClass>();
    beam->modality = BeamClass::kModalityElectron;
    beam->isocenter = 100.0;
    beam->calibdepth = 2.0;
    beam->hasAsymJaws = true;
    auto cone = std::make_shared<ConeClass>();
    cone->name = QStringLiteral("10x6");
    cone->xField = 10.0;
    cone->yField = 6.0;
    beam->cone.push_back(cone);
    return beam;
}

// A photon field of 10 x 10 cm, SSD set-up at 100 cm, 10 cm deep, with its derived values
// already consistent (area 100, equivalent square 10, calcDepth = physDepth, C=P on).
std::shared_ptr<FieldClass> ConsistentField()
{
    auto field = std::make_shared<FieldClass>();
    field->modality = FieldClass::kModalityPhoton;
    field->setupMode = FieldClass::kSetupSSD;
    field->jawsMode = 1;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->area = 100.0;
    field->eqSqr = 10.0;
    field->SSD = 100.0;
    field->RxMode = FieldClass::kRxAtDepth;
    field->physDepth = field->calcDepth = 10.0;
    field->RxDepthSync = true;
    field->TPSEnable = false;
    field->bufferDirty = false;
    field->radiiValid = true;
    return field;
}

struct RuleCase
{
    const char *what;
    bool electron;
    std::function<void(BeamClass &)> beam;
    std::function<void(FieldClass &)> edit;
    std::function<void(const FieldClass &)> expect;
};

class FieldRulesTable : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(FieldRulesTable, DerivesTheStoredValuesOnceAndMarksTheRasterOutOfDate)
{
    const RuleCase &c = GetParam();
    auto beam = c.electron ? ElectronBeam() : PhotonBeam();
    c.beam(*beam);
    auto field = ConsistentField();
    c.edit(*field);
    EXPECT_TRUE(ApplyFieldRules(field, beam));
    c.expect(*field);
    EXPECT_TRUE(field->bufferDirty);
    EXPECT_FALSE(field->radiiValid);
    // The rules hold now: applying them again changes nothing.
    field->bufferDirty = false;
    EXPECT_FALSE(ApplyFieldRules(field, beam));
    EXPECT_FALSE(field->bufferDirty);
    c.expect(*field);
}

const auto kNoBeamChange = [](BeamClass &) {};

INSTANTIATE_TEST_SUITE_P(
    Rules, FieldRulesTable,
    ::testing::Values(
        // Jaws X1 2, X2 6, Y1 3, Y2 5 on a unit without independent jaws: pairs averaged, 8 x 8.
        RuleCase{"no independent jaws", false, [](BeamClass &b) { b.hasAsymJaws = false; },
                 [](FieldClass &f) {
                     f.X1 = 2.0;
                     f.X2 = 6.0;
                     f.Y1 = 3.0;
                     f.Y2 = 5.0;
                 },
                 [](const FieldClass &f) {
                     EXPECT_EQ(f.jawsMode, FieldClass::kJawsSymmetric);
                     EXPECT_DOUBLE_EQ(f.X1, 4.0);
                     EXPECT_DOUBLE_EQ(f.X2, 4.0);
                     EXPECT_DOUBLE_EQ(f.Y1, 4.0);
                     EXPECT_DOUBLE_EQ(f.Y2, 4.0);
                     EXPECT_DOUBLE_EQ(f.area, 64.0);
                 }},
        // 12 x 10 cm: area 120 cm².
        RuleCase{"area follows the jaws", false, kNoBeamChange,
                 [](FieldClass &f) { f.X1 = f.X2 = 6.0; },
                 [](const FieldClass &f) { EXPECT_DOUBLE_EQ(f.area, 120.0); }},
        // The 10 x 6 cone: jaws 5 and 3 cm each side, symmetric and locked.
        RuleCase{"electron jaws follow the cone", true, kNoBeamChange,
                 [](FieldClass &f) {
                     f.modality = FieldClass::kModalityElectron;
                     f.coneName = QStringLiteral("10x6");
                 },
                 [](const FieldClass &f) {
                     EXPECT_TRUE(f.lockFieldSize);
                     EXPECT_EQ(f.jawsMode, FieldClass::kJawsSymmetric);
                     EXPECT_DOUBLE_EQ(f.X1, 5.0);
                     EXPECT_DOUBLE_EQ(f.X2, 5.0);
                     EXPECT_DOUBLE_EQ(f.Y1, 3.0);
                     EXPECT_DOUBLE_EQ(f.Y2, 3.0);
                     EXPECT_DOUBLE_EQ(f.area, 60.0);
                 }},
        RuleCase{"electron without a cone is unlocked", true, kNoBeamChange,
                 [](FieldClass &f) {
                     f.modality = FieldClass::kModalityElectron;
                     f.coneName = QStringLiteral("none");
                     f.lockFieldSize = true;
                 },
                 [](const FieldClass &f) {
                     EXPECT_FALSE(f.lockFieldSize);
                     EXPECT_DOUBLE_EQ(f.X1, 5.0);
                 }},
        // SAD at depth 10: SSD = 100 - 10 = 90; C=P: calcDepth = 100 - 90 = 10.
        RuleCase{"isocentric SSD at depth", false, kNoBeamChange,
                 [](FieldClass &f) { f.setupMode = FieldClass::kSetupSAD; },
                 [](const FieldClass &f) {
                     EXPECT_DOUBLE_EQ(f.SSD, 90.0);
                     EXPECT_DOUBLE_EQ(f.calcDepth, 10.0);
                 }},
        // SAD at Dmax 1.5 cm under 0.5 cm of bolus: SSD = 100 - (1.5 - 0.5) = 99; calcDepth 1.
        RuleCase{"isocentric SSD at Dmax under bolus", false, kNoBeamChange,
                 [](FieldClass &f) {
                     f.setupMode = FieldClass::kSetupSAD;
                     f.RxMode = FieldClass::kRxAtDmax;
                     f.bolus = 0.5;
                 },
                 [](const FieldClass &f) {
                     EXPECT_DOUBLE_EQ(f.SSD, 99.0);
                     EXPECT_DOUBLE_EQ(f.calcDepth, 1.0);
                 }},
        // Without the planning system's MU the calculation depth is the physical depth.
        RuleCase{"no TPS comparison: C=P", false, kNoBeamChange,
                 [](FieldClass &f) {
                     f.RxDepthSync = false;
                     f.calcDepth = 12.0;
                 },
                 [](const FieldClass &f) {
                     EXPECT_TRUE(f.RxDepthSync);
                     EXPECT_DOUBLE_EQ(f.calcDepth, 10.0);
                 }}),
    [](const ::testing::TestParamInfo<RuleCase> &info) {
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// What the user decides is kept: a calculation depth typed for the planning system's match
// while "C=P" is off, and the SSD of a fixed-SSD set-up.
TEST(FieldRules, KeepTheUsersOwnValues)
{
    auto beam = PhotonBeam();
    auto field = ConsistentField();
    field->TPSEnable = true;
    field->RxDepthSync = false;
    field->calcDepth = 11.3;
    field->SSD = 87.0;
    EXPECT_FALSE(ApplyFieldRules(field, beam));
    EXPECT_DOUBLE_EQ(field->calcDepth, 11.3);
    EXPECT_DOUBLE_EQ(field->SSD, 87.0);
    // In an SAD set-up the SSD follows the depth, but the typed calculation depth stays.
    field->setupMode = FieldClass::kSetupSAD;
    EXPECT_TRUE(ApplyFieldRules(field, beam));
    EXPECT_DOUBLE_EQ(field->SSD, 90.0);
    EXPECT_DOUBLE_EQ(field->calcDepth, 11.3);
}

// A field whose unit or beam the beam data lack is left as stored; the edit door still marks
// the patient unsaved and the raster out of date.
// On a unit without independent jaws only asymmetric jaws are made symmetric. Jaws whose mode a
// patient file gave as no choice (jawsMode 2), or as symmetric with a pair that differs, are left
// as read for the user to choose: before, jawsMode 2 with X 2 / 6 became symmetric 4 / 4 unseen.
// Area 8 x 10 = 80 cm².
TEST(FieldRules, JawsWhoseModeTheUserMustChooseAreLeftAsRead)
{
    auto beam = PhotonBeam();
    beam->hasAsymJaws = false;
    for (const int32_t mode : {2, int32_t(FieldClass::kJawsSymmetric)}) {
        SCOPED_TRACE(mode);
        auto field = ConsistentField();
        field->jawsMode = mode;
        field->X1 = 2.0;
        field->X2 = 6.0;
        ApplyFieldRules(field, beam);
        EXPECT_EQ(field->jawsMode, mode);
        EXPECT_EQ(field->X1, 2.0);
        EXPECT_EQ(field->X2, 6.0);
        EXPECT_DOUBLE_EQ(field->area, 80.0);
    }
}

TEST(FieldRules, AFieldWithoutItsBeamIsLeftAsStored)
{
    auto field = ConsistentField();
    field->setupMode = FieldClass::kSetupSAD;
    field->machineName = QStringLiteral("No Such Unit");
    field->beamName = {QStringLiteral("6X"), QString()};
    EXPECT_FALSE(ApplyFieldRules(field, nullptr));
    EXPECT_FALSE(ApplyFieldRules(field, std::vector<std::shared_ptr<MachineClass>>{}));
    EXPECT_DOUBLE_EQ(field->SSD, 100.0);
    const bool saved = gPatientFileDirty;
    gPatientFileDirty = false;
    MarkFieldEdited(field);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_TRUE(field->bufferDirty);
    EXPECT_FALSE(field->radiiValid);
    EXPECT_DOUBLE_EQ(field->SSD, 100.0);
    gPatientFileDirty = saved;
}

// The rules find the field's beam by its unit's and beam's names, as the screen binds it.
TEST(FieldRules, FindTheBeamTheFieldNames)
{
    auto unit = std::make_shared<MachineClass>();
    unit->name = QStringLiteral("Linac A");
    unit->index = 0;
    auto beam = PhotonBeam();
    beam->name = QStringLiteral("6X");
    beam->index = 0;
    unit->beam.push_back(beam);
    auto field = ConsistentField();
    field->machineName = QStringLiteral("Linac A");
    field->beamName = {QStringLiteral("6X"), QString()};
    field->setupMode = FieldClass::kSetupSAD;
    EXPECT_TRUE(ApplyFieldRules(field, std::vector<std::shared_ptr<MachineClass>>{unit}));
    EXPECT_DOUBLE_EQ(field->SSD, 90.0);
}

// The sample units the doors find a field's beam among: "Linac A" with the photon beam "6X"
// and the electron beam "9E" (its 10 x 6 cone), in place of the loaded units for one test.
class FieldDoors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedUnits = gMachines;
        savedDirty = gPatientFileDirty;
        auto unit = std::make_shared<MachineClass>();
        unit->name = QStringLiteral("Linac A");
        unit->index = 0;
        auto photon = PhotonBeam();
        photon->name = QStringLiteral("6X");
        photon->index = 0;
        auto electron = ElectronBeam();
        electron->name = QStringLiteral("9E");
        electron->index = 1;
        unit->beam = {photon, electron};
        gMachines = {unit};
    }
    void TearDown() override
    {
        gMachines = savedUnits;
        gPatientFileDirty = savedDirty;
    }
    // The consistent photon field on "Linac A", new (virgin), its raster, rays and dose matrix
    // current, the patient saved.
    static std::shared_ptr<FieldClass> NewField()
    {
        auto field = ConsistentField();
        field->machineName = QStringLiteral("Linac A");
        field->beamName = {QStringLiteral("6X"), QStringLiteral("9E"), QStringLiteral("none")};
        field->virgin = true;
        field->DoseMatrixValid = true;
        gPatientFileDirty = false;
        return field;
    }
    std::vector<std::shared_ptr<MachineClass>> savedUnits;
    bool savedDirty = false;
};

// Both doors: the patient unsaved, the raster, rays and dose matrix out of date, the field's
// rules applied, the field list's row due again. The edit door ends the field's new state; the
// whole-field replace keeps the flag its replacement gave (a pasted field's, a cleared one's).
TEST_F(FieldDoors, BothDoorsMarkEverythingAndOnlyTheEditEndsANewField)
{
    struct Case
    {
        const char *what;
        void (*door)(const std::shared_ptr<FieldClass> &);
        bool virginBefore;
        bool virginAfter;
    } const cases[] = {
        {"edit of a new field", MarkFieldEdited, true, false},
        {"edit of an edited field", MarkFieldEdited, false, false},
        {"replace by a new field", MarkFieldReplaced, true, true},
        {"replace by an edited field", MarkFieldReplaced, false, false},
    };
    for (const Case &c : cases) {
        auto field = NewField();
        field->virgin = c.virginBefore;
        // An isocentric set-up whose SSD the rules derive: 100 - 10 = 90 cm.
        field->setupMode = FieldClass::kSetupSAD;
        const uint64_t stamp = FieldChangeStamp(*field);
        c.door(field);
        EXPECT_TRUE(gPatientFileDirty) << c.what;
        EXPECT_TRUE(field->bufferDirty) << c.what;
        EXPECT_FALSE(field->radiiValid) << c.what;
        EXPECT_FALSE(field->DoseMatrixValid) << c.what;
        EXPECT_DOUBLE_EQ(field->SSD, 90.0) << c.what;
        EXPECT_NE(FieldChangeStamp(*field), stamp) << c.what;
        EXPECT_EQ(field->virgin, c.virginAfter) << c.what;
    }
    // Without a field the patient is still marked changed.
    gPatientFileDirty = false;
    MarkFieldReplaced(nullptr);
    EXPECT_TRUE(gPatientFileDirty);
}

// The lock an electron cone sets is the electron field's own: the Lock box cannot take it off
// while the cone is there, and the field gives it up when it becomes a photon field, its jaws
// staying at the cone's 10 x 6 cm until the user moves them. A photon field's own lock is the
// user's and stays.
TEST_F(FieldDoors, TheConesLockStaysWithTheElectronField)
{
    auto field = NewField();
    SetFieldModality(*field, FieldClass::kModalityElectron);
    field->coneName = QStringLiteral("10x6");
    MarkFieldEdited(field);
    ASSERT_TRUE(field->lockFieldSize);
    ASSERT_DOUBLE_EQ(field->X1 + field->X2, 10.0);

    // Unticking "Lock" on the electron field: the cone holds the jaws again.
    field->lockFieldSize = false;
    MarkFieldEdited(field);
    EXPECT_TRUE(field->lockFieldSize);

    // A photon field now: unlocked, the jaws where the cone left them, and the rules agree.
    SetFieldModality(*field, FieldClass::kModalityPhoton);
    EXPECT_EQ(field->modality, FieldClass::kModalityPhoton);
    EXPECT_FALSE(field->lockFieldSize);
    MarkFieldEdited(field);
    EXPECT_FALSE(field->lockFieldSize);
    EXPECT_DOUBLE_EQ(field->X1 + field->X2, 10.0);
    EXPECT_DOUBLE_EQ(field->Y1 + field->Y2, 6.0);

    // The user's lock of a photon field survives another edit and a photon choice.
    field->lockFieldSize = true;
    MarkFieldEdited(field);
    SetFieldModality(*field, FieldClass::kModalityPhoton);
    MarkFieldEdited(field);
    EXPECT_TRUE(field->lockFieldSize);
}

} // namespace
