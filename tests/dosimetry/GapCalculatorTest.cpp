#include "dosimetry/GapCalculator.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldRules.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "present/GapView.h"
#include "present/RxDepthView.h"
#include "support/TestWorld.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sides and depth of one gap, and the shares and result line worked out by hand.
struct GapCase
{
    const char *what;
    double SSD1, L1, SSD2, L2, d;
    double S1, S2;
    const char *line;
};

const GapCase kGapCases[] = {
    // 10 × (6 ÷ 100) = 0.6; 15 × (6 ÷ 120) = 0.75; 1.35.
    {"unequal sides", 100, 10, 120, 15, 6, 0.6, 0.75, "Gap = .60(S1) + .75(S2) = 1.35 cm"},
    // The starting state: 5 × 5 ÷ 100 = 0.25 each.
    {"starting state", 100, 5, 100, 5, 5, 0.25, 0.25, "Gap = .25(S1) + .25(S2) = .50 cm"},
    {"equal sides", 100, 10, 100, 10, 5, 0.5, 0.5, "Gap = .50(S1) + .50(S2) = 1.00 cm"},
    {"junction on the skin", 100, 10, 100, 10, 0, 0, 0, "Gap = .00(S1) + .00(S2) = .00 cm"},
    // A side whose SSD is not above 0 adds nothing: the gap is S2 alone, 10 × 5 ÷ 100.
    {"SSD 1 zero", 0, 10, 100, 10, 5, 0, 0.5, "Gap = .00(S1) + .50(S2) = .50 cm"},
    {"SSD 2 negative", 100, 10, -80, 10, 5, 0.5, 0, "Gap = .50(S1) + .00(S2) = .50 cm"},
    // A jaw across the axis: -10 × 5 ÷ 100 = -0.5, the sign kept.
    {"jaw across the axis", 100, -10, 100, 4, 5, -0.5, 0.2, "Gap = -.50(S1) + .20(S2) = -.30 cm"},
    // 3 decimals round to 2: 7 × 3 ÷ 90 = 0.2333..., 7 × 3 ÷ 110 = 0.1909...; sum 0.4242...
    {"rounded shares", 90, 7, 110, 7, 3, 7 * (3.0 / 90), 7 * (3.0 / 110),
     "Gap = .23(S1) + .19(S2) = .42 cm"},
};

TEST(GapCalculator, SharesAndResultLine)
{
    for (const GapCase &c : kGapCases) {
        SCOPED_TRACE(c.what);
        GapValues gap;
        gap.SSD1 = c.SSD1;
        gap.field1ProximalJaw = c.L1;
        gap.SSD2 = c.SSD2;
        gap.field2ProximalJaw = c.L2;
        gap.d = c.d;
        gap.Calc();
        EXPECT_DOUBLE_EQ(gap.S1, c.S1);
        EXPECT_DOUBLE_EQ(gap.S2, c.S2);
        EXPECT_DOUBLE_EQ(gap.result, c.S1 + c.S2);
        EXPECT_EQ(GapResultLine(gap).toStdString(), c.line);
        EXPECT_EQ(gap.ResultIncomplete(), !(c.SSD1 > 0) || !(c.SSD2 > 0));
    }
}

TEST(GapCalculator, ArrowStepsApplyOnlyTheBoundOfTheirDirection)
{
    struct Step
    {
        const char *what;
        double value;
        bool up, control;
        double floor, ceiling, expected;
    };
    const Step steps[] = {
        {"SSD up with Control past the ceiling", 199.5, true, true, 10, 200, 200},
        {"typed SSD below the floor, up", 5, true, false, 10, 200, 5.5},
        {"typed SSD above the ceiling, down", 230, false, false, 10, 200, 229.5},
        {"typed SSD above the ceiling, up", 230, true, false, 10, 200, 200},
        {"distance over its bound, down", 30, false, false, 0, 20, 29.5},
        {"depth down to the floor", 0.3, false, false, 0, 30, 0},
        {"depth up to the ceiling", 29.8, true, false, 0, 30, 30},
        {"Control steps 1 cm", 12, false, true, 0, 30, 11},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_DOUBLE_EQ(GapArrowStep(s.value, s.up, s.control, s.floor, s.ceiling), s.expected);
    }
    auto beam = std::make_shared<BeamClass>();
    beam->maxFieldLength = 40;
    EXPECT_DOUBLE_EQ(GapDistanceCeiling(beam, 20), 20);
    beam->maxFieldLength = 35;
    EXPECT_DOUBLE_EQ(GapDistanceCeiling(beam, 20), 17.5);
    EXPECT_DOUBLE_EQ(GapDistanceCeiling(nullptr, 20), 20);
}

