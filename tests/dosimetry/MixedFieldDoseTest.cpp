#include "dosimetry/MixedFieldDose.h"

#include "PointDoseTestSupport.h"
#include "core/ConeClass.h"
#include "core/Globals.h"
#include "core/OARClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/PatientClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/FieldMask.h"

#include <gtest/gtest.h>

namespace {

using namespace pointdose;

// An electron beam "9E" with one cone "10x10": depth dose 80, 95, 100, 90, 50 % at 0 to 4 cm,
// output factor 1.0 at 100 cm SSD and 0.9 at 110 cm; calibration 1 cGy/MU.
std::shared_ptr<BeamClass> ElectronBeam()
{
    auto beam = testbeams::MakeBeam();
    beam->name = QStringLiteral("9E");
    beam->modality = 1;
    beam->subType = 0;
    beam->calibfactor = 1.0;
    auto cone = std::make_shared<ConeClass>();
    cone->name = QStringLiteral("10x10");
    cone->index = 0;
    cone->depth = {0.0, 1.0, 2.0, 3.0, 4.0};
    cone->PDD = {80.0, 95.0, 100.0, 90.0, 50.0};
    cone->numDepths = 5;
    cone->SSD = {100.0, 110.0};
    cone->SSDFactor = {1.0, 0.9};
    cone->numSSDs = 2;
    beam->cone = {cone};
    return beam;
}

// The current patient with fields in slots 0 to 3 (the other slots empty), and the unit
// "Linac A" with the photon beam "6X" and the electron beam "9E"; globals restored after.
class MixedDoseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        savedPatients = gPatients;
        savedPatientIndex = gPatientIndex;
        savedDirty = gPatientFileDirty;
        photon = FlatScatterBeam();
        electron = ElectronBeam();
        unit = std::make_unique<InstalledUnit>(
            std::vector<std::shared_ptr<BeamClass>>{photon, electron});
        patient = std::make_shared<PatientClass>();
        patient->field.assign(16, nullptr);
        gPatients = {patient};
        gPatientIndex = 0;
        gPatientFileDirty = false;
    }
    void TearDown() override
    {
        gPatients = savedPatients;
        gPatientIndex = savedPatientIndex;
        gPatientFileDirty = savedDirty;
        unit.reset();
    }

    std::shared_ptr<FieldClass> AddField(int32_t slot, const std::shared_ptr<FieldClass> &field)
    {
        field->index = slot;
        patient->field[size_t(slot)] = field;
        return field;
    }

    // Open SAD field, SSD 90 cm, 100 MU. At 10 cm: the jaws at depth are 10 x (90 + 10) / 100
    // = 10 cm, TMR(10) = 0.65377, Sc = Sp = 1, SADFactor 1.030225:
    // 100 x 0.65377 x 1.030225 = 67.35302 cGy.
    std::shared_ptr<FieldClass> SADField(int32_t slot)
    {
        auto f = AddField(slot, OpenField(photon, 0, 90.0));
        f->MU = 100.0;
        return f;
    }
    // Open SSD field at SSD 100 cm, 200 MU. At 10 cm: PDD 55.6636 %, F = 1, SSD factor 1:
    // 200 x 0.556636 = 111.3272 cGy.
    std::shared_ptr<FieldClass> SSDField(int32_t slot)
    {
        auto f = AddField(slot, OpenField(photon, 1, 100.0));
        f->MU = 200.0;
        return f;
    }
    // SAD field (SSD 90 cm) of 50 MU with a 6 x 6 cm aperture in its 10 x 10 cm jaws, effective
    // field. Without scatter dependence the integration gives TARd0 = TMR(d) and BSFsum = 72 w
    // (each ray leaves the aperture once), so at 10 cm the share is
    // 50 x TMR(10) / BSFsum x BSFsum x Sc(10) x SADFactor = 50 x 0.65377 x 1.030225 = 33.67651.
    std::shared_ptr<FieldClass> BlockedField(int32_t slot)
    {
        auto f = AddField(slot, OpenField(photon, 0, 90.0));
        f->MU = 50.0;
        BlockClass &b = *f->block;
        b.numPoints = 4;
        b.x = {-3.0, 3.0, 3.0, -3.0};
        b.y = {-3.0, -3.0, 3.0, 3.0};
        b.mode = 0;
        b.name = QStringLiteral("Cerrobend");
        b.enable = true;
        b.pctBlocked = 64.0;
        b.effFieldMode = 1;
        return f;
    }
    // The 6 x 6 cm aperture of BlockedField, its effective field taken as the geometric 9 cm
    // instead of integrated.
    static void SetGeometricAperture(FieldClass &f)
    {
        BlockClass &b = *f.block;
        b.numPoints = 4;
        b.x = {-3.0, 3.0, 3.0, -3.0};
        b.y = {-3.0, -3.0, 3.0, 3.0};
        b.enable = true;
        b.pctBlocked = 64.0;
        b.effFieldMode = BlockClass::kEffFieldGeometric;
        b.geometricField = 9.0;
    }
    std::shared_ptr<FieldClass> ElectronField(int32_t slot)
    {
        auto f = AddField(slot, std::make_shared<FieldClass>());
        f->block = std::make_shared<BlockClass>();
        f->modality = 1;
        f->machineName = QStringLiteral("Linac A");
        f->beamName = {QString(), QStringLiteral("9E"), QString()};
        f->coneName = QStringLiteral("10x10");
        f->rateName = f->miscName = f->cutoutName = QStringLiteral("none");
        f->SSD = 100.0;
        f->RxMode = 0;
        f->userFactor = 1.0;
        f->MU = 120.0;
        return f;
    }

    std::shared_ptr<BeamClass> photon, electron;
    std::unique_ptr<InstalledUnit> unit;
    std::shared_ptr<PatientClass> patient;
    std::vector<std::shared_ptr<PatientClass>> savedPatients;
    int32_t savedPatientIndex = 0;
    bool savedDirty = false;
};

