/*
 * Checks the warning sheet that ValidateEverything builds for one field of a set-up. The sheet is
 * a heading that names the field by its index plus one, followed by lines in a fixed order: the
 * calculation's causes, then its notes, then the sheet's own findings, each ended by
 * kWarningLineEnd. A fixture builds a set-up with nothing to report and swaps in its own global
 * preferences and dynamic-wedge data, putting the old ones back after each test. A table of cases
 * changes one thing and lists the exact lines expected. Further tests check that
 * ValidateEverything writes the prescription point's distance to the jaws or block back onto the
 * field, redraws stale block geometry before reading it, and returns empty text when the set-up,
 * patient or field is absent.
 */
#include "dosimetry/FieldWarnings.h"

#include "PointDoseTestSupport.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/ModifierClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Every expected line, the heading included, ends with this marker, so expected texts are built by
// appending it after each piece.
const QString L = kWarningLineEnd;

// A set-up with nothing to report: all staff names and the label present; a photon field
// (index 2, "field 3") of 10 x 6 cm at the isocentre (X1 = X2 = 5, Y1 = Y2 = 3), central-ray
// prescription, no block, no wedge; proximity 1.5 cm. The electron variant has a 10 x 6 cone.
class WarningsTest : public ::testing::Test
{
protected:
    // Runs before each test: globals are initialised first, then the current preferences and wedge
    // data are saved so TearDown can restore them, since the fixture replaces both objects and
    // cases change the proximity.
    void SetUp() override
    {
        InitGlobals();
        savedPrefs = gPrefs;
        savedEDW = gVarianEDW;
        gPrefs = std::make_shared<PrefsClass>();
        // The sheet measures the prescription point against this distance; 1.5 is printed as "1.50
        // cm" in its messages.
        gPrefs->proximity = 1.5;
        gVarianEDW = std::make_shared<VarianEDWClass>();
        gVarianEDW->Init();
        gVarianEDW->name = QStringLiteral("EDW");
        // Only X1 is limited to 4 cm, so the field's X1 of 5 cm is too large for this dynamic
        // wedge, which the "dynamic wedge too large" case relies on; the other jaws fit within 10
        // cm.
        gVarianEDW->maxX1 = 4.0;
        gVarianEDW->maxX2 = gVarianEDW->maxY1 = gVarianEDW->maxY2 = 10.0;

        setup = std::make_shared<SetupClass>();
        setup->pMachine = std::make_shared<MachineClass>();
        auto patient = std::make_shared<PatientClass>();
        patient->name = QStringLiteral("Doe, Jane");
        patient->id = QStringLiteral("12345");
        patient->doctor = QStringLiteral("Dr A");
        patient->physicist = QStringLiteral("Ph B");
        patient->planner = QStringLiteral("Pl C");
        setup->pPatient = patient;
        auto beam = std::make_shared<BeamClass>();
        beam->isocenter = 100.0;
        beam->EReq = 2.0;
        // The wedge name "EDW" is the same as the global dynamic wedge's name set above, which is
        // the name the dynamic-wedge case chooses.
        beam->EDWName = QStringLiteral("EDW");
        auto wedge = std::make_shared<ModifierClass>();
        wedge->name = QStringLiteral("W45");
        wedge->type = ModifierClass::kWedge;
        wedge->maxFieldWidth = 8.0;   // half 4
        wedge->maxFieldLength = 12.0; // half 6
        beam->modifiers.push_back(wedge);
        auto cone = std::make_shared<ConeClass>();
        // Same name as the cone Electron selects, and its 10 x 6 cm equals the jaws (X1 + X2 = 10,
        // Y1 + Y2 = 6), so the electron baseline reports no jaw mismatch.
        cone->name = QStringLiteral("10x6");
        cone->xField = 10.0;
        cone->yField = 6.0;
        beam->cone.push_back(cone);
        setup->pBeam = beam;
        auto field = std::make_shared<FieldClass>();
        field->block = std::make_shared<BlockClass>();
        // Index 2 appears as "field 3" in the heading.
        field->index = 2;
        field->fieldLabel = QStringLiteral("AP");
        field->modality = 0;
        field->fsMode = 0;
        field->SSD = 100.0;
        field->X1 = field->X2 = 5.0;
        field->Y1 = field->Y2 = 3.0;
        field->axisMode = 0;
        // The text "none" stands for no choice; cases name a wedge, tray or cone to bring it into
        // play.
        field->wedgeName = field->trayName = field->coneName = field->cutoutName =
            QStringLiteral("none");
        field->block->name = QStringLiteral("Cerrobend");
        field->block->thickness = 7.5;
        // An enabled Cerrobend block of 7.5 cm, but with no points set the baseline has no block
        // findings; Block gives it four points.
        field->block->enable = true;
        setup->pField = field;
    }
    void TearDown() override
    {
        // Restoring the saved pointers drops the replaced objects together with any change a case
        // made to them, such as a lowered proximity.
        gPrefs = savedPrefs;
        gVarianEDW = savedEDW;
    }

