// The field clipboard: Copy, Paste and Oppose between fields, and the mirrored geometry of the
// parallel-opposed field.

#include "document/FieldClipboard.h"
#include "core/BeamClass.h"
#include "core/ConstantTables.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/FieldChangeStamps.h"
#include "dosimetry/FieldEditCommands.h"
#include "dosimetry/FieldRules.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class FieldClipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartWithoutBeamData();
        // Unit "Linac A" with photon beam "6X"; gantry convention 0 (0 = "PA", 180 = "AP").
        auto unit = std::make_shared<MachineClass>();
        unit->name = QStringLiteral("Linac A");
        auto beam = std::make_shared<BeamClass>();
        beam->name = QStringLiteral("6X");
        beam->modality = 0;
        beam->isocenter = 100.0;
        // Independent jaws: the commands apply the field's rules, and the asymmetric jaws of
        // these fields are theirs to keep.
        beam->hasAsymJaws = true;
        unit->beam.push_back(beam);
        gMachines.push_back(unit);
    }
    void TearDown() override { ClearWorld(); }

    // A field of unit "Linac A", beam "6X", with a three-vertex block and `points` dose points.
    static std::shared_ptr<FieldClass> MakeField(int32_t index, int points)
    {
        auto f = std::make_shared<FieldClass>();
        f->Init(index);
        f->machineName = QStringLiteral("Linac A");
        f->beamName[0] = QStringLiteral("6X");
        f->modality = 0;
        f->block->numPoints = 3;
        f->block->x = {-2.0, 3.0, 1.5};
        f->block->y = {1.0, 2.0, -4.0};
        for (int i = 0; i < points; ++i) {
            auto p = std::make_shared<DosePointClass>();
            p->Init(i);
            p->x = 1.0 + i;
            p->y = -0.5 * i;
            p->name = QStringLiteral("P%1").arg(i);
            f->dosePoint.push_back(p);
        }
        f->numDosePoints = points;
        return f;
    }
};

TEST(FieldClipboardAngles, LimitAngleAndOpposeWedge)
{
    const std::pair<int64_t, int32_t> angles[] = {{0, 0},    {359, 359}, {360, 0},   {-1, 359},
                                                  {-360, 0}, {540, 180}, {-725, 355}};
    for (const auto &[in, out] : angles)
        EXPECT_EQ(LimitAngle(in), out) << in;
    // Heel X1 <-> X2; Y1, Y2 and an unknown code stay.
    EXPECT_EQ(OpposeWedge(0), 1);
    EXPECT_EQ(OpposeWedge(1), 0);
    EXPECT_EQ(OpposeWedge(2), 2);
    EXPECT_EQ(OpposeWedge(3), 3);
    EXPECT_EQ(OpposeWedge(7), 7);
}

