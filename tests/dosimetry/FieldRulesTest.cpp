#include "dosimetry/FieldRules.h"

#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "document/FieldClass.h"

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

} // namespace
