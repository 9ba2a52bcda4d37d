// Bolus on SSD set-ups, on the bundled sample beam data (6 MV, 18 MV and cobalt-60): the typed
// SSD reaches the bolus surface, and the open road, the blocked road, a dose point and an isodose
// node all put the point at SSD + bolus + depth from the source, so they agree with bolus as
// they do without it, at any SSD.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockedFieldMU.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/MixedFieldDose.h"

#include <cmath>

namespace {

class SSDBolusConsistency : public SampleBeamDataTest
{
protected:
    // The beam `beamName` of sample unit `machine` (0 the linac, 1 the cobalt unit).
    bool Use(size_t machine, const char *beamName)
    {
        if (machine >= gMachines.size())
            return false;
        unit = gMachines[machine];
        const int32_t i = GetBeamIndex(unit, QString::fromLatin1(beamName));
        if (i < 0)
            return false;
        beam = unit->beam[size_t(i)];
        return true;
    }

    // An SSD field at `SSD` (0: the beam's calibration SSD), jaws 5 cm each side at the
    // isocentre, 200 cGy at `depth` cm below the skin on the axis under `bolus` cm of bolus.
    std::shared_ptr<FieldClass> Field(double bolus, double SSD = 0.0, double depth = 10.0)
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = unit->name;
        field->beamName[0] = beam->name;
        field->setupMode = FieldClass::kSetupSSD;
        field->SSD = SSD > 0.0 ? SSD : beam->calibssd;
        field->fsMode = 0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = depth;
        field->bolus = bolus;
        field->bufferDirty = true;
        return field;
    }

    static std::shared_ptr<DosePointClass> AddPoint(FieldClass &field, double x, double y,
                                                    double depth)
    {
        auto point = std::make_shared<DosePointClass>();
        point->x = x;
        point->y = y;
        point->SSD = field.SSD;
        point->calcDepth = point->physDepth = depth;
        field.dosePoint.push_back(point);
        field.numDosePoints = int32_t(field.dosePoint.size());
        field.bufferDirty = true;
        return point;
    }

    // A Cerrobend outline in scatter mode, `inset` cm inside the jaws on every side.
    static void SetInsetBlock(FieldClass &field, double inset)
    {
        const double a = 5.0 - inset;
        field.block->x = {-a, a, a, -a};
        field.block->y = {-a, -a, a, a};
        field.block->numPoints = 4;
        field.block->enable = true;
        field.block->mode = BlockClass::kShapeDrawn;
        field.block->effFieldMode = BlockClass::kEffFieldScatter;
        field.block->name = QStringLiteral("Cerrobend");
        field.block->thickness = 7.5;
        field.bufferDirty = true;
    }

    struct Doses
    {
        double MU = 0.0;
        double pointDose = 0.0; // cGy at the prescription point
    };

    // The MU of the field and the dose its dose point at the prescription point receives.
    Doses Calculate(const std::shared_ptr<FieldClass> &field)
    {
        auto point =
            AddPoint(*field, field->axisMode == FieldClass::kAxisOffAxis ? field->RxOffAxisX : 0.0,
                     0.0, field->physDepth);
        const FieldResult res = CalcMU(field, unit, beam);
        EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
        EXPECT_FALSE(point->underBlock);
        return {res.MU, point->dose};
    }

    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
};

struct BolusCase
{
    const char *name;
    size_t machine;
    const char *beam;
    double bolus; // cm
};

const BolusCase kBolusCases[] = {
    {"Linac6MVNoBolus", 0, "6 MV", 0.0},  {"Linac6MVBolus05", 0, "6 MV", 0.5},
    {"Linac6MVBolus1", 0, "6 MV", 1.0},   {"Linac6MVBolus2", 0, "6 MV", 2.0},
    {"Cobalt60NoBolus", 1, "Co-60", 0.0}, {"Cobalt60Bolus05", 1, "Co-60", 0.5},
    {"Cobalt60Bolus1", 1, "Co-60", 1.0},  {"Cobalt60Bolus2", 1, "Co-60", 2.0},
};

class SSDBolusTest : public SSDBolusConsistency, public ::testing::WithParamInterface<BolusCase>
{
};