    std::shared_ptr<SetupClass> setup;
    // The calculation the sheet's lines start from: no cause of an invalid MU, so the lines
    // under test are the sheet's own findings; a test adds a calculation's causes itself.
    FieldResult result;
    // The globals as they were before SetUp, kept only for TearDown.
    std::shared_ptr<PrefsClass> savedPrefs;
    std::shared_ptr<VarianEDWClass> savedEDW;
};

// Writes onto the field what the sheet reads about the point and the block: xStart false with
// minxIndex -1 gives "under a block or jaw", while true with a nearest edge and its radius gives a
// distance. Four points make the block count, and a tray is named so that no tray line appears
// unless a case removes it.
void Block(FieldClass &f, bool xStart, int32_t minxIndex, double minxRadius)
{
    f.block->numPoints = 4;
    f.xStart = xStart;
    f.minxIndex = minxIndex;
    f.minxRadius = minxRadius;
    f.trayName = QStringLiteral("Tray A");
}

// Makes the baseline an electron field on the 10x6 cone, which matches the jaws, so only what a
// case adds gets reported.
void Electron(FieldClass &f)
{
    f.modality = 1;
    f.setupMode = FieldClass::kSetupSSD; // as the Electron page sets it
    f.coneName = QStringLiteral("10x6");
}

// Cases that leave out causes get an empty list, so the calculation adds no lines before the
// sheet's own.
struct WarningCase
{
    const char *label;
    std::function<void(SetupClass &)> change;
    QStringList messages; // in order; empty for the empty text
    QStringList causes;   // of the field's calculation
};

class WarningTable : public WarningsTest, public ::testing::WithParamInterface<WarningCase>
{
};

// Builds the whole expected text: the heading and each message in order, or nothing at all when no
// message is expected. It then compares exactly, so an extra, missing or reordered line fails.
TEST_P(WarningTable, ListsTheMessagesOfTheField)
{
    const WarningCase &c = GetParam();
    c.change(*setup);
    // The causes are written straight into the result instead of running CalcMU, so each case
    // decides which calculation lines come before the sheet's own.
    result.warnings = c.causes;
    QString expected;
    if (!c.messages.isEmpty()) {
        expected = QStringLiteral("WARNINGS for field 3: ") + L;
        for (const QString &m : c.messages)
            expected += m + L;
    }
    // Compared as std::string so that a failure prints both texts readably.
    EXPECT_EQ(ValidateEverything(setup, result).toStdString(), expected.toStdString()) << c.label;
}

// Used by two cases: once alone and once among the other electron findings.
const QString kOffAxis = QStringLiteral(
    "off-axis calculations are not supported for electron beams in this version, please set "
    "the Rx to central ray");