TEST_F(MixedDoseTest, OpenPhotonSharesByHand)
{
    EXPECT_NEAR(GetMixedRxPDose(SADField(0), photon, 10.0, 10.0), 67.35302, 1e-4);
    EXPECT_NEAR(GetMixedRxPDose(SSDField(1), photon, 10.0, 10.0), 111.3272, 1e-4);
}

// A share away from the prescription depth: on an SAD set-up the point lies SSD + d from the
// source, so the fixed SADFactor, which carries the calibration point to the isocentre (the
// prescription point, at 90 + 10 cm), takes the inverse square (100 / (90 + d))^2 as well. The
// flat beam's TMR and PDD, linear between rows: TMR(2) = 1 - 0.5 / 3.5 x (1 - 0.839457) =
// 0.9770653, TMR(15) = (0.65377 + 0.396531) / 2 = 0.5251505; PDD(2) = 100 - 0.5 / 3.5 x
// 21.5574 = 96.920371 %, PDD(15) = (55.6636 + 28.3692) / 2 = 42.0164 %.
struct ShareAtDepthCase
{
    const char *name;
    int32_t setupMode;
    // The open jaws, a block on the geometric road (its square 9 cm at the skin, 10 at the
    // isocentre) or the 6 x 6 cm aperture on the scatter road.
    enum Road { Open, Geometric, Scatter } road;
    double depth; // cm below the skin
    double share; // cGy
};