// The opposing field of a table of sources, with the preference angles in force.
TEST_F(FieldClipboard, OpposeMirrorsTheGeometry)
{
    struct Case
    {
        int gantry, collimator, table;
        int prefCollimator, prefTable;
        double x1, x2;
        int wedge;
        // Expected: gantry + 180; 2 pref - collimator; 2 pref - table; all mod 360.
        int gantryOut, collimatorOut, tableOut;
        int wedgeOut;
    } cases[] = {
        // 0+180 = 180; 2*180-180 = 180; 2*0-0 = 0.
        {0, 180, 0, 180, 0, 5.0, 7.0, 0, 180, 180, 0, 1},
        // 359+180 = 539 -> 179; 360-90 = 270; -10 -> 350.
        {359, 90, 10, 180, 0, 2.5, 8.0, 1, 179, 270, 350, 0},
        // 180+180 = 360 -> 0; 360-0 = 360 -> 0; pref table 90: 180-270 = -90 -> 270.
        {180, 0, 270, 180, 90, -1.0, 4.0, 2, 0, 0, 270, 2},
        // pref collimator 0: 0-30 = -30 -> 330; Y2 heel stays.
        {200, 30, 0, 0, 0, 10.0, 0.0, 3, 20, 330, 0, 3},
    };
    for (const Case &c : cases) {
        gPrefs->collimatorAngle = c.prefCollimator;
        gPrefs->tableAngle = c.prefTable;
        auto source = MakeField(1, 2);
        source->gantryAngle = c.gantry;
        source->collimatorAngle = c.collimator;
        source->tableAngle = c.table;
        source->X1 = c.x1;
        source->X2 = c.x2;
        source->Y1 = 3.0;
        source->Y2 = 6.0;
        source->wedgeOrientation = c.wedge;
        source->RxOffAxisX = 1.5;
        auto target = MakeField(2, 5);
        OpposeField(*source, *target);
        EXPECT_EQ(target->gantryAngle, c.gantryOut) << c.gantry;
        EXPECT_EQ(target->collimatorAngle, c.collimatorOut) << c.collimator;
        EXPECT_EQ(target->tableAngle, c.tableOut) << c.table;
        EXPECT_EQ(target->X1, c.x2);
        EXPECT_EQ(target->X2, c.x1);
        EXPECT_EQ(target->Y1, 3.0); // Y jaws are not swapped
        EXPECT_EQ(target->Y2, 6.0);
        EXPECT_EQ(target->wedgeOrientation, c.wedgeOut);
        EXPECT_EQ(target->RxOffAxisX, 1.5); // the prescription point keeps its sign
        // Block polygon: x negated, y kept.
        ASSERT_EQ(target->block->numPoints, 3);
        EXPECT_EQ(target->block->x, (std::vector<double>{2.0, -3.0, -1.5}));
        EXPECT_EQ(target->block->y, (std::vector<double>{1.0, 2.0, -4.0}));
        // Dose points: exactly the source's two, x negated.
        ASSERT_EQ(target->numDosePoints, 2);
        ASSERT_EQ(target->dosePoint.size(), 2u);
        EXPECT_EQ(target->dosePoint[0]->x, -1.0);
        EXPECT_EQ(target->dosePoint[1]->x, -2.0);
        EXPECT_EQ(target->dosePoint[1]->y, -0.5);
        EXPECT_EQ(target->dosePoint[1]->name, QStringLiteral("P1"));
        // The index stays, Mix goes, the label is the direction of the new gantry angle.
        EXPECT_EQ(target->index, 2);
        EXPECT_FALSE(target->mix);
        EXPECT_EQ(target->fieldLabel, gVarianHFAngles[size_t(c.gantryOut)]);
        // What was derived from the target's old shape is out of date.
        EXPECT_TRUE(target->bufferDirty);
        EXPECT_FALSE(target->radiiValid);
        EXPECT_FALSE(target->DoseMatrixValid);
    }
}

// Opposing the opposing field gives back the first field's angles, jaws and wedge heel.
TEST_F(FieldClipboard, OpposingTwiceGivesBackTheFirstField)
{
    gPrefs->collimatorAngle = 180;
    gPrefs->tableAngle = 0;
    auto first = MakeField(0, 1);
    first->gantryAngle = 35;
    first->collimatorAngle = 170;
    first->tableAngle = 12;
    first->X1 = 4.0;
    first->X2 = 6.5;
    first->wedgeOrientation = 1;
    auto second = MakeField(1, 0);
    auto third = MakeField(2, 0);
    DoCopy(first);
    DoOppose(second);
    DoOppose(second); // twice: the source is the clipboard, not the target
    EXPECT_EQ(second->gantryAngle, 215);
    DoCopy(second);
    DoOppose(third);
    EXPECT_EQ(third->gantryAngle, 35);
    EXPECT_EQ(third->collimatorAngle, 170);
    EXPECT_EQ(third->tableAngle, 12);
    EXPECT_EQ(third->X1, 4.0);
    EXPECT_EQ(third->X2, 6.5);
    EXPECT_EQ(third->wedgeOrientation, 1);
    EXPECT_EQ(third->dosePoint[0]->x, 1.0);
}

// The label an opposed field derives names the side its beam enters the patient as the patient
// lies: gantry 270 opposed is 90, the patient's left head first supine (this unit's table),
// the right when the patient lies feet first or prone, the left again feet first prone.
TEST_F(FieldClipboard, AnOpposedFieldsLabelNamesTheSideItEntersForThePatientsOrientation)
{
    const std::pair<int32_t, const char *> cases[] = {{FieldClass::kPatientHFS, "L"},
                                                      {FieldClass::kPatientHFP, "R"},
                                                      {FieldClass::kPatientFFS, "R"},
                                                      {FieldClass::kPatientFFP, "L"}};
    for (const auto &[orientation, label] : cases) {
        auto source = MakeField(1, 2);
        source->gantryAngle = 270;
        source->patientOrientation = orientation;
        auto target = MakeField(2, 5);
        OpposeField(*source, *target);
        ASSERT_EQ(target->gantryAngle, 90);
        EXPECT_EQ(target->fieldLabel, QLatin1String(label)) << orientation;
    }
}