INSTANTIATE_TEST_SUITE_P(
    Fields, WarningTable,
    ::testing::Values(
        WarningCase{"nothing to say", [](SetupClass &) {}, {}},
        WarningCase{"patient name", [](SetupClass &s) { s.pPatient->name.clear(); },
                    {QStringLiteral("no patient name")}},
        WarningCase{"MR#", [](SetupClass &s) { s.pPatient->id.clear(); },
                    {QStringLiteral("no patient MR#")}},
        WarningCase{"doctor", [](SetupClass &s) { s.pPatient->doctor.clear(); },
                    {QStringLiteral("no doctor name")}},
        WarningCase{"physicist", [](SetupClass &s) { s.pPatient->physicist.clear(); },
                    {QStringLiteral("no physicist name")}},
        WarningCase{"dosimetrist", [](SetupClass &s) { s.pPatient->planner.clear(); },
                    {QStringLiteral("no dosimetrist name")}},
        WarningCase{"label", [](SetupClass &s) { s.pField->fieldLabel.clear(); },
                    {QStringLiteral("no field label")}},
        // Open field, point 1.5 cm from the X2 jaw (x = 3.5): within.
        WarningCase{"within a jaw",
                    [](SetupClass &s) {
                        // X2 is at 5 cm, so a point at 3.5 cm is 1.5 cm away. That equals the
                        // proximity and is still reported as within it.
                        s.pField->axisMode = 1;
                        s.pField->RxOffAxisX = 3.5;
                    },
                    {QStringLiteral("the prescription point is within 1.50 cm of a jaw")}},
        WarningCase{"on the jaw edge",
                    [](SetupClass &s) {
                        s.pField->axisMode = 1;
                        // A point exactly on the X2 edge counts as under the jaw, not as near it.
                        s.pField->RxOffAxisX = 5.0;
                    },
                    {QStringLiteral("the prescription point is under a jaw")}},
        // A central-ray prescription is on the axis, whatever off-axis values remain.
        WarningCase{"stale off-axis values",
                    [](SetupClass &s) { s.pField->RxOffAxisX = 7.0; }, {}},
        WarningCase{"proximity .5",
                    [](SetupClass &s) {
                        // With Y2 at 3 cm, a point at 2.6 cm is 0.4 cm away, inside the 0.5 cm
                        // proximity; the message prints ".50" with no leading zero.
                        gPrefs->proximity = 0.5;
                        s.pField->axisMode = 1;
                        s.pField->RxOffAxisY = 2.6;
                    },
                    {QStringLiteral("the prescription point is within .50 cm of a jaw")}},
        WarningCase{"under a block",
                    [](SetupClass &s) { Block(*s.pField, false, -1, 1000000.0); },
                    {QStringLiteral("the prescription point is under a block or jaw")}},
        WarningCase{"near a block",
                    [](SetupClass &s) { Block(*s.pField, true, 3, 1.49); },
                    {QStringLiteral("the prescription point is within 1.50 cm of a block or "
                                    "jaw")}},
        WarningCase{"block at proximity",
                    [](SetupClass &s) { Block(*s.pField, true, 3, 1.5); }, {}},
        WarningCase{"no tray, no label",
                    [](SetupClass &s) {
                        // The block is 4 cm away, leaving only the tray and the label to report. A
                        // block at 1.49 cm warns but one at exactly 1.5 cm does not, unlike the
                        // jaw case above where 1.5 cm warned.
                        Block(*s.pField, true, 3, 4.0);
                        s.pField->trayName = QStringLiteral("none");
                        s.pField->fieldLabel.clear();
                    },
                    {QStringLiteral("no tray has been selected for the block"),
                     QStringLiteral("no field label")}},
        WarningCase{"MLC block needs no tray",
                    [](SetupClass &s) {
                        Block(*s.pField, true, 3, 4.0);
                        s.pField->trayName = QStringLiteral("none");
                        // A block named MLC needs no tray, so clearing the tray adds no line.
                        s.pField->block->name = QStringLiteral("MLC");
                    },
                    {}},
        WarningCase{"equivalent field off",
                    [](SetupClass &s) {
                        Block(*s.pField, true, 3, 4.0);
                        // A block with points whose equivalent field is disabled gets a line of
                        // its own.
                        s.pField->block->enable = false;
                    },
                    {QStringLiteral("a block exists but its equivalent field is not enabled")}},
        // A block whose transmission cannot be worked out counts as letting nothing through:
        // named, for the doses under it.
        WarningCase{"Cerrobend of thickness 0",
                    [](SetupClass &s) {
                        Block(*s.pField, true, 3, 4.0);
                        // Zero thickness under the Cerrobend name triggers this line; Air and an
                        // MLC shape give nothing at the same thickness.
                        s.pField->block->thickness = 0.0;
                    },
                    {QStringLiteral("the Cerrobend block has a thickness of 0 cm: doses under it "
                                    "are calculated with no transmission through it")}},
        WarningCase{"unknown material",
                    [](SetupClass &s) {
                        Block(*s.pField, false, -1, 1000000.0);
                        // The point is under a block of unknown material: the position line comes
                        // before the material line.
                        s.pField->block->name = QStringLiteral("Tungsten");
                    },
                    {QStringLiteral("the prescription point is under a block or jaw"),
                     QStringLiteral("the block material \"Tungsten\" is unknown: doses under "
                                    "it are calculated with no transmission through it")}},
        // MLC and air transmit the same at any thickness, an MLC shape the beam's MLCTrans.
        WarningCase{"air of thickness 0",
                    [](SetupClass &s) {
                        Block(*s.pField, true, 3, 4.0);
                        s.pField->block->thickness = 0.0;
                        s.pField->block->name = QStringLiteral("Air");
                    },
                    {}},
        WarningCase{"MLC shape of thickness 0",
                    [](SetupClass &s) {
                        Block(*s.pField, true, 3, 4.0);
                        s.pField->block->thickness = 0.0;
                        // The MLC shape is chosen by the block's mode, not by its name.
                        s.pField->block->mode = BlockClass::kShapeMLC;
                    },
                    {}},
        // A block that is not enabled does not attenuate anything.
        WarningCase{"equivalent field off, thickness 0",
                    [](SetupClass &s) {
                        Block(*s.pField, true, 3, 4.0);
                        s.pField->block->enable = false;
                        // Only the enable line appears: the zero thickness of a disabled block is
                        // not reported.
                        s.pField->block->thickness = 0.0;
                    },
                    {QStringLiteral("a block exists but its equivalent field is not enabled")}},
        // Wedge 8 x 12: orientation 0 gives half sizes 4 (X) and 6 (Y): X1 = 5 > 4.
        WarningCase{"wedge too large",
                    [](SetupClass &s) { s.pField->wedgeName = QStringLiteral("W45"); },
                    {QStringLiteral("the field is too large for the W45 wedge")}},
        // Orientation 2 measures the X jaws with the length: half sizes 6 (X) and 4 (Y).
        WarningCase{"wedge along Y fits",
                    [](SetupClass &s) {
                        s.pField->wedgeName = QStringLiteral("W45");
                        // Orientation 2 measures X against half the length, 6 cm, and Y against 4
                        // cm, so jaws of 5 and 3 fit.
                        s.pField->wedgeOrientation = 2;
                    },
                    {}},
        WarningCase{"dynamic wedge too large",
                    [](SetupClass &s) { s.pField->wedgeName = QStringLiteral("EDW"); },
                    {QStringLiteral("the field is too large for the EDW wedge")}},
        WarningCase{"calculation causes first",
                    [](SetupClass &s) { s.pField->fieldLabel.clear(); },
                    {QStringLiteral("Tray X is not in the beam data."),
                     QStringLiteral("no field label")},
                    {QStringLiteral("Tray X is not in the beam data.")}},
        WarningCase{"example: open field under a jaw without label",
                    [](SetupClass &s) {
                        // Y1 is 3 cm, so a point at -4 cm lies past it under the jaw; the jaw line
                        // comes before the label line.
                        s.pField->axisMode = 1;
                        s.pField->RxOffAxisY = -4.0;
                        s.pField->fieldLabel.clear();
                    },
                    {QStringLiteral("the prescription point is under a jaw"),
                     QStringLiteral("no field label")}},
        WarningCase{"electron, nothing", [](SetupClass &s) { Electron(*s.pField); }, {}},
        WarningCase{"electron, no cone",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        // The text "none" as the cone gives the sheet's own "no cone" line when no
                        // calculation cause is supplied.
                        s.pField->coneName = QStringLiteral("none");
                    },
                    {QStringLiteral("no cone has been selected")}},
        // A cone the beam lacks was chosen all the same: the calculation names it, and no line
        // says that none was selected.
        WarningCase{"electron, unknown cone named by the calculation",
                    [](SetupClass &s) {
                        // With the calculation's cone cause supplied, the sheet drops its own
                        // unknown-cone line. The next case, without that cause, shows the sheet's
                        // line instead.
                        Electron(*s.pField);
                        s.pField->coneName = QStringLiteral("99x99");
                    },
                    {QStringLiteral("Cone \"99x99\" is not in the beam data of \"9 MeV\"; it "
                                    "was counted as 1.")},
                    {QStringLiteral("Cone \"99x99\" is not in the beam data of \"9 MeV\"; it "
                                    "was counted as 1.")}},
        WarningCase{"electron, unknown cone",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        s.pField->coneName = QStringLiteral("99x99");
                    },
                    {QStringLiteral("the cone \"99x99\" is not in the beam data")}},
        WarningCase{"electron, jaws off",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        // X1 of 5.0001 makes the jaws 10.0001 cm wide against the 10 cm cone,
                        // which is already reported as a mismatch.
                        s.pField->X1 = 5.0001;
                    },
                    {QStringLiteral("the jaws are not set correctly for the 10x6 cone")}},
        WarningCase{"electron, off axis",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        // Only axisMode changes and the off-axis values stay 0, yet an off-axis
                        // prescription is reported for electrons.
                        s.pField->axisMode = 1;
                    },
                    {kOffAxis}},
        // Field size at the SSD of 100 cm: the same jaws at the isocentre.
        WarningCase{"electron, field size at SSD",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        // The jaws and distances are unchanged; the finding comes from the fsMode
                        // value alone.
                        s.pField->fsMode = 1;
                    },
                    {QStringLiteral("electron beam field size must be defined at isocenter in "
                                    "this version, please set the field size definition to "
                                    "isocenter")}},
        WarningCase{"electron, blocked",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        // Three points and no nearest edge (-1) report the blocked output factor
                        // but no distance line.
                        s.pField->block->numPoints = 3;
                        s.pField->minxIndex = -1;
                    },
                    {QStringLiteral("output factors for blocked electron beams are not "
                                    "calculated in this version")}},
        WarningCase{"electron, block near the point, off axis, dose points, no name",
                    [](SetupClass &s) {
                        // All the electron findings in one field fix their order: blocked output,
                        // nearest block (1.23 printed as 1.2), off-axis, extra dose points, then
                        // the missing patient name.
                        Electron(*s.pField);
                        s.pField->block->numPoints = 3;
                        s.pField->minxIndex = 5;
                        s.pField->minxRadius = 1.23;
                        s.pField->axisMode = 1;
                        s.pField->numDosePoints = 1;
                        s.pPatient->name.clear();
                    },
                    {QStringLiteral("output factors for blocked electron beams are not "
                                    "calculated in this version"),
                     QStringLiteral("the nearest block is 1.2 cm from the Rx point, a measured "
                                    "output factor may be required for this field"),
                     kOffAxis,
                     QStringLiteral("additional dose calculation points for electron beams are "
                                    "ignored in this version"),
                     QStringLiteral("no patient name")}},
        WarningCase{"electron, blocked with cutout",
                    [](SetupClass &s) {
                        Electron(*s.pField);
                        s.pField->block->numPoints = 3;
                        s.pField->minxIndex = 5;
                        s.pField->minxRadius = 1.0;
                        // A named cutout removes both block lines, even with the block only 1 cm
                        // from the point.
                        s.pField->cutoutName = QStringLiteral("C4");
                    },
                    {}},
        WarningCase{"modality 2",
                    [](SetupClass &s) {
                        // A modality other than 0 or 1 gives an empty sheet, even with the patient
                        // name, doctor and label cleared.
                        s.pField->modality = 2;
                        s.pPatient->name.clear();
                        s.pPatient->doctor.clear();
                        s.pField->fieldLabel.clear();
                    },
                    {}}));