const ShareAtDepthCase kShareAtDepthCases[] = {
    // Open SAD, SSD 90, 100 MU: 100 x TMR(d) x 1.030225 x (100 / (90 + d))^2.
    // 2 cm: 100 x 0.9770653 x 1.030225 x 1.1814745 = 118.92688 (without the square 100.65971).
    {"OpenSAD2", 0, ShareAtDepthCase::Open, 2.0, 118.92688},
    // 5 cm: 100 x 0.839457 x 1.030225 x 1.1080332 = 95.82599.
    {"OpenSAD5", 0, ShareAtDepthCase::Open, 5.0, 95.82599},
    // 10 cm, the isocentre: (100 / 100)^2 = 1, 67.35302 as the prescription depth gives.
    {"OpenSAD10", 0, ShareAtDepthCase::Open, 10.0, 67.35302},
    // 15 cm: 100 x 0.5251505 x 1.030225 x 0.9070295 = 49.07240 (without the square 54.10232).
    {"OpenSAD15", 0, ShareAtDepthCase::Open, 15.0, 49.07240},
    // 20 cm: 100 x 0.396531 x 1.030225 x 0.8264463 = 33.76167.
    {"OpenSAD20", 0, ShareAtDepthCase::Open, 20.0, 33.76167},
    // Geometric SAD, 100 MU: the square at the depth 9 x (90 + d) / 90, Sp 1 at every size: the
    // open share.
    {"GeometricSAD5", 0, ShareAtDepthCase::Geometric, 5.0, 95.82599},
    {"GeometricSAD20", 0, ShareAtDepthCase::Geometric, 20.0, 33.76167},
    // Blocked SAD, 50 MU: TARd0 = TMR(d), Sp = BSFsum, Sc 1: half the open share's MU.
    {"BlockedSAD2", 0, ShareAtDepthCase::Scatter, 2.0, 59.46344},
    {"BlockedSAD20", 0, ShareAtDepthCase::Scatter, 20.0, 16.88083},
    // Open SSD at 100 cm, 200 MU: 200 x PDD(d), F 1, SSD factor 1, unchanged.
    {"OpenSSD2", 1, ShareAtDepthCase::Open, 2.0, 193.84074},
    {"OpenSSD15", 1, ShareAtDepthCase::Open, 15.0, 84.03280},
    {"OpenSSD20", 1, ShareAtDepthCase::Open, 20.0, 56.73840},
};

TEST_F(MixedDoseTest, ShareAtEachDepthCarriesTheSourceDistanceToThatDepth)
{
    for (const ShareAtDepthCase &c : kShareAtDepthCases) {
        SCOPED_TRACE(c.name);
        auto f = c.road == ShareAtDepthCase::Scatter
                     ? BlockedField(0)
                     : (c.setupMode == 0 ? SADField(0) : SSDField(0));
        if (c.road == ShareAtDepthCase::Geometric) {
            SetGeometricAperture(*f);
        }
        f->radiiValid = false;
        EXPECT_NEAR(GetMixedRxPDose(f, photon, c.depth, c.depth), c.share, 1e-3);
    }
}

TEST_F(MixedDoseTest, TwoFieldsSumToTheirOwnDoses)
{
    auto a = SADField(0);
    auto b = SSDField(1);
    b->mix = true;
    int32_t count = 0;
    const double sum = GetMixedDose(a, photon, 10.0, 10.0, count);
    EXPECT_DOUBLE_EQ(sum, GetMixedRxPDose(a, photon, 10.0, 10.0) +
                              GetMixedRxPDose(b, photon, 10.0, 10.0));
    EXPECT_NEAR(sum, 67.35302 + 111.3272, 1e-3);
    EXPECT_EQ(count, 1);
}

TEST_F(MixedDoseTest, OnlyMarkedFoundPositiveOtherFieldsCount)
{
    auto a = SADField(0);
    a->mix = true; // the field itself is never added twice
    auto unmarked = SSDField(1);
    auto unknownBeam = SSDField(2);
    unknownBeam->mix = true;
    unknownBeam->beamName = {QStringLiteral("18X"), QString(), QString()};
    auto noMU = SSDField(3);
    noMU->mix = true;
    noMU->MU = 0.0;
    int32_t count = 5;
    EXPECT_NEAR(GetMixedDose(a, photon, 10.0, 10.0, count), 67.35302, 1e-4);
    EXPECT_EQ(count, 5);
    EXPECT_DOUBLE_EQ(GetMixedDose(a, nullptr, 10.0, 10.0, count), 0.0);
    EXPECT_EQ(count, 5);
}

TEST_F(MixedDoseTest, ElectronShareFromTheCone)
{
    auto e = ElectronField(0);
    // 120 MU x 1 x PDD(2.5) = 95 % x output factor 1.0 at 100 cm = 114 cGy, at any physical
    // depth.
    EXPECT_NEAR(GetMixedRxEDose(e, electron, 0.0, 2.5), 114.0, 1e-9);
    EXPECT_NEAR(GetMixedRxEDose(e, electron, 7.0, 2.5), 114.0, 1e-9);
    // Bolus 0.5 cm: the cone is read at 3 cm, 90 %: 108 cGy.
    e->bolus = 0.5;
    EXPECT_NEAR(GetMixedRxEDose(e, electron, 0.0, 2.5), 108.0, 1e-9);
    e->coneName = QStringLiteral("6x6");
    EXPECT_DOUBLE_EQ(GetMixedRxEDose(e, electron, 0.0, 2.5), 0.0);
}