// One patient of 16 fields on one unit with one 6 MV beam (isocentre 100 cm); its beam names
// its jaws differently from the preferences, so the names show where they come from.
class GapLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        beam = StartWithOneUnit(QStringLiteral("Unit A"), QStringLiteral("6 MV"));
        patient = gPatients[0];
        beam->jawX1name = QStringLiteral("A1");
        beam->jawX2name = QStringLiteral("A2");
        beam->jawY1name = QStringLiteral("B1");
        beam->jawY2name = QStringLiteral("B2");
        gap.InitValues();
    }
    void TearDown() override { ClearWorld(); }

    std::shared_ptr<FieldClass> Field(int i) { return patient->field[size_t(i)]; }

    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<PatientClass> patient;
    GapValues gap;
};

TEST_F(GapLoading, JawsAtTheSkinAreLoadedAsTheyStand)
{
    // fsMode 1: the jaws are at the skin. X1 3, X2 7, abutting jaw X2: L1 7, distal 3.
    auto f = Field(0);
    f->fsMode = FieldClass::kFSAtSSD;
    f->SSD = 95;
    f->X1 = 3;
    f->X2 = 7;
    f->RxMode = FieldClass::kRxAtDepth;
    f->calcDepth = 8;
    f->fieldLabel = QStringLiteral("Spine");
    gap.field1Index = 0;
    gap.jaw1Index = 2;
    gap.SelectField1();
    EXPECT_DOUBLE_EQ(gap.SSD1, 95);
    EXPECT_DOUBLE_EQ(gap.field1ProximalJaw, 7);
    EXPECT_DOUBLE_EQ(gap.field1DistalJaw, 3);
    EXPECT_DOUBLE_EQ(gap.d, 8);
    EXPECT_EQ(gap.field1Name, QStringLiteral("Spine"));
    EXPECT_EQ(gap.jaw1Name, QStringLiteral("A2"));
    EXPECT_EQ(gap.pBeam1, beam);
}

TEST_F(GapLoading, JawsAtTheIsocentreAreProjectedToTheSkin)
{
    // fsMode 0, isocentre 100, SSD 90: Y1 10 → 9 at the skin, Y2 -2 → -1.8 (no clamp).
    auto f = Field(1);
    f->fsMode = FieldClass::kFSAtIsocenter;
    f->SSD = 90;
    f->Y1 = 10;
    f->Y2 = -2;
    gap.field2Index = 1;
    gap.jaw2Index = 3;
    gap.d = 4.5;
    gap.SelectField2();
    EXPECT_DOUBLE_EQ(gap.field2ProximalJaw, 9);
    EXPECT_DOUBLE_EQ(gap.field2DistalJaw, -1.8);
    EXPECT_EQ(gap.jaw2Name, QStringLiteral("B1"));
    // Side 2 never moves the junction depth.
    EXPECT_DOUBLE_EQ(gap.d, 4.5);
}

TEST_F(GapLoading, AnInterruptedLoadKeepsTheNumbersAndClearsTheNames)
{
    gap.field1Name = QStringLiteral("old");
    gap.jaw1Name = QStringLiteral("old");
    gap.SSD1 = 123;

    Field(0)->modality = FieldClass::kModalityElectron;
    gap.field1Index = 0;
    gap.SelectField1();
    EXPECT_TRUE(gap.field1Name.isEmpty());
    EXPECT_TRUE(gap.jaw1Name.isEmpty());
    EXPECT_DOUBLE_EQ(gap.SSD1, 123);
    EXPECT_DOUBLE_EQ(gap.d, 5);

    // A unit the beam data lack: the label is taken, nothing else.
    Field(2)->machineName = QStringLiteral("Gone");
    Field(2)->fieldLabel = QStringLiteral("Boost");
    gap.field1Index = 2;
    gap.SelectField1();
    EXPECT_EQ(gap.field1Name, QStringLiteral("Boost"));
    EXPECT_TRUE(gap.jaw1Name.isEmpty());
    EXPECT_DOUBLE_EQ(gap.SSD1, 123);
    EXPECT_EQ(gap.pBeam1, nullptr);
}