// The calculation lists a missing cone as a cause of its MU; the sheet's own "no cone" line
// would say the same thing a second time.
TEST_F(WarningsTest, AnElectronFieldWithoutAConeIsReportedOnce)
{
    // The beam is made electron here so that CalcMU itself raises the missing-cone cause, rather
    // than a case supplying it by hand.
    setup->pBeam->modality = BeamClass::kModalityElectron;
    Electron(*setup->pField);
    setup->pField->coneName = QStringLiteral("none");
    result = CalcMU(setup->pField, setup->pMachine, setup->pBeam);
    // Asserted first, so the count below tests the sheet's suppression and not a calculation that
    // never named the cone.
    ASSERT_TRUE(result.warnings.contains(NoElectronConeWarning()));
    const QString text = ValidateEverything(setup, result);
    // The calculation's cause appears exactly once, and the sheet's own line never.
    EXPECT_EQ(text.count(NoElectronConeWarning()), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("no cone has been selected")));

    // A cone the calculation found leaves neither line.
    setup->pField->coneName = QStringLiteral("10x6");
    result = CalcMU(setup->pField, setup->pMachine, setup->pBeam);
    // Searched case-insensitively, so no line of either kind may mention a cone.
    EXPECT_FALSE(
        ValidateEverything(setup, result).contains(QStringLiteral("cone"), Qt::CaseInsensitive));
}

