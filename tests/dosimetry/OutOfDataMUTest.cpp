// The MU calculation on small beams whose tables end where the test needs them: a field smaller
// than the first field size or larger than the last, the blocked road's sector integration
// reading beyond the scatter tables, kept integrations saying what fresh ones say, and dose
// points, which are not the prescription point, left out of the MU's warnings.

#include "core/ConstantTables.h"
#include "dosimetry/CalcMU.h"

#include "MUTestSupport.h"
#include "RasterTestSupport.h"
#include "beamdata/OutOfDataTestSupport.h"

#include "beamdata/OutOfData.h"
#include "dosimetry/DosePointMU.h"
#include "dosimetry/SectorIntegration.h"

#include <functional>
#include <string>
#include <vector>

using testbeams::MakeRow;
using testbeams::MakeTable;

namespace {

std::vector<std::string> Warnings(const FieldResult &res)
{
    std::vector<std::string> lines;
    for (const QString &w : res.warnings)
        lines.push_back(w.toStdString());
    return lines;
}

// The warning line of a look-up outside the data, from its first part.
std::string Outside(const char *text)
{
    return std::string(text) + "; the nearest value in the data was used.";
}

// ---- Open fields beside the ends of the field sizes ----

class OutOfDataOpenFieldTest : public mutest::GlobalsGuard
{
};

struct OpenCase
{
    const char *what;
    double jaw; // cm at the isocentre, each of the four jaws
    std::vector<std::string> warnings;
};

// The acceptance beam (MakeAcceptanceBeam) with its first field size moved from 0 to 4 cm, as a
// beam file without a zero-field column gives it: Sp, Sc (row 0 of PDD) and TMR cover 4 to
// 20 cm; the TMR's depths 5 to 10 cm. The acceptance field: SAD, SSD 90, 200 cGy at 8 cm, so
// the field at the depth of the point is the isocentre's times 98 / 100. No equivalent-square
// table: a square's equivalent square is its side.
const OpenCase kOpenCases[] = {
    // Jaws 1: Sp and TMR at 2 x 0.98 = 1.96 cm, Sc at 2 cm, all below 4 cm.
    {"smaller than the first field size",
     1.0,
     {Outside("The field size 2.0 cm lies outside the Sp table of \"6X\" (data cover 4.0 to 20.0 "
              "cm)"),
      Outside("The field size 2.0 cm lies outside the Sc table of \"6X\" (data cover 4.0 to 20.0 "
              "cm)"),
      Outside("The field size 2.0 cm lies outside the TMR table of \"6X\" (data cover 4.0 to "
              "20.0 cm)")}},
    // Jaws 12: Sp and TMR at 24 x 0.98 = 23.52 cm, Sc at 24 cm, all beyond 20 cm.
    {"larger than the last field size",
     12.0,
     {Outside("The field size 23.5 cm lies outside the Sp table of \"6X\" (data cover 4.0 to "
              "20.0 cm)"),
      Outside("The field size 24.0 cm lies outside the Sc table of \"6X\" (data cover 4.0 to "
              "20.0 cm)"),
      Outside("The field size 23.5 cm lies outside the TMR table of \"6X\" (data cover 4.0 to "
              "20.0 cm)")}},
    // Jaws 2.5 and 10: 5 x 0.98 = 4.9 and 20 x 0.98 = 19.6 cm at depth, 5 and 20 cm at the
    // isocentre, the last on the table's end: inside.
    {"small field inside", 2.5, {}},
    {"largest field inside", 10.0, {}},
};

TEST_F(OutOfDataOpenFieldTest, AFieldSizeBesideTheTablesIsSaid)
{
    for (const OpenCase &c : kOpenCases) {
        SCOPED_TRACE(c.what);
        auto beam = mutest::MakeAcceptanceBeam();
        beam->PDD[0][1] = 4.0;
        beam->TMR[0][1] = 4.0;
        auto field = mutest::MakeAcceptanceField();
        field->X1 = field->X2 = field->Y1 = field->Y2 = c.jaw;
        for (int pass = 0; pass < 2; ++pass) {
            FieldResult res = CalcMU(field, mutest::MakeMachine(), beam);
            const double mu = res.MU;
            EXPECT_EQ(Warnings(res), c.warnings) << "pass " << pass;
            EXPECT_EQ(res.valid, c.warnings.empty());
            EXPECT_GT(mu, 0.0);
        }
    }
}

// ---- The blocked road ----

// The tables of the blocked-road tests: SAR at radii 0, 2, 4, 6 cm and TAR at sides 0, 4, 8, 16
// cm, both at depths 5 and 10 cm; backscatter over the radii 0 to 6 cm; Sp and Sc over 4, 8,
// 16 cm. SAD set-up at SSD 100, jaws 5/5/5/5 (10 x 10, inside). The rays of an aperture round
// the prescription point are cast by hand: open to `open` cm, then blocked to the jaws at 8 cm
// (both in the isocentre plane). The SAR is read at radius x (100 + depth) / 100, the
// backscatter at radius x 100 / 100.
class OutOfDataBlockedTest : public rastertest::RasterTest
{
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        testbeams::AddScatterTables(*beam);
        beam->PDD = MakeTable({4, 8, 16}, {1.5}, {{100, 100, 100}});
        beam->relSc = MakeRow({0.96, 0.98, 1.02});
        beam->relSp = MakeRow({0.97, 0.99, 1.01});
        beam->Dmax = MakeRow({1.5, 1.5, 1.5});
        beam->refSp = 1.025;
        beam->refFieldSize = 10.0;
        beam->calibssd = 100.0;
        beam->calibdepth = 1.5;
        beam->calibfactor = 1.0;
        beam->SADFactor = 1.030225;
        field->RxDose = 200.0;
        field->userFactor = 1.0;
        field->rateName = field->wedgeName = field->trayName = QStringLiteral("none");
        field->miscName = QStringLiteral("none");
        field->block->enable = true;
        field->block->effFieldMode = 1;
        field->block->pctBlocked = 50.0;
        field->xStart = true;
    }