TEST_F(GapLoading, FieldMenuRowsAndMatches)
{
    Field(2)->fieldLabel = QStringLiteral("Boost");
    Field(4)->modality = FieldClass::kModalityElectron;
    Field(4)->fieldLabel = QStringLiteral("hidden");
    Field(9)->fieldLabel = QStringLiteral("boost");
    const QStringList rows = GapFieldMenuRows(patient);
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(rows[0], QStringLiteral("none"));
    EXPECT_EQ(rows[1], QStringLiteral("1"));
    EXPECT_EQ(rows[3], QStringLiteral("3 (Boost)"));
    EXPECT_EQ(rows[5], QStringLiteral("5 (electron field)"));
    EXPECT_EQ(rows[16], QStringLiteral("16"));

    // Ignoring case, the later of two matches; no match gives 0; an empty name the last
    // unlabelled field.
    EXPECT_EQ(GapFieldMenuRowOf(patient, QStringLiteral("BOOST")), 10);
    EXPECT_EQ(GapFieldMenuRowOf(patient, QStringLiteral("none of them")), 0);
    EXPECT_EQ(GapFieldMenuRowOf(patient, QString()), 16);

    EXPECT_EQ(GapValidFieldIndex(patient, 2), 2);
    EXPECT_EQ(GapValidFieldIndex(patient, 4), -1);
    EXPECT_EQ(GapValidFieldIndex(patient, -1), -1);
    EXPECT_EQ(GapValidFieldIndex(patient, 16), -1);
}

TEST_F(GapLoading, EachSideNamesItsJawsFromItsOwnFieldsBeam)
{
    // Side 1 on a field of the beam: its names. Side 2 at "none": the current selection's
    // beam, here none, so the preferences' names.
    gap.field1Index = 0;
    EXPECT_EQ(GapJawMenuRows(gap.JawBeam(1)),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"),
                           QStringLiteral("B2")}));
    gap.field2Index = -1;
    EXPECT_EQ(GapJawMenuRows(gap.JawBeam(2)).value(2), QStringLiteral("Y1"));
}

// Two 6 MV fields of the sample linac (isocentre 100 cm, Dmax 1.5 cm), Y jaws 10 + 10 and X
// jaws 5 + 5 at the isocentre, 200 cGy on the axis, side 1 abutting its Y1 jaw, side 2 its Y2.
// Each set-up is prescribed at Dmax, then "from skin" at the depths its boxes showed: one
// prescription, so one gap, and the edges meet at the prescription point.
struct GapBolusCase
{
    const char *name;
    int32_t setupMode;
    double bolus;    // cm
    double SSD;      // cm from the source to the surface the SSD reaches
    double L;        // cm, the abutting jaw in that surface's plane
    double d;        // cm, the junction below that surface
    double gap;      // cm, S1 + S2
    double junction; // cm from the source to the prescription point
    const char *line;
    const char *note = ""; // what the window says of a junction above the skin
};

const GapBolusCase kGapBolusCases[] = {
    // SSD 100 to the skin; the boxes show 1.5. L = 10; d = 1.5; S = 10 x 1.5 / 100 = 0.15 a side.
    {"SSDNoBolus", FieldClass::kSetupSSD, 0.0, 100.0, 10.0, 1.5, 0.30, 101.5,
     "Gap = .15(S1) + .15(S2) = .30 cm"},
    // SSD 100 to the bolus surface, the skin 1 cm below it; the boxes show 1.5 - 1 = 0.5 below
    // the skin, so the point lies 1.5 below the bolus surface, at 100 + 1.5 = 101.5 from the
    // source. L = 10 at the bolus surface; S = 10 x 1.5 / 100 = 0.15 a side (the junction taken
    // below the skin gave 0.05 a side "from skin").
    {"SSDBolus1", FieldClass::kSetupSSD, 1.0, 100.0, 10.0, 1.5, 0.30, 101.5,
     "Gap = .15(S1) + .15(S2) = .30 cm"},
    // Isocentric: the point at the isocentre, 1.5 below the skin, so SSD = 100 - 1.5 = 98.5,
    // L = 10 x 98.5 / 100 = 9.85, S = 9.85 x 1.5 / 98.5 = 0.15 a side.
    {"SADNoBolus", FieldClass::kSetupSAD, 0.0, 98.5, 9.85, 1.5, 0.30, 100.0,
     "Gap = .15(S1) + .15(S2) = .30 cm"},
    // Isocentric under 1 cm bolus: the SSD reaches the skin, the point 0.5 below it at the
    // isocentre: SSD = 99.5, L = 9.95, d = 0.5, S = 9.95 x 0.5 / 99.5 = 0.05 a side (Dmax 1.5
    // taken below the skin put the junction 1 cm below the point: 0.15 a side "at Dmax").
    {"SADBolus1", FieldClass::kSetupSAD, 1.0, 99.5, 9.95, 0.5, 0.10, 100.0,
     "Gap = .05(S1) + .05(S2) = .10 cm"},
    // Isocentric under 2 cm bolus, thicker than Dmax: the point lies in the bolus 2 - 1.5 = 0.5
    // above the skin, at the isocentre: SSD = 100.5, L = 10 x 100.5 / 100 = 10.05, d = -0.5, S =
    // 10.05 x -0.5 / 100.5 = -0.05 a side. The edges cross above the skin: an overlap, said.
    {"SADBolus2", FieldClass::kSetupSAD, 2.0, 100.5, 10.05, -0.5, -0.10, 100.0,
     "Gap = -.05(S1) + -.05(S2) = -.10 cm",
     "The junction lies .50 cm above the skin, in the bolus: the fields overlap there, so the "
     "shares are overlaps, not gaps."},
};