TEST_F(MixedDoseTest, BlockedEffectiveFieldShareByHand)
{
    auto c = BlockedField(0);
    EXPECT_NEAR(GetMixedRxPDose(c, photon, 10.0, 10.0), 33.67651, 1e-3);
    EXPECT_TRUE(c->radiiValid);
}

// A point above the surface a field's beam enters (its bolus surface, else its skin) lies in air
// for that field: the share there is 0 on every set-up and road, as where the graph of fields
// marked to mix samples inside another field's thicker bolus. A share of an isocentric field
// held its first TMR row there. Inside the field's own bolus the share stays: the flat beam's
// first rows (0 and 1.5 cm) are TMR 1.0 and PDD 103.0225 % and 100 %.
struct AboveSurfaceCase
{
    const char *name;
    enum Road { OpenSAD, GeometricSAD, ScatterSAD, OpenSSD, ScatterSSD, Electron } road;
    double bolus; // cm, the field's own
    double depth; // cm below the skin
    double share; // cGy
};

const AboveSurfaceCase kAboveSurfaceCases[] = {
    // In air above a field without bolus: 0. (The open SAD share at -2 cm read 100 MU x TMR
    // held at 1.0 x 1.030225 x (100 / 88)^2 = 133.04 cGy.)
    {"OpenSADTwoCmInAir", AboveSurfaceCase::OpenSAD, 0.0, -2.0, 0.0},
    {"OpenSADHalfCmInAir", AboveSurfaceCase::OpenSAD, 0.0, -0.5, 0.0},
    {"GeometricSADInAir", AboveSurfaceCase::GeometricSAD, 0.0, -1.0, 0.0},
    {"ScatterSADInAir", AboveSurfaceCase::ScatterSAD, 0.0, -1.0, 0.0},
    {"OpenSSDInAir", AboveSurfaceCase::OpenSSD, 0.0, -1.0, 0.0},
    {"ScatterSSDInAir", AboveSurfaceCase::ScatterSSD, 0.0, -1.0, 0.0},
    {"ElectronInAir", AboveSurfaceCase::Electron, 0.0, -1.0, 0.0},
    // Above the field's own 1 cm bolus: in air too.
    {"OpenSADAboveItsBolus", AboveSurfaceCase::OpenSAD, 1.0, -1.5, 0.0},
    {"OpenSSDAboveItsBolus", AboveSurfaceCase::OpenSSD, 1.0, -1.5, 0.0},
    // At the skin of a field without bolus, SSD 90: 100 MU x TMR(0) 1.0 x 1.030225 x (100 /
    // 90)^2 = 127.18827.
    {"OpenSADAtTheSkin", AboveSurfaceCase::OpenSAD, 0.0, 0.0, 127.18827},
    // Inside its own 1 cm bolus, 0.5 cm above the skin. SAD: TMR(0.5) 1.0, the point at
    // 90 - 0.5 cm from the source: 100 x 1.030225 x (100 / 89.5)^2 = 128.61334.
    {"OpenSADInItsBolus", AboveSurfaceCase::OpenSAD, 1.0, -0.5, 128.61334},
    // SSD 100: PDD(0.5) = 103.0225 - 0.5 / 1.5 x 3.0225 = 102.015 %, F and SSD factor 1:
    // 200 MU x 1.02015 = 204.03.
    {"OpenSSDInItsBolus", AboveSurfaceCase::OpenSSD, 1.0, -0.5, 204.03},
    // The cone at 0.5 cm: 80 + 0.5 x 15 = 87.5 %: 120 MU x 0.875 = 105.
    {"ElectronInItsBolus", AboveSurfaceCase::Electron, 1.0, -0.5, 105.0},
};