TEST_F(WarningsTest, OpenFieldRecordsThePointAgainstTheJaws)
{
    FieldClass &f = *setup->pField;
    // A 10 x 10 cm field with the point on the axis is 5 cm from every jaw.
    f.X1 = f.X2 = f.Y1 = f.Y2 = 5.0;
    EXPECT_TRUE(ValidateEverything(setup, result).isEmpty());
    // Even with empty text, the sheet records the geometry on the field: the point is inside the
    // opening, there is no block edge (-1), and the nearest jaw is 5 cm away.
    EXPECT_TRUE(f.xStart);
    EXPECT_EQ(f.minxIndex, -1);
    EXPECT_DOUBLE_EQ(f.minxRadius, 5.0); // to the nearest jaw edge, 10 x 10 cm on the axis

    f.axisMode = 1;
    f.RxOffAxisX = 3.5;
    ValidateEverything(setup, result);
    // At 3.5 cm toward X2 the point is 1.5 cm from that jaw, recorded with index 0.
    EXPECT_EQ(f.minxIndex, 0);
    EXPECT_DOUBLE_EQ(f.minxRadius, 1.5);

    f.RxOffAxisX = 5.0;
    // Set to a marker value: with the point under a jaw, only xStart changes and the radius is
    // left as it was.
    f.minxRadius = 42.0;
    ValidateEverything(setup, result);
    EXPECT_FALSE(f.xStart);
    EXPECT_DOUBLE_EQ(f.minxRadius, 42.0);
}