class GapUnderBolus : public ::testing::TestWithParam<GapBolusCase>
{
protected:
    void SetUp() override
    {
        LoadSampleDataWithNewPatient();
        const int32_t u = GetMachineIndex(gMachines, QStringLiteral("Sample Linac"));
        ASSERT_GE(u, 0);
        const auto &unit = gMachines[size_t(u)];
        const int32_t b = GetBeamIndex(unit, QStringLiteral("6 MV"));
        ASSERT_GE(b, 0);
        beam = unit->beam[size_t(b)];
        gap.InitValues();
    }
    void TearDown() override { ClearWorld(); }

    // Field i of the patient set up as the case says and prescribed at Dmax.
    std::shared_ptr<FieldClass> AtDmax(size_t i, const GapBolusCase &c)
    {
        auto f = gPatients[0]->field[i];
        f->modality = FieldClass::kModalityPhoton;
        f->machineName = QStringLiteral("Sample Linac");
        f->beamName[0] = QStringLiteral("6 MV");
        f->setupMode = c.setupMode;
        f->SSD = 100.0;
        f->fsMode = FieldClass::kFSAtIsocenter;
        f->jawsMode = FieldClass::kJawsAsymmetric;
        f->X1 = f->X2 = 5.0;
        f->Y1 = f->Y2 = 10.0;
        f->RxDose = 200.0;
        f->bolus = c.bolus;
        f->RxMode = FieldClass::kRxAtDmax;
        MarkFieldEdited(f);
        return f;
    }

    // The user's "from skin" with the depths the boxes show typed back as shown ("-##.0").
    void FromSkinAtTheShownDepths(const std::shared_ptr<FieldClass> &f)
    {
        const QString phys = FormatNumber(ShownRxPhysDepth(f, beam), QStringLiteral("-##.0"));
        const QString calc = FormatNumber(ShownRxCalcDepth(f, beam), QStringLiteral("-##.0"));
        PrescribeFromSkin(f, beam);
        f->physDepth = Val(phys);
        f->calcDepth = Val(calc);
        MarkFieldEdited(f);
        ASSERT_EQ(f->RxMode, FieldClass::kRxAtDepth);
    }

    void LoadBothSides()
    {
        gap.field1Index = 0;
        gap.field2Index = 1;
        gap.SelectField1();
        gap.SelectField2();
        gap.Calc();
    }

    void ExpectTheCasesGap(const GapBolusCase &c)
    {
        EXPECT_NEAR(gap.SSD1, c.SSD, 1e-12);
        EXPECT_NEAR(gap.SSD2, c.SSD, 1e-12);
        EXPECT_NEAR(gap.field1ProximalJaw, c.L, 1e-12);
        EXPECT_NEAR(gap.field2ProximalJaw, c.L, 1e-12);
        EXPECT_NEAR(gap.d, c.d, 1e-12);
        EXPECT_NEAR(gap.result, c.gap, 1e-12);
        EXPECT_EQ(GapResultLine(gap).toStdString(), c.line);
        EXPECT_EQ(GapJunctionNote(gap).toStdString(), c.note);
        // The edges meet where the prescription point lies.
        EXPECT_NEAR(gap.SSD1 + gap.d, c.junction, 1e-12);
        EXPECT_NEAR(gap.SSD2 + gap.d, c.junction, 1e-12);
    }

    std::shared_ptr<BeamClass> beam;
    GapValues gap;
};

TEST_P(GapUnderBolus, OnePrescriptionGivesOneGapWithTheJunctionAtThePrescriptionPoint)
{
    const GapBolusCase &c = GetParam();
    const auto field1 = AtDmax(0, c);
    const auto field2 = AtDmax(1, c);
    {
        SCOPED_TRACE("at Dmax");
        LoadBothSides();
        ExpectTheCasesGap(c);
    }
    const double atDmax = gap.result;
    FromSkinAtTheShownDepths(field1);
    FromSkinAtTheShownDepths(field2);
    {
        SCOPED_TRACE("from skin at the depths shown");
        LoadBothSides();
        ExpectTheCasesGap(c);
        EXPECT_NEAR(gap.result, atDmax, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(SetUpAndBolus, GapUnderBolus, ::testing::ValuesIn(kGapBolusCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