TEST_F(MixedDoseTest, AShareAboveTheSurfaceItsBeamEntersIsZero)
{
    for (const AboveSurfaceCase &c : kAboveSurfaceCases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FieldClass> f;
        switch (c.road) {
        case AboveSurfaceCase::OpenSAD:
        case AboveSurfaceCase::GeometricSAD:
            f = SADField(0);
            break;
        case AboveSurfaceCase::OpenSSD:
            f = SSDField(0);
            break;
        case AboveSurfaceCase::ScatterSAD:
            f = BlockedField(0);
            break;
        case AboveSurfaceCase::ScatterSSD:
            f = BlockedField(0);
            f->setupMode = FieldClass::kSetupSSD;
            f->SSD = 100.0;
            break;
        case AboveSurfaceCase::Electron:
            f = ElectronField(0);
            break;
        }
        if (c.road == AboveSurfaceCase::GeometricSAD) {
            SetGeometricAperture(*f);
        }
        f->bolus = c.bolus;
        f->radiiValid = false;
        const double share = c.road == AboveSurfaceCase::Electron
                                 ? GetMixedRxEDose(f, electron, c.depth, c.depth)
                                 : GetMixedRxPDose(f, photon, c.depth, c.depth);
        EXPECT_NEAR(share, c.share, 1e-4);
    }
}

// The graph's sum at a point inside the current field's 2 cm bolus: a field marked to mix
// without bolus, isocentric or not, adds nothing there, in air above its own skin.
TEST_F(MixedDoseTest, AFieldMarkedToMixAddsNothingInsideAnotherFieldsBolus)
{
    auto own = SSDField(0);
    own->bolus = 2.0;
    const double alone = GetMixedRxPDose(own, photon, -1.0, -1.0);
    ASSERT_GT(alone, 0.0);
    auto isocentric = SADField(1);
    isocentric->mix = true;
    auto fixedDistance = SSDField(2);
    fixedDistance->mix = true;
    for (const double depth : {-2.0, -1.0, -0.5}) {
        SCOPED_TRACE(depth);
        int32_t count = 0;
        EXPECT_DOUBLE_EQ(GetMixedDose(own, photon, depth, depth, count),
                         GetMixedRxPDose(own, photon, depth, depth));
        EXPECT_EQ(count, 0);
    }
}

TEST_F(MixedDoseTest, MixedDoseLeavesEveryFieldsStoredResultsUnchanged)
{
    auto a = SADField(0);
    auto c = BlockedField(1);
    c->mix = true;
    auto e = ElectronField(2);
    e->mix = true;
    // Stored results as a raster pass and a calculation left them; distinct values so that
    // any overwrite shows.
    for (const auto &f : {a, c, e}) {
        BlockClass &b = *f->block;
        b.TARd0 = 0.123;
        b.SARsum = 0.456;
        b.BSFsum = 0.789;
        b.geometricField = 7.7;
        b.effectiveField = 8.8;
        b.effFields = {1, 2, 3, 4, 5, 6, 7, 8};
        b.numEffFields = 3;
        for (size_t i = 0; i < f->xcount.size(); ++i) {
            f->xcount[i] = 3.0;
            f->xRadius[i] = 2.5;
            for (size_t k = 0; k < f->hCrossing[i].size(); ++k) {
                f->hCrossing[i][k] = double(i) + 0.1 * double(k);
                f->vCrossing[i][k] = -double(i) - 0.1 * double(k);
            }
        }
        f->xStart = false;
        f->minxRadius = 1.25;
        f->minxIndex = 9;
        f->bufferDirty = true;
        f->underBlock = false;
        f->xLeft = f->xRight = f->yTop = f->yBtm = 0;
    }
    const FieldClass beforeA = *a, beforeC = *c, beforeE = *e;
    const BlockClass blockA = *a->block, blockC = *c->block, blockE = *e->block;

    int32_t count = 0;
    double previous = 0.0;
    for (double depth : {5.0, 10.0, 20.0}) {
        const double sum = GetMixedDose(a, photon, depth, depth, count);
        EXPECT_GT(sum, 0.0);
        EXPECT_NE(sum, previous);
        previous = sum;
    }
    EXPECT_EQ(count, 6); // the blocked and the electron field at each of three depths

    const auto same = [](const FieldClass &now, const FieldClass &before, const BlockClass &block,
                         const BlockClass &blockBefore) {
        EXPECT_EQ(now.xcount, before.xcount);
        EXPECT_EQ(now.hCrossing, before.hCrossing);
        EXPECT_EQ(now.vCrossing, before.vCrossing);
        EXPECT_EQ(now.xRadius, before.xRadius);
        EXPECT_EQ(now.xStart, before.xStart);
        EXPECT_EQ(now.minxRadius, before.minxRadius);
        EXPECT_EQ(now.minxIndex, before.minxIndex);
        EXPECT_EQ(now.underBlock, before.underBlock);
        EXPECT_EQ(now.xLeft, before.xLeft);
        EXPECT_EQ(now.yBtm, before.yBtm);
        EXPECT_EQ(now.bufferDirty, before.bufferDirty);
        EXPECT_EQ(now.buffer, before.buffer);
        EXPECT_EQ(now.MU, before.MU);
        EXPECT_EQ(now.beamName, before.beamName);
        EXPECT_EQ(block.TARd0, blockBefore.TARd0);
        EXPECT_EQ(block.SARsum, blockBefore.SARsum);
        EXPECT_EQ(block.BSFsum, blockBefore.BSFsum);
        EXPECT_EQ(block.geometricField, blockBefore.geometricField);
        EXPECT_EQ(block.effectiveField, blockBefore.effectiveField);
        EXPECT_EQ(block.effFields, blockBefore.effFields);
        EXPECT_EQ(block.numEffFields, blockBefore.numEffFields);
        EXPECT_EQ(block.pctBlocked, blockBefore.pctBlocked);
        EXPECT_EQ(block.enable, blockBefore.enable);
    };
    same(*a, beforeA, *a->block, blockA);
    same(*c, beforeC, *c->block, blockC);
    same(*e, beforeE, *e->block, blockE);
    EXPECT_FALSE(gPatientFileDirty);
    // The crossings were cast once for the drawing, for the photon fields only.
    EXPECT_TRUE(a->radiiValid);
    EXPECT_TRUE(c->radiiValid);
}