    void CastAperture(double open, double depth)
    {
        SetCircularBlock(0, 0, open);
        field->calcDepth = field->physDepth = depth;
        for (int i = 0; i < 72; ++i) {
            field->xcount[size_t(i)] = 3.0;
            for (int j = 1; j <= 2; ++j) {
                const double r = j == 1 ? open : 8.0;
                field->hCrossing[size_t(i)][size_t(j)] = r * gSinA[size_t(i)];
                field->vCrossing[size_t(i)][size_t(j)] = -r * gCosA[size_t(i)];
            }
        }
        field->bufferDirty = false;
    }
};

struct BlockedCase
{
    const char *what;
    double open;  // cm, isocentre plane
    double depth; // cm
    std::vector<std::string> warnings;
};

const BlockedCase kBlockedCases[] = {
    // SAR at 6 x 1.1 = 6.6 cm, beyond 6; backscatter at 6 cm, the row's end: inside.
    {"aperture beyond the SAR table's radii",
     6.0,
     10.0,
     {Outside("The radius 6.6 cm lies outside the SAR table of \"6X\" (data cover 0.0 to 6.0 "
              "cm)")}},
    // SAR at 3.3 cm; the jaw edge at 8 cm opens no stretch that closes: nothing read there.
    {"aperture inside, jaws beyond the radii", 3.0, 10.0, {}},
    // 12 cm deep, beyond the depths 5 to 10 of SAR and TAR (the zero-field TAR is read there
    // too); SAR radius 3 x 1.12 = 3.36 cm, inside.
    {"prescription deeper than the scatter tables",
     3.0,
     12.0,
     {Outside("The depth 12.0 cm lies outside the SAR table of \"6X\" (data cover 5.0 to 10.0 "
              "cm)"),
      Outside("The depth 12.0 cm lies outside the TAR table of \"6X\" (data cover 5.0 to 10.0 "
              "cm)")}},
};