TEST_F(WarningsTest, ProximityZeroNeverWarnsForAnOpenField)
{
    // With proximity 0, a point 0.01 cm from the X2 jaw is not reported as within it.
    gPrefs->proximity = 0.0;
    setup->pField->axisMode = 1;
    setup->pField->RxOffAxisX = 4.99;
    EXPECT_TRUE(ValidateEverything(setup, result).isEmpty());
}

TEST_F(WarningsTest, StaleBlockedGeometryIsRedrawnBeforeItIsRead)
{
    // Uses a beam and an open field from the point-dose test support, which replace the fixture's
    // beam and field below.
    auto beam = pointdose::FlatScatterBeam();
    // Holds the unit with this beam for the whole test.
    pointdose::InstalledUnit unit({beam});
    auto field = pointdose::OpenField(beam, 0, 100.0);
    field->index = 2;
    field->fieldLabel = QStringLiteral("AP");
    field->trayName = QStringLiteral("Tray A");
    BlockClass &b = *field->block;
    b.numPoints = 4;
    // A 6 x 6 cm square block centred on the axis.
    b.x = {-3.0, 3.0, 3.0, -3.0};
    b.y = {-3.0, -3.0, 3.0, 3.0};
    b.name = QStringLiteral("Cerrobend");
    b.thickness = 7.5;
    setup->pField = field;
    setup->pBeam = beam;
    // As left by a raster pass before the block was drawn around the axis.
    field->xStart = false;
    // Marks the raster as out of date. ValidateEverything must redraw before reading xStart, or
    // the stale false would produce an under-a-block line.
    field->bufferDirty = true;
    // After the redraw the axis lies in the 6 x 6 cm aperture, 3 cm from its edges.
    EXPECT_EQ(ValidateEverything(setup, result).toStdString(), std::string());
    EXPECT_FALSE(field->bufferDirty);
    EXPECT_TRUE(field->xStart);
    // The radius comes from the redrawn raster, so it is checked to within 0.1 cm rather than
    // exactly.
    EXPECT_NEAR(field->minxRadius, 3.0, 0.1);
}