TEST_F(MixedDoseTest, CrossingsAreCastOncePerDrawing)
{
    auto c = BlockedField(0);
    const double first = GetMixedRxPDose(c, photon, 10.0, 10.0);
    EXPECT_NEAR(first, 33.67651, 1e-3);
    // The aperture moves beyond the X2 jaw, so the prescription point is now under the block.
    // Within the same drawing the crossings already cast are reused...
    c->block->x = {6.0, 8.0, 8.0, 6.0};
    EXPECT_DOUBLE_EQ(GetMixedRxPDose(c, photon, 10.0, 10.0), first);
    // ...and the next drawing, which clears radiiValid, casts them afresh: every ray starts
    // under the block and never reaches open field, so there is no backscatter and no dose.
    c->radiiValid = false;
    EXPECT_DOUBLE_EQ(GetMixedRxPDose(c, photon, 10.0, 10.0), 0.0);
    EXPECT_TRUE(c->radiiValid);
}

// The block's geometric equivalent field is the square at the skin that the sector integration
// stores (its diameter is carried by SSD / isocentre). The share reads it in the plane each
// set-up needs, as the MU calculation does: carried to the depth for SAD, as it is for SSD.
// Phantom scatter here grows with the field, Sp = 0.90, 0.95, 1.00, 1.05, 1.10 at 0, 5, 10, 20,
// 40 cm, so the plane shows in the dose.
struct GeometricCase
{
    const char *name;
    int32_t setupMode;
    double SSD;            // cm
    double geometricField; // cm at the skin
    double MU;
    double share; // cGy at 10 cm
};

// SAD, SSD 90: the square at the depth is 9 x (90 + 10) / 90 = 10, Sp 1, TMR(10) 0.65377,
// Sc(10) 1, SADFactor 1.030225: 100 x 0.65377 x 1.030225 = 67.35302 (the square taken as it
// is, 9, would give Sp 0.99 and 66.67949).
// SSD 110: the skin square is 10, Sp 1, Sc(10) 1, PDD(10) 55.6636 % (the same for every
// size). TAR does not depend on size, so F = ((100 + 10) / (110 + 10))^2 x
// ((110 + 1.5) / (100 + 1.5))^2 = 1.014006 and the SSD factor ((100 + 1.5) / (110 + 1.5))^2 =
// 0.828671, whose product is (110 / 120)^2 = 0.8402778: 200 x 0.556636 x 0.8402778 = 93.54577
// (the square carried again by 110 / 100, 11, would give Sp 1.005 and 94.01350).
const GeometricCase kGeometricCases[] = {
    {"SAD", 0, 90.0, 9.0, 100.0, 67.35302},
    {"SSD", 1, 110.0, 10.0, 200.0, 93.54577},
};