TEST_F(OutOfDataBlockedTest, KeptIntegrationsSayWhatFreshOnesSay)
{
    for (const BlockedCase &c : kBlockedCases) {
        SCOPED_TRACE(c.what);
        CastAperture(c.open, c.depth);
        // The fresh integration's look-ups, then the same inputs again: taken from what was
        // kept, with the same entries.
        std::vector<OutOfDataEntry> fresh;
        {
            const OutOfDataScope scope;
            RxCalcEffectiveFieldTARUncached(field, beam, c.depth, c.depth, 0.0);
            fresh = scope.Entries();
        }
        EXPECT_EQ(fresh.size(), c.warnings.size());
        for (int pass = 0; pass < 2; ++pass) {
            const OutOfDataScope scope;
            RxCalcEffectiveFieldTAR(field, beam, c.depth, c.depth, 0.0);
            EXPECT_EQ(scope.Entries(), fresh) << "pass " << pass;
        }

        // The block editor's drawing integrates without recording; the MU that follows takes
        // the kept result and still names what it read outside the data, every time.
        RxCalcEffectiveFieldTAR(field, beam, c.depth, c.depth, 0.0);
        for (int pass = 0; pass < 2; ++pass) {
            FieldResult res = CalcMU(field, unit, beam);
            const double mu = res.MU;
            EXPECT_EQ(Warnings(res), c.warnings) << "pass " << pass;
            EXPECT_EQ(res.valid, c.warnings.empty());
            EXPECT_GT(mu, 0.0);
        }
    }
}

// A beam renamed with its tables unchanged takes the kept integration; its look-ups outside the
// data name the beam as the calculation knows it.
TEST_F(OutOfDataBlockedTest, AKeptIntegrationNamesTheBeamOfTheCalculation)
{
    CastAperture(6.0, 10.0);
    RxCalcEffectiveFieldTAR(field, beam, 10.0, 10.0, 0.0);
    beam->name = QStringLiteral("6X B");
    FieldResult res = CalcMU(field, unit, beam);
    EXPECT_EQ(Warnings(res), std::vector<std::string>{Outside(
                                 "The radius 6.6 cm lies outside the SAR table of \"6X B\" (data "
                                 "cover 0.0 to 6.0 cm)")});
}

// ---- Dose points ----

// The acceptance field on MakePhotonBeam (its one X off-axis profile covers 0 to 10 cm) with a
// dose point 15 cm off axis: the point's off-axis ratio is read beyond the profile, but the
// point is not the prescription point, so the MU stays valid. A caller that records around the
// dose points sees the point's look-up.
TEST_F(OutOfDataOpenFieldTest, DosePointsAreNotInTheMUsWarnings)
{
    auto beam = mutest::MakePhotonBeam();
    auto field = mutest::MakeAcceptanceField();
    auto point = std::make_shared<DosePointClass>();
    point->x = 15.0;
    point->SSD = 90.0;
    point->calcDepth = point->physDepth = 8.0;
    field->dosePoint = {point};
    field->numDosePoints = 1;

    FieldResult res = CalcMU(field, mutest::MakeMachine(), beam);
    const double mu = res.MU;
    EXPECT_NEAR(mu, 224.9994, 0.00005);
    EXPECT_TRUE(res.valid);
    EXPECT_TRUE(res.warnings.isEmpty()) << res.warnings.join('\n').toStdString();

    const OutOfDataScope scope;
    CalcDosePointDoses(field, beam, mu, res.factors);
    OutOfDataEntry expected;
    expected.table = QStringLiteral("X off-axis profiles");
    expected.beam = QStringLiteral("6X");
    expected.quantity = OutOfDataQuantity::OffAxisDistance;
    expected.value = 15.0;
    expected.first = 0.0;
    expected.last = 10.0;
    EXPECT_EQ(scope.Entries(), std::vector<OutOfDataEntry>{expected});
}