TEST_F(FieldClipboard, PasteTransfersEverythingButIndexMixAndLabel)
{
    auto source = MakeField(3, 2);
    source->gantryAngle = 90;                  // "L" in either convention
    source->setupMode = FieldClass::kSetupSSD; // so the SSD is the user's, not the set-up's
    source->SSD = 93.5;
    source->X1 = 2.0;
    source->X2 = 8.0;
    source->wedgeName = QStringLiteral("W30");
    source->wedgeOrientation = 2;
    source->RxDose = 250.0;
    source->TPSMU = 123.0;
    source->TPSEnable = true;
    source->enable = true;
    source->mix = true;
    source->fieldLabel = QStringLiteral("typed by hand");
    source->printZoom = 2.0;

    DoCopy(source);
    EXPECT_TRUE(gCopyValid);
    const auto clip = ClipboardField();
    EXPECT_EQ(clip->index, -1);
    EXPECT_EQ(clip->fieldLabel, QStringLiteral("typed by hand")); // Copy keeps the label
    EXPECT_TRUE(clip->mix);
    EXPECT_NE(clip->block, source->block);
    EXPECT_NE(clip->dosePoint[0], source->dosePoint[0]);

    auto target = MakeField(7, 5);
    const auto ownBlock = target->block;
    gPatientFileDirty = false;
    DoPaste(target);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(target->index, 7);
    EXPECT_EQ(target->block, ownBlock); // its own block object, with the source's shape
    EXPECT_EQ(target->block->x, source->block->x);
    EXPECT_EQ(target->SSD, 93.5);
    EXPECT_EQ(target->X1, 2.0);
    EXPECT_EQ(target->X2, 8.0);
    EXPECT_EQ(target->wedgeName, QStringLiteral("W30"));
    EXPECT_EQ(target->wedgeOrientation, 2);
    EXPECT_EQ(target->RxDose, 250.0);
    EXPECT_EQ(target->TPSMU, 123.0);
    EXPECT_TRUE(target->TPSEnable);
    EXPECT_TRUE(target->enable);
    EXPECT_EQ(target->printZoom, 2.0);
    EXPECT_FALSE(target->mix);
    EXPECT_EQ(target->fieldLabel, QStringLiteral("L"));
    // Two new points, shared with neither the clipboard nor the source.
    ASSERT_EQ(target->numDosePoints, 2);
    ASSERT_EQ(target->dosePoint.size(), 2u);
    EXPECT_NE(target->dosePoint[0], clip->dosePoint[0]);
    target->dosePoint[0]->x = 9.0;
    EXPECT_EQ(clip->dosePoint[0]->x, 1.0);

    // A unit the beam data lack: the label is the source's.
    source->machineName = QStringLiteral("Gone");
    DoCopy(source);
    DoPaste(target);
    EXPECT_EQ(target->fieldLabel, QStringLiteral("typed by hand"));
    EXPECT_EQ(target->machineName, QStringLiteral("Gone"));
}

// A field never holds more dose points than a patient file takes, nor more than the source
// really has, so a pasted field always saves and reopens.
TEST_F(FieldClipboard, DosePointCountStaysWithinTheFileLimits)
{
    auto source = MakeField(0, 3);
    source->numDosePoints = 7; // more than the list holds
    auto target = MakeField(1, 0);
    PasteField(*source, *target);
    EXPECT_EQ(target->numDosePoints, 3);
    EXPECT_EQ(target->dosePoint.size(), 3u);

    auto big = MakeField(2, FieldClass::kMaxDosePoints + 4);
    OpposeField(*big, *target);
    EXPECT_EQ(target->numDosePoints, FieldClass::kMaxDosePoints);
    EXPECT_LT(target->dosePointIndex, target->numDosePoints);
}

TEST_F(FieldClipboard, ClearResetsTheFieldAndLeavesTheClipboard)
{
    auto field = MakeField(4, 2);
    field->X1 = 12.0;
    DoCopy(field);
    gPatientFileDirty = false;
    DoClear(field);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(field->index, 4);
    EXPECT_EQ(field->X1, 5.0);
    EXPECT_EQ(field->numDosePoints, 0);
    EXPECT_EQ(ClipboardField()->X1, 12.0);
    // No field: nothing changes but the patient is marked changed, as the commands always do.
    gPatientFileDirty = false;
    DoPaste(nullptr);
    EXPECT_TRUE(gPatientFileDirty);
}