// A note of the calculation leaves its MU valid but is printed with its causes, after them and
// before the sheet's own findings.
TEST_F(WarningsTest, TheCalculationsNotesFollowItsCauses)
{
    const QString cause = QStringLiteral("The dose rate \"fast\" is not in the beam data.");
    const QString note = QStringLiteral("The prescription point lies under the block, not counted "
                                        "(\"Irreg.eq.field\" is off): the MU is the open "
                                        "field's.");
    setup->pField->fieldLabel.clear();
    // Notes alone: the note line, then the label line, with no cause.
    result.notes = {note};
    EXPECT_EQ(ValidateEverything(setup, result).toStdString(),
              (QStringLiteral("WARNINGS for field 3: ") + L + note + L +
               QStringLiteral("no field label") + L)
                  .toStdString());
    // Adding a cause puts it ahead of the note.
    result.warnings = {cause};
    EXPECT_EQ(ValidateEverything(setup, result).toStdString(),
              (QStringLiteral("WARNINGS for field 3: ") + L + cause + L + note + L +
               QStringLiteral("no field label") + L)
                  .toStdString());
}

TEST_F(WarningsTest, IncompleteSetUpListsOnlyTheCalculationCauses)
{
    // Each variant is a copy of the set-up with one part dropped, so the fixture's own set-up is
    // left whole for the next variant.
    auto noPatient = std::make_shared<SetupClass>(*setup);
    noPatient->pPatient.reset();
    // With no patient there are no lines at all, not even the staff-name findings.
    EXPECT_TRUE(ValidateEverything(noPatient, result).isEmpty());
    // Without a beam the field's calculation is refused, and its cause is the only line.
    auto noBeam = std::make_shared<SetupClass>(*setup);
    noBeam->pBeam.reset();
    // A null beam passed to CalcMU gives its refusal cause, which is the only line under the
    // heading.
    EXPECT_EQ(
        ValidateEverything(noBeam, CalcMU(noBeam->pField, noBeam->pMachine, nullptr)).toStdString(),
        (QStringLiteral("WARNINGS for field 3: ") + L +
         QStringLiteral("The beam is not in the beam data.") + L)
            .toStdString());
    auto noField = std::make_shared<SetupClass>(*setup);
    noField->pField.reset();
    EXPECT_TRUE(ValidateEverything(noField, result).isEmpty());
    // A null set-up also returns empty text.
    EXPECT_TRUE(ValidateEverything(nullptr, result).isEmpty());
}

} // namespace