TEST_F(MixedDoseTest, GeometricFieldShareReadsTheSkinSquareInItsPlane)
{
    photon->relSp = testbeams::MakeRow({0.90, 0.95, 1.00, 1.05, 1.10});
    for (const GeometricCase &c : kGeometricCases) {
        SCOPED_TRACE(c.name);
        auto f = AddField(0, OpenField(photon, c.setupMode, c.SSD));
        f->MU = c.MU;
        BlockClass &b = *f->block;
        b.numPoints = 4;
        b.x = {-3.0, 3.0, 3.0, -3.0};
        b.y = {-3.0, -3.0, 3.0, 3.0};
        b.enable = true;
        b.pctBlocked = 64.0;
        b.effFieldMode = 0;
        b.geometricField = c.geometricField;
        EXPECT_NEAR(GetMixedRxPDose(f, photon, 10.0, 10.0), c.share, 1e-4);
    }
}

// The same point gets the same dose by both roads: the share at the prescription depth of the
// MU that the calculation found for a geometric-field block is the prescribed dose.
TEST_F(MixedDoseTest, GeometricFieldShareAtThePrescriptionPointIsThePrescribedDose)
{
    photon->relSp = testbeams::MakeRow({0.90, 0.95, 1.00, 1.05, 1.10});
    for (const GeometricCase &c : kGeometricCases) {
        SCOPED_TRACE(c.name);
        auto f = AddField(0, OpenField(photon, c.setupMode, c.SSD));
        BlockClass &b = *f->block;
        b.numPoints = 4;
        b.x = {-3.0, 3.0, 3.0, -3.0};
        b.y = {-3.0, -3.0, 3.0, 3.0};
        b.mode = 0;
        b.name = QStringLiteral("Cerrobend");
        b.enable = true;
        b.effFieldMode = 0;
        f->bufferDirty = true; // the calculation draws the raster, which stores geometricField
        const FieldResult res = CalcMU(f, gMachines[0], photon);
        f->MU = res.MU;
        ASSERT_TRUE(res.valid) << res.warnings.join(QStringLiteral(" / ")).toStdString();
        ASSERT_GT(b.pctBlocked, 0.0);
        EXPECT_NEAR(GetMixedRxPDose(f, photon, 10.0, 10.0), f->RxDose, 1e-6 * f->RxDose);
    }
}

// A field under 1 cm of bolus whose prescription point lies 4 cm off the axis, on a beam whose
// X profiles flatten with depth: 1.00 on the axis, 1.10 at 10 cm off it at the surface and 1.00
// there at 20 cm. At 4 cm off the axis the ratio is 1 + 0.04 x (1 - depth / 20): 1.018 at
// 10 + 1 cm, where the MU reads it, and 1.020 at 10 cm, which would give the share
// 200 x 1.020 / 1.018 = 200.393 cGy instead of the prescribed 200 cGy.
struct BolusOffAxisCase
{
    const char *name;
    int32_t setupMode;
    double SSD;   // cm
    bool blocked; // an L-shaped block on the scatter road, the prescription point in its open arm
};

const BolusOffAxisCase kBolusOffAxisCases[] = {
    {"OpenSAD", 0, 90.0, false},
    {"OpenSSD", 1, 100.0, false},
    {"BlockedSAD", 0, 90.0, true},
    {"BlockedSSD", 1, 100.0, true},
};