// The values a file did not give follow the values: what a transfer takes from the source is
// lost in the target exactly when it was in the source (the X jaws swapped by Oppose); what the
// target keeps of its own keeps its marks; a label Paste derives afresh and a whole section lost
// are the slot's; a cleared field holds none.
TEST_F(FieldClipboard, LostValuesFollowTheValues)
{
    const QStringList sourceLost{"X1", "RxDose", "fieldName", "index", "block.fileRev"};
    const QStringList targetLost{"userFactor", "block.numLeaves"};
    struct Case
    {
        const char *what;
        void (*transfer)(const FieldClass &, FieldClass &);
        bool sourceHoldsLostValues;
        QStringList lost; // the target's afterwards
    };
    const Case cases[] = {
        {"copy", CopyField, true, {"X1", "RxDose", "fieldName", "block.numLeaves"}},
        {"paste", PasteField, true, {"X1", "RxDose", "block.numLeaves"}},
        {"oppose", OpposeField, true, {"X2", "RxDose", "block.numLeaves"}},
        {"paste of a whole field", PasteField, false, {"block.numLeaves"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto source = MakeField(0, 1);
        auto target = MakeField(5, 0);
        if (c.sourceHoldsLostValues)
            for (const QString &key : sourceLost)
                source->lostKeys.Add(key);
        for (const QString &key : targetLost)
            target->lostKeys.Add(key);
        c.transfer(*source, *target);
        EXPECT_EQ(target->lostKeys.Keys(), c.lost);
        EXPECT_EQ(source->lostKeys.Keys(), c.sourceHoldsLostValues ? sourceLost : QStringList());
    }
    auto field = MakeField(4, 0);
    field->lostKeys.Add(QStringLiteral("calcDepth"));
    field->lostKeys.Add(QStringLiteral("index"));
    DoClear(field);
    EXPECT_TRUE(field->lostKeys.IsEmpty());
}

// Paste, Oppose and Clear pass the field through the door for a whole-field replace: the field's
// rules hold afterwards (here an isocentric set-up's SSD, 100 - 7 = 93 cm, and the area of the
// 4 + 6 by 5 + 5 cm jaws, 100 cm²), the field list's row is due again, the raster, rays and
// dose matrix are out of date, and the field is as new as what replaced it.
TEST_F(FieldClipboard, PasteOpposeAndClearGoThroughTheDoor)
{
    auto source = MakeField(0, 0);
    source->setupMode = FieldClass::kSetupSAD;
    source->RxMode = FieldClass::kRxAtDepth;
    source->physDepth = 7.0;
    source->SSD = 50.0; // not yet what the set-up gives
    source->X1 = 4.0;
    source->X2 = 6.0;
    source->Y1 = source->Y2 = 5.0;
    source->virgin = false;
    DoCopy(source);
    struct Case
    {
        const char *what;
        void (*command)(const std::shared_ptr<FieldClass> &);
        bool virgin;
    } const cases[] = {
        {"paste", DoPaste, false},
        {"oppose", DoOppose, false},
        {"clear", DoClear, true},
    };
    for (const Case &c : cases) {
        auto target = MakeField(5, 0);
        target->virgin = !c.virgin;
        target->bufferDirty = false;
        target->radiiValid = true;
        target->DoseMatrixValid = true;
        const uint64_t stamp = FieldChangeStamp(*target);
        gPatientFileDirty = false;
        c.command(target);
        EXPECT_TRUE(gPatientFileDirty) << c.what;
        EXPECT_TRUE(target->bufferDirty) << c.what;
        EXPECT_FALSE(target->radiiValid) << c.what;
        EXPECT_FALSE(target->DoseMatrixValid) << c.what;
        EXPECT_NE(FieldChangeStamp(*target), stamp) << c.what;
        EXPECT_EQ(target->virgin, c.virgin) << c.what;
        EXPECT_FALSE(ApplyFieldRules(target, gMachines)) << c.what; // the rules hold
        if (c.command != DoClear) {
            EXPECT_DOUBLE_EQ(target->SSD, 93.0) << c.what;
            EXPECT_DOUBLE_EQ(target->area, 100.0) << c.what;
        }
    }
}

} // namespace