// The outline 0.05 cm inside the jaws blocks a thin rim: the blocked road's MU must stay within
// 0.5 % of the open road's, as without bolus. With the skin at the SSD the blocked road read the
// point 1 cm nearer the source per cm of bolus, 1.4 % low for 1 cm of 6 MV.
TEST_P(SSDBolusTest, BlockedRoadAgreesWithTheOpenRoad)
{
    const BolusCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    const Doses open = Calculate(Field(c.bolus));
    auto blocked = Field(c.bolus);
    SetInsetBlock(*blocked, 0.05);
    const Doses inset = Calculate(blocked);
    ASSERT_TRUE(TakesBlockedRoad(*blocked));
    ASSERT_GT(open.MU, 0.0);
    EXPECT_NEAR(inset.MU / open.MU, 1.0, 0.005) << inset.MU << " " << open.MU;
    // The blocked road's own dose point at its prescription point receives the prescription.
    EXPECT_NEAR(inset.pointDose, 200.0, 0.0005 * 200.0);
}

// At the calibration SSD the F factor is 1 on every road, so a point under b cm of bolus at
// depth d lies where a point at depth d + b without bolus lies: the same distance from the
// source, the same tables at the same depth, the same off-axis profile. Every road must give
// both the same MU and the same dose, so a dose point at the prescription point misses the
// prescription by what it misses it without bolus. With the skin at the SSD the dose point of 1
// cm of 6 MV bolus received 202.89 cGy (+1.44 %).
TEST_P(SSDBolusTest, BolusCountsAsTissueAboveTheSkin)
{
    const BolusCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    for (const double offAxis : {0.0, 3.0}) {
        for (const bool blocked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "off axis " << offAxis << " blocked " << blocked);
            const auto make = [&](double bolus, double depth) {
                auto field = Field(bolus, 0.0, depth);
                if (offAxis != 0.0) {
                    field->axisMode = FieldClass::kAxisOffAxis;
                    field->RxOffAxisX = offAxis;
                }
                if (blocked)
                    SetInsetBlock(*field, 0.05);
                return field;
            };
            const auto withBolus = make(c.bolus, 10.0);
            const Doses b = Calculate(withBolus);
            const auto deeper = make(0.0, 10.0 + c.bolus);
            const Doses d = Calculate(deeper);
            EXPECT_EQ(TakesBlockedRoad(*withBolus), blocked);
            EXPECT_EQ(TakesBlockedRoad(*deeper), blocked);
            ASSERT_GT(d.MU, 0.0);
            EXPECT_NEAR(b.MU / d.MU, 1.0, 1e-12) << b.MU << " " << d.MU;
            EXPECT_NEAR(b.pointDose / d.pointDose, 1.0, 1e-12) << b.pointDose << " " << d.pointDose;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SSDBolusConsistency, SSDBolusTest, ::testing::ValuesIn(kBolusCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A calculation depth unlike the physical depth under bolus: the open road reads the depth dose
// at calc + bolus below the surface the beam enters and carries it to the point by the inverse
// square of the two distances from the source, both through the bolus:
// ((f + calc + bolus) / (f + phys + bolus))², f the calibration SSD (the field is at it, so F,
// the SSD factor, Sc and Sp are 1: 10 x 10 at the skin, on the axis).
struct DistanceCase
{
    const char *name;
    size_t machine;
    const char *beam;
    double calc, phys; // cm below the skin
    double bolus;      // cm
    double pdd;        // per cent, the depth dose the MU takes, by hand
};

const DistanceCase kDistanceCases[] = {
    // PDD(8, 10) = 73.83 (row 8 cm); x (108 / 111)² = 0.946676 -> 69.893119; MU = 200 /
    // 0.69893119 = 286.1512. With the distances taken without bolus, (107 / 110)²: 286.2958
    // (+0.05 %).
    {"Linac6MVCalc7Phys10Bolus1", 0, "6 MV", 7.0, 10.0, 1.0,
     73.83 * (108.0 / 111.0) * (108.0 / 111.0)},
    // PDD(10, 10) = 66.50; x (110 / 117)² = 0.883900 -> 58.780773; MU = 340.2473. Without bolus
    // in the distances, (108 / 115)²: 341.0017 (+0.22 %).
    {"Linac6MVCalc8Phys15Bolus2", 0, "6 MV", 8.0, 15.0, 2.0,
     66.50 * (110.0 / 117.0) * (110.0 / 117.0)},
    // Cobalt-60, TAR data, f = 80, dm = 0.5. PDD(7, 10) from the TMR (TAR / BSF, BSF = refSp x
    // Sp): the field at 7 cm is 10 x 87 / 80 = 10.875, a quarter-weight 0.4375 between columns
    // 10 and 12: TMR(7, 10) = 0.8237 / 1.0386 = 0.7930868, TMR(7, 12) = 0.8400 / (1.0386 x
    // 1.0046) = 0.8050777, TMR = 0.7983328; Sp(10.875) = 1.0020125; the field at dm 10 x 80.5 /
    // 80 = 10.0625, Sp = 1.0001438. PDD = 100 x 0.7983328 x 1.0020125 / 1.0001438 x (80.5 /
    // 87)² = 68.477511; x (87 / 92)² = 0.894258 -> 61.236564; MU x dose rate = 200 / 0.61236564
    // = 326.6023 cGy. Without bolus in the distances, (85 / 90)²: 327.4381 (+0.26 %).
    {"Cobalt60Calc5Phys10Bolus2", 1, "Co-60", 5.0, 10.0, 2.0, 61.23656427866475},
    // No bolus: the distances are as they were. PDD(7, 10) = 77.78 x (107 / 110)² = 73.595307;
    // MU = 271.7565.
    {"Linac6MVCalc7Phys10NoBolus", 0, "6 MV", 7.0, 10.0, 0.0,
     77.78 * (107.0 / 110.0) * (107.0 / 110.0)},
    // Calculation depth equal to the physical depth: no inverse square. PDD(11, 10) halfway
    // between 66.50 (10 cm) and 59.91 (12 cm) = 63.205; MU = 316.4307.
    {"Linac6MVCalc10Phys10Bolus1", 0, "6 MV", 10.0, 10.0, 1.0, 63.205},
    // Cobalt-60 without bolus: the field at 5 cm is 10 x 85 / 80 = 10.625 (weight 0.3125):
    // TMR(5, 10) = 0.9011 / 1.0386 = 0.8676102, TMR(5, 12) = 0.9159 / (1.0386 x 1.0046) =
    // 0.8778222, TMR = 0.8708015; Sp(10.625) = 1.0014375. PDD(5, 10) = 100 x 0.8708015 x
    // 1.0014375 / 1.0001438 x (80.5 / 85)² = 78.204995; x (85 / 90)² -> 69.756925; MU x dose
    // rate = 286.7099 cGy.
    {"Cobalt60Calc5Phys10NoBolus", 1, "Co-60", 5.0, 10.0, 0.0, 69.75692494185712},
};

class SSDBolusDistanceTest : public SSDBolusConsistency,
                             public ::testing::WithParamInterface<DistanceCase>
{
protected:
    // The case's field with the planning system's depths: calc unlike phys, "C=P" off.
    std::shared_ptr<FieldClass> CaseField(const DistanceCase &c)
    {
        auto field = Field(c.bolus);
        field->TPSEnable = true;
        field->RxDepthSync = false;
        field->calcDepth = c.calc;
        field->physDepth = c.phys;
        return field;
    }
};

TEST_P(SSDBolusDistanceTest, OpenRoadTakesBothDistancesFromTheSurfaceTheBeamEnters)
{
    const DistanceCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    const FieldResult res = CalcMU(CaseField(c), unit, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    // cGy per MU (linac) or the decayed cGy per minute of the day (cobalt-60).
    const double calib =
        beam->subType == BeamClass::kSubTypeCobalt60 ? beam->Co60doseRate : beam->calibfactor;
    const double hand = 200.0 / (calib * c.pdd * 0.01);
    EXPECT_NEAR(res.factors.PDD * 100.0, c.pdd, 1e-6);
    EXPECT_NEAR(res.MU / hand, 1.0, 1e-8) << res.MU << " " << hand;
}

// Bolus counts as tissue above the skin on both roads when the calculation depth differs from
// the physical one too: b cm of bolus over depths (calc, phys) is the field without bolus at
// (calc + b, phys + b), the same distances from the source and the same tables. The open road
// that left the bolus out of its inverse square gave 286.2958 MU with 1 cm of 6 MV bolus at
// calc 7 / phys 10 against 286.1512 at 8 / 11 without, where the blocked road gives one MU
// (285.8873) for both.
TEST_P(SSDBolusDistanceTest, OpenAndBlockedRoadsReadTheBolusAsTissue)
{
    const DistanceCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    DistanceCase deeper = c;
    deeper.calc += c.bolus;
    deeper.phys += c.bolus;
    deeper.bolus = 0.0;
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "open");
        auto withBolus = CaseField(c);
        auto without = CaseField(deeper);
        if (blocked) {
            SetInsetBlock(*withBolus, 0.05);
            SetInsetBlock(*without, 0.05);
        }
        const Doses b = Calculate(withBolus);
        const Doses d = Calculate(without);
        EXPECT_EQ(TakesBlockedRoad(*withBolus), blocked);
        ASSERT_GT(d.MU, 0.0);
        EXPECT_NEAR(b.MU / d.MU, 1.0, 1e-12) << b.MU << " " << d.MU;
        EXPECT_NEAR(b.pointDose / d.pointDose, 1.0, 1e-12) << b.pointDose << " " << d.pointDose;
    }
    // The thin rim the outline blocks keeps the two roads together, as at calc = phys.
    auto blockedField = CaseField(c);
    SetInsetBlock(*blockedField, 0.05);
    EXPECT_NEAR(Calculate(blockedField).MU / Calculate(CaseField(c)).MU, 1.0, 0.005);
}

INSTANTIATE_TEST_SUITE_P(SSDBolusConsistency, SSDBolusDistanceTest,
                         ::testing::ValuesIn(kDistanceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Bolus counts as tissue at every SSD: a field with b cm of bolus prescribed at depth d has the
// MU of the same field without bolus prescribed at d + b, and a dose point there gets the same
// dose, on the open road (full F, TAR ratio and distances) and the blocked road (F's distances
// only). Away from the calibration SSD the F factor is not 1; its distances and the field
// projections of its TAR ratio must run to the depth below the bolus surface. Taken to the depth
// below the skin, 6 MV SSD 90, 10 x 10 at the isocentre, 200 cGy at 10 cm under 2 cm gave
// 279.0738 MU against 280.0708 without bolus at 12 cm (-0.356 %), cobalt-60 SSD 70 -0.547 %.
// The rows at the calibration SSD are the control: F is 1 there on both sides.
struct AnySSDCase
{
    const char *name;
    size_t machine;
    const char *beam;
    double SSD;        // cm, to the bolus surface
    double calc, phys; // cm below the skin
};

const AnySSDCase kAnySSDCases[] = {
    {"Linac6MVSSD90", 0, "6 MV", 90.0, 10.0, 10.0},
    {"Linac6MVSSD110", 0, "6 MV", 110.0, 10.0, 10.0},
    {"Linac6MVSSD100Control", 0, "6 MV", 100.0, 10.0, 10.0},
    {"Linac18MVSSD85", 0, "18 MV", 85.0, 10.0, 10.0},
    {"Linac18MVSSD115", 0, "18 MV", 115.0, 10.0, 10.0},
    {"Linac18MVSSD100Control", 0, "18 MV", 100.0, 10.0, 10.0},
    {"Cobalt60SSD70", 1, "Co-60", 70.0, 10.0, 10.0},
    {"Cobalt60SSD90", 1, "Co-60", 90.0, 10.0, 10.0},
    {"Cobalt60SSD80Control", 1, "Co-60", 80.0, 10.0, 10.0},
    // The planning system's depths: calc unlike phys, "C=P" off.
    {"Linac6MVSSD110Calc8Phys10", 0, "6 MV", 110.0, 8.0, 10.0},
};

class SSDBolusAnySSDTest : public SSDBolusConsistency,
                           public ::testing::WithParamInterface<AnySSDCase>
{
protected:
    std::shared_ptr<FieldClass> CaseField(const AnySSDCase &c, double bolus, double deeper,
                                          bool blocked)
    {
        auto field = Field(bolus, c.SSD);
        if (c.calc != c.phys) {
            field->TPSEnable = true;
            field->RxDepthSync = false;
        }
        field->calcDepth = c.calc + deeper;
        field->physDepth = c.phys + deeper;
        if (blocked)
            SetInsetBlock(*field, 0.05);
        return field;
    }
};

TEST_P(SSDBolusAnySSDTest, AFieldWithBolusIsTheFieldWithoutItPrescribedDeeper)
{
    const AnySSDCase &c = GetParam();
    ASSERT_TRUE(Use(c.machine, c.beam));
    for (const double bolus : {1.0, 2.0}) {
        for (const bool blocked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "bolus " << bolus << " blocked " << blocked);
            const auto withBolus = CaseField(c, bolus, 0.0, blocked);
            const auto without = CaseField(c, 0.0, bolus, blocked);
            const Doses b = Calculate(withBolus);
            const Doses d = Calculate(without);
            EXPECT_EQ(TakesBlockedRoad(*withBolus), blocked);
            EXPECT_EQ(TakesBlockedRoad(*without), blocked);
            ASSERT_GT(d.MU, 0.0);
            EXPECT_NEAR(b.MU / d.MU, 1.0, 1e-10) << b.MU << " " << d.MU;
            EXPECT_NEAR(b.pointDose / d.pointDose, 1.0, 1e-10) << b.pointDose << " " << d.pointDose;
            // The depth-dose graph's share at the prescription point, at each field's own MU.
            withBolus->MU = b.MU;
            without->MU = d.MU;
            const double graphB = GetMixedRxPDose(withBolus, beam, c.phys, c.calc);
            const double graphD = GetMixedRxPDose(without, beam, c.phys + bolus, c.calc + bolus);
            ASSERT_GT(graphD, 0.0);
            EXPECT_NEAR(graphB / graphD, 1.0, 1e-10) << graphB << " " << graphD;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SSDBolusConsistency, SSDBolusAnySSDTest, ::testing::ValuesIn(kAnySSDCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The blocked road's F is its distance part alone, ((f0 + e) / (f + e))² ((f + dc) / (f0 +
// dc))², e the depth below the bolus surface. 6 MV (f0 100, dc 1.5) at SSD 90, 2 cm of bolus, 10
// cm: (112 / 102)² (91.5 / 101.5)² = 1.2056901 x 0.8126623 = 0.9798189. Taken to the skin, (110 /
// 100)² instead: 0.9833214, larger by [(f0 + d)(f + d + b) / ((f + d)(f0 + d + b))]² = 1.0035746.
TEST_F(SSDBolusConsistency, TheBlockedRoadsFTakesItsDistancesBelowTheBolusSurface)
{
    ASSERT_TRUE(Use(0, "6 MV"));
    auto field = Field(2.0, 90.0);
    SetInsetBlock(*field, 0.05);
    const FieldResult res = CalcMU(field, unit, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    ASSERT_TRUE(TakesBlockedRoad(*field));
    const double hand = (112.0 / 102.0) * (112.0 / 102.0) * (91.5 / 101.5) * (91.5 / 101.5);
    EXPECT_NEAR(hand, 0.9798189, 5e-8);
    EXPECT_NEAR(res.factors.FFactor, hand, 1e-12);
}

struct NodeCase
{
    const char *name;
    double SSD;   // cm, to the bolus surface
    double bolus; // cm
    double xNode; // cm across the beam in the plane of the node
    double depth; // cm below the skin
};

// Nodes of the fine cross-plane grid (0.5 cm steps) off the axis, where the projection of the
// node to the isocentre plane decides which off-axis ratio and crossings it reads.
const NodeCase kNodeCases[] = {
    {"SSD100Bolus2", 100.0, 2.0, 3.5, 5.0},
    {"SSD110Bolus1", 110.0, 1.0, -4.0, 15.0},
    {"SSD90Bolus05", 90.0, 0.5, 2.5, 10.0},
};

class SSDBolusNodeTest : public SSDBolusConsistency, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(SSDBolusNodeTest, IsodoseNodeAndDosePointAtTheSamePlaceReceiveTheSameDose)
{
    const NodeCase &c = GetParam();
    ASSERT_TRUE(Use(0, "6 MV"));
    auto field = Field(c.bolus, c.SSD);
    // The node's place projected along its ray to the isocentre plane, where points are placed:
    // the node lies at SSD + bolus + depth from the source.
    const double x = c.xNode * beam->isocenter / (c.SSD + c.bolus + c.depth);
    auto point = AddPoint(*field, x, 0.0, c.depth);
    field->plotMode = kPlotCrossPlane;
    field->matrixHiRes = true;
    ASSERT_EQ(CalcDoseMatrix(field, unit, beam), DoseMatrixOutcome::Computed);
    const FieldResult res = CalcMU(field, unit, beam);
    ASSERT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    const auto i = size_t(std::lround((c.xNode + kMatrixHalfWidth) / kFineMatrixStep));
    const auto j = size_t(std::lround(c.depth / kFineMatrixStep));
    ASSERT_DOUBLE_EQ(field->XMatrix[i], c.xNode);
    ASSERT_DOUBLE_EQ(-field->YMatrix[j], c.depth);
    ASSERT_GT(point->dose, 0.0);
    EXPECT_NEAR(field->DoseMatrix[i][j], point->dose, 0.0005 * point->dose);
}

INSTANTIATE_TEST_SUITE_P(SSDBolusConsistency, SSDBolusNodeTest, ::testing::ValuesIn(kNodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