// The dose-point loop marks each point with its own look-ups outside the data: the point 15 cm
// off axis beyond the 0 to 10 cm profile, the point on the axis none.
TEST_F(OutOfDataOpenFieldTest, EachDosePointCarriesItsOwnLookUpsOutsideTheData)
{
    auto beam = mutest::MakePhotonBeam();
    auto field = mutest::MakeAcceptanceField();
    auto outside = std::make_shared<DosePointClass>();
    outside->x = 15.0;
    auto inside = std::make_shared<DosePointClass>();
    inside->x = 0.0;
    for (const auto &p : {outside, inside}) {
        p->SSD = 90.0;
        p->calcDepth = p->physDepth = 8.0;
        p->outOfData = QStringList{QStringLiteral("left from an earlier calculation")};
    }
    field->dosePoint = {outside, inside};
    field->numDosePoints = 2;

    FieldResult res = CalcMU(field, mutest::MakeMachine(), beam);
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_EQ(outside->outOfData,
              QStringList{QString::fromStdString(
                  Outside("The off-axis distance 15.0 cm lies outside the X off-axis profiles of "
                          "\"6X\" (data cover 0.0 to 10.0 cm)"))});
    EXPECT_TRUE(inside->outOfData.isEmpty()) << inside->outOfData.join('\n').toStdString();
}

} // namespace

namespace {

bool HasWarning(const FieldResult &res, const std::string &text)
{
    for (const QString &w : res.warnings)
        if (w.toStdString() == text)
            return true;
    return false;
}

// The physical wedge "W30" of MakePhotonBeam: factors over squares 5 to 20 cm, and here an
// off-axis table over -10 to 10 cm toward the thick end. The acceptance field's 12 x 12 square
// on the axis lies inside both; a 4 x 4 square lies below the factor table, and a prescription
// point 12 cm toward the thick end beyond the off-axis table: each is said, and the MU invalid.
TEST_F(OutOfDataOpenFieldTest, WedgeTablesBeyondTheirEndsAreSaid)
{
    auto beam = mutest::MakePhotonBeam();
    auto field = mutest::MakeAcceptanceField();
    field->wedgeName = QStringLiteral("W30");
    field->wedgeOrientation = FieldClass::kWedgeHeelX2;
    for (const auto &m : beam->modifiers) {
        if (m && m->name == QStringLiteral("W30")) {
            m->offaxisDistance = {-10.0, 0.0, 10.0};
            m->offaxisFactor = {1.05, 1.0, 0.95};
        }
    }
    const auto machine = mutest::MakeMachine();
    const std::string factorTable =
        Outside("The field size 4.0 cm lies outside the factor table of wedge \"W30\" of \"6X\" "
                "(data cover 5.0 to 20.0 cm)");
    const std::string offAxisTable =
        Outside("The off-axis distance 12.0 cm lies outside the off-axis table of wedge \"W30\" "
                "of \"6X\" (data cover -10.0 to 10.0 cm)");

    FieldResult res = CalcMU(field, machine, beam);
    EXPECT_FALSE(HasWarning(res, factorTable));
    EXPECT_FALSE(HasWarning(res, offAxisTable));
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();

    field->X1 = field->X2 = field->Y1 = field->Y2 = 2.0;
    res = CalcMU(field, machine, beam);
    EXPECT_TRUE(HasWarning(res, factorTable)) << res.warnings.join('\n').toStdString();
    EXPECT_FALSE(res.valid);

    field->X1 = field->X2 = field->Y1 = field->Y2 = 6.0;
    field->axisMode = FieldClass::kAxisOffAxis;
    field->RxOffAxisX = 12.0;
    res = CalcMU(field, machine, beam);
    EXPECT_TRUE(HasWarning(res, offAxisTable)) << res.warnings.join('\n').toStdString();
    EXPECT_FALSE(res.valid);
}

} // namespace