// The depth-dose graph's share at the prescription depth of the MU the calculation found is the
// prescribed dose with bolus and an off-axis prescription point too.
TEST_F(MixedDoseTest, BolusOffAxisShareAtThePrescriptionPointIsThePrescribedDose)
{
    const auto profile = [](double depth, double edge) {
        auto p = std::make_shared<ProfileClass>();
        p->depth = depth;
        p->data = {{0.0, 1.00}, {10.0, edge}};
        p->numPoints = 2;
        return p;
    };
    photon->XOAR = std::make_shared<OARClass>();
    photon->XOAR->profile = {profile(0.0, 1.10), profile(20.0, 1.00)};
    photon->XOAR->numProfiles = 2;
    for (const BolusOffAxisCase &c : kBolusOffAxisCases) {
        SCOPED_TRACE(c.name);
        auto f = AddField(0, OpenField(photon, c.setupMode, c.SSD));
        f->bolus = 1.0;
        f->axisMode = FieldClass::kAxisOffAxis;
        f->RxOffAxisX = 4.0;
        f->RxOffAxisY = 0.0;
        if (c.blocked) {
            // The jaws less their X2, Y2 corner beyond 1.5 cm; the point lies in the arm toward
            // X2 below it.
            BlockClass &b = *f->block;
            b.numPoints = 6;
            b.x = {-5.0, 5.0, 5.0, 1.5, 1.5, -5.0};
            b.y = {-5.0, -5.0, 1.5, 1.5, 5.0, 5.0};
            b.mode = 0;
            b.name = QStringLiteral("Cerrobend");
            b.enable = true;
            b.effFieldMode = BlockClass::kEffFieldScatter;
            f->bufferDirty = true;
        }
        const FieldResult res = CalcMU(f, gMachines[0], photon);
        ASSERT_TRUE(res.valid) << res.warnings.join(QStringLiteral(" / ")).toStdString();
        ASSERT_EQ(f->block->pctBlocked > 0.0, c.blocked);
        f->MU = res.MU;
        EXPECT_NEAR(GetMixedRxPDose(f, photon, f->physDepth, f->calcDepth), f->RxDose,
                    0.0005 * f->RxDose);
    }
}

// An open 10 x 10 cm SAD field of the flat beam, drawn, its stored bounds the jaw window's
// (20 pixels per cm, the window columns 300 to 499).
std::shared_ptr<FieldClass> DrawnOpenField(const std::shared_ptr<BeamClass> &beam)
{
    auto field = OpenField(beam, 0, 100.0);
    DrawBlockedField(field->Buffer(), field);
    field->xLeft = field->hLeft;
    field->xRight = field->hLeft + field->hWidth - 1;
    field->yTop = field->vTop;
    field->yBtm = field->vTop + field->vHeight - 1;
    return field;
}

TEST(MixedDoseRadii, CastsFromTheGivenPointWithinTheStoredBounds)
{
    InitGlobals();
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = DrawnOpenField(beam);
    field->minxRadius = 3.0;
    GetMixedDoseRadii(field, 0.0, 0.0);
    EXPECT_FALSE(field->underBlock);
    EXPECT_TRUE(field->xStart);
    EXPECT_DOUBLE_EQ(field->minxRadius, 3.0);
    // 20 pixels per cm (800 pixels over 40 cm), a 0.1 cm step moves 2 pixels: ray 18 runs
    // right from column 400 and stops at column 500, on or beyond the window's last column
    // 300 + 200 - 1 = 499: 100 / 20 = 5 cm.
    EXPECT_DOUBLE_EQ(field->xcount[18], 2.0);
    EXPECT_DOUBLE_EQ(field->hCrossing[18][0], 0.0);
    EXPECT_NEAR(field->hCrossing[18][1], 5.0, 1e-12);
    // The stored bounds decide: a last column of 497 stops the ray at 498, 4.9 cm.
    field->xRight = 497;
    GetMixedDoseRadii(field, 0.0, 0.0);
    EXPECT_NEAR(field->hCrossing[18][1], 4.9, 1e-12);
    EXPECT_EQ(field->hLeft + field->hWidth - 1, 499); // the jaw window itself is kept
}

// The summed dose of several fields meets a jaw's edge where a dose point does: the jaws decide
// the side, never the pixel the point rounds to.
TEST(MixedDoseRadii, AJawsEdgeIsWhereTheJawsPutIt)
{
    InitGlobals();
    auto beam = FlatScatterBeam();
    InstalledUnit unit({beam});
    auto field = DrawnOpenField(beam);
    // X2 5 cm: the open columns end at 499. A point at x 4.99 cm, 0.01 cm inside the jaw,
    // rounds to column 400 + 99.8 = 500, beyond the last open one; at 5.0 it is on the edge.
    const struct
    {
        double x; // cm at the isocentre
        bool inside;
    } cases[] = {{4.99, true}, {5.0, false}, {-4.99, true}, {-5.0, false}};
    for (const auto &c : cases) {
        GetMixedDoseRadii(field, c.x, 0.0);
        EXPECT_EQ(field->xStart, c.inside) << "x " << c.x;
        EXPECT_EQ(field->underBlock, !c.inside) << "x " << c.x;
    }
}

} // namespace
