// Look-ups outside the beam data: the interval search marks an argument outside its axis, the
// named look-ups of the bundled sample data record which table, quantity and range, the recorder
// keeps one entry per look-up, and the MU calculation turns them into warning lines that make
// the MU invalid, on the field list and the calculation sheet alike.
//
// Ranges of the sample files ("data/Vek Beam Data/1 Sample Linac"):
//   "01 Photon 6 MV.txt": fieldSize 0.0 to 85.0 cm (PDD, TMR, TAR, Sp, Sc, Dmax, BSF), depths
//   (row1 to row22) 0.00 to 30.00 cm; SAR and the BSF over radius at the radii of those fields,
//   0 to 85 / sqrt(pi) = 47.956 cm; X and Y off-axis profiles at 1.5, 5.0, 10.0 and 20.0 cm
//   deep, each with points from 0.0 to 28.0 cm.
//   "05 Electron 12 MeV.txt": cone "10x10" depths 0.00 to 8.00 cm (row17 reads 3.4 %), SSDs
//   100.0 to 120.0 cm (output factor 1.000 at SSD 100).

#include "BeamDataTestSupport.h"
#include "OutOfDataTestSupport.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "beamdata/OutOfData.h"
#include "beamdata/TableInterpolation.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldWarnings.h"
#include "dosimetry/OffAxisRatio.h"
#include "present/FieldListRow.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- The interval search ----

struct BracketCase
{
    double x;
    bool outside;
};

// Axis 0, 2, 5: below 0 and beyond 5 lie outside; both ends lie inside, though 5 is clamped to
// the last entry; a NaN is meaningless, not outside.
const BracketCase kBracketCases[] = {
    {-0.5, true}, {0.0, false},  {1.0, false},    {2.0, false},     {4.999, false},
    {5.0, false}, {5.001, true}, {1.0e300, true}, {-1.0e300, true}, {kNaN, false},
};

TEST(OutOfDataBracket, OnlyAnArgumentBelowTheFirstOrBeyondTheLastLiesOutside)
{
    const std::vector<double> axis{0.0, 2.0, 5.0};
    const auto at = [&axis](int32_t k) { return axis[size_t(k)]; };
    for (const BracketCase &c : kBracketCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(SearchInterval(at, 0, 2, c.x).outside, c.outside);
        EXPECT_EQ(SearchNonDecreasingInterval(at, 0, 2, c.x).outside, c.outside);
    }
    // One entry: only that abscissa lies inside.
    EXPECT_FALSE(SearchInterval(at, 1, 1, 2.0).outside);
    EXPECT_TRUE(SearchInterval(at, 1, 1, 1.9).outside);
    EXPECT_TRUE(SearchNonDecreasingInterval(at, 1, 1, 2.1).outside);
}

// ---- The recorder ----

OutOfDataEntry Entry(const char *table, const char *beam, OutOfDataQuantity quantity, double value,
                     double first, double last)
{
    OutOfDataEntry e;
    e.table = QString::fromLatin1(table);
    e.beam = QString::fromLatin1(beam);
    e.quantity = quantity;
    e.value = value;
    e.first = first;
    e.last = last;
    return e;
}

OutOfDataSource Source(const char *table, const QString *beam)
{
    OutOfDataSource source;
    source.table = table;
    source.beam = beam;
    return source;
}

TEST(OutOfDataScope, RecordsOnlyWhileOpenAndIntoTheInnermostScope)
{
    const QString beam = QStringLiteral("6X");
    const OutOfDataSource tmr = Source("TMR table", &beam);
    EXPECT_FALSE(IsRecordingOutOfData());
    NoteOutOfData(tmr, OutOfDataQuantity::Depth, 35.0, 0.0, 30.0);

    OutOfDataScope outer;
    EXPECT_TRUE(IsRecordingOutOfData());
    EXPECT_TRUE(outer.Entries().empty());
    std::vector<OutOfDataEntry> inner;
    {
        OutOfDataScope capture;
        NoteOutOfData(tmr, OutOfDataQuantity::Depth, 35.0, 0.0, 30.0);
        inner = capture.Entries();
    }
    const std::vector<OutOfDataEntry> expected{
        Entry("TMR table", "6X", OutOfDataQuantity::Depth, 35.0, 0.0, 30.0)};
    EXPECT_EQ(inner, expected);
    EXPECT_TRUE(outer.Entries().empty());
    ReplayOutOfData(inner);
    EXPECT_EQ(outer.Entries(), expected);

    // A source without a table name, an argument inside, at an end, past an end by rounding
    // only, or NaN: nothing.
    NoteOutOfData(OutOfDataSource(), OutOfDataQuantity::Depth, 35.0, 0.0, 30.0);
    for (double inside : {0.0, 12.0, 30.0, 30.0 + 1.0e-12, -1.0e-12, kNaN})
        NoteOutOfData(tmr, OutOfDataQuantity::FieldSize, inside, 0.0, 30.0);
    EXPECT_EQ(outer.Entries(), expected);
}

TEST(OutOfDataScope, OneEntryPerLookUpWithTheArgumentFarthestFromTheData)
{
    const QString beam = QStringLiteral("6X");
    const QString cone = QStringLiteral("10x10");
    OutOfDataSource sar = Source("SAR table", &beam);
    OutOfDataSource conePDD = Source("depth-dose table of cone", &beam);
    conePDD.part = &cone;
    OutOfDataScope scope;
    // A sweep of radii beyond the SAR table: one entry, the farthest radius.
    for (double r : {23.0, 25.0, 24.0})
        NoteOutOfData(sar, OutOfDataQuantity::Radius, r, 0.0, 22.5);
    // The same cone table on both sides of its depths: two entries; again on the low side.
    NoteOutOfData(conePDD, OutOfDataQuantity::Depth, 9.0, 1.0, 8.0);
    NoteOutOfData(conePDD, OutOfDataQuantity::Depth, 0.5, 1.0, 8.0);
    NoteOutOfData(conePDD, OutOfDataQuantity::Depth, 0.2, 1.0, 8.0);
    // Another beam's table of the same kind is another look-up.
    const QString other = QStringLiteral("18X");
    NoteOutOfData(Source("SAR table", &other), OutOfDataQuantity::Radius, 23.0, 0.0, 22.5);

    const std::vector<OutOfDataEntry> expected{
        Entry("SAR table", "6X", OutOfDataQuantity::Radius, 25.0, 0.0, 22.5),
        Entry("depth-dose table of cone \"10x10\"", "6X", OutOfDataQuantity::Depth, 9.0, 1.0, 8.0),
        Entry("depth-dose table of cone \"10x10\"", "6X", OutOfDataQuantity::Depth, 0.2, 1.0, 8.0),
        Entry("SAR table", "18X", OutOfDataQuantity::Radius, 23.0, 0.0, 22.5),
    };
    EXPECT_EQ(scope.Entries(), expected);
}

struct WarningCase
{
    OutOfDataEntry entry;
    const char *text;
};

TEST(OutOfDataWarning, NamesTheQuantityTheTableTheBeamAndTheRange)
{
    const WarningCase cases[] = {
        {Entry("depth-dose table of cone \"10x10\"", "12 MeV", OutOfDataQuantity::Depth, 10.0, 0.0,
               8.0),
         "The depth 10.0 cm lies outside the depth-dose table of cone \"10x10\" of \"12 MeV\" "
         "(data cover 0.0 to 8.0 cm); the nearest value in the data was used."},
        {Entry("Sc table", "6X", OutOfDataQuantity::FieldSize, 2.0, 4.0, 40.0),
         "The field size 2.0 cm lies outside the Sc table of \"6X\" (data cover 4.0 to 40.0 cm); "
         "the nearest value in the data was used."},
        {Entry("SAR table", "6X", OutOfDataQuantity::Radius, 25.0, 0.0, 40.0 / std::sqrt(M_PI)),
         "The radius 25.0 cm lies outside the SAR table of \"6X\" (data cover 0.0 to 22.6 cm); "
         "the nearest value in the data was used."},
        {Entry("X off-axis profiles", "6 MV", OutOfDataQuantity::OffAxisDistance, std::sqrt(800.0),
               0.0, 28.0),
         "The off-axis distance 28.3 cm lies outside the X off-axis profiles of \"6 MV\" (data "
         "cover 0.0 to 28.0 cm); the nearest value in the data was used."},
        {Entry("output-factor table of cone \"6x6\"", "9E", OutOfDataQuantity::SSD, 95.0, 100.0,
               120.0),
         "The SSD 95.0 cm lies outside the output-factor table of cone \"6x6\" of \"9E\" (data "
         "cover 100.0 to 120.0 cm); the nearest value in the data was used."},
        // One decimal would show 8.04 as the end of the range, 8.0: two are shown.
        {Entry("TMR table", "6X", OutOfDataQuantity::Depth, 8.04, 0.0, 8.0),
         "The depth 8.04 cm lies outside the TMR table of \"6X\" (data cover 0.0 to 8.0 cm); the "
         "nearest value in the data was used."},
        // A table whose beam the look-up did not know.
        {Entry("depth-dose table of cone \"10x10\"", "", OutOfDataQuantity::Depth, 9.5, 0.0, 8.0),
         "The depth 9.5 cm lies outside the depth-dose table of cone \"10x10\" (data cover 0.0 to "
         "8.0 cm); the nearest value in the data was used."},
    };
    QStringList expected;
    std::vector<OutOfDataEntry> entries;
    for (const WarningCase &c : cases) {
        EXPECT_EQ(OutOfDataWarning(c.entry).toStdString(), std::string(c.text));
        entries.push_back(c.entry);
        expected << QString::fromLatin1(c.text);
    }
    EXPECT_EQ(OutOfDataWarnings(entries), expected);
}

// A warning asked for again (the same look-up on every recalculation) reads the same; so does
// each of more look-ups than are kept at once, asked for in turn twice over, and two entries a
// bit apart keep texts of their own.
TEST(OutOfDataWarning, RepeatedLookUpsReadTheSame)
{
    // Depth v cm beyond a depth-dose table covering 0 to 30 cm: "v.0" against "30.0" differ at
    // one decimal, so one is shown.
    const auto text = [](int32_t v) {
        return QStringLiteral("The depth %1.0 cm lies outside the depth-dose table of \"6 MV\" "
                              "(data cover 0.0 to 30.0 cm); the nearest value in the data was "
                              "used.")
            .arg(v);
    };
    for (int round = 0; round < 2; ++round)
        for (int32_t v = 31; v <= 130; ++v)
            EXPECT_EQ(OutOfDataWarning(Entry("depth-dose table", "6 MV", OutOfDataQuantity::Depth,
                                             double(v), 0.0, 30.0)),
                      text(v))
                << v;
    // 8.04 shows two decimals against the range end 8.0 ("8.0" equal at one, "8.04" and "8.00"
    // differ at two); the double just above 8.0 equals 8.0 at one to five decimals, so the
    // longest mask, six, is shown: "8.000000".
    const double above = std::nextafter(8.0, 9.0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(
            OutOfDataWarning(Entry("TMR table", "6X", OutOfDataQuantity::Depth, 8.04, 0.0, 8.0)),
            QStringLiteral("The depth 8.04 cm lies outside the TMR table of \"6X\" (data "
                           "cover 0.0 to 8.0 cm); the nearest value in the data was used."));
        EXPECT_EQ(
            OutOfDataWarning(Entry("TMR table", "6X", OutOfDataQuantity::Depth, above, 0.0, 8.0)),
            QStringLiteral("The depth 8.000000 cm lies outside the TMR table of \"6X\" "
                           "(data cover 0.0 to 8.0 cm); the nearest value in the data was "
                           "used."));
    }
}

// ---- The bundled sample data ----

class SampleOutOfData : public SampleBeamDataTest
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (HasFatalFailure())
            return;
        linac = gMachines[0];
        photon = Beam("6 MV");
        electron = Beam("12 MeV");
        ASSERT_TRUE(photon && electron);
        const int32_t c = GetConeIndex(electron, QStringLiteral("10x10"));
        ASSERT_GE(c, 0);
        cone = electron->cone[size_t(c)];
    }

public:
    // Read by the case tables below.
    std::shared_ptr<BeamClass> Beam(const char *name) const
    {
        const int32_t i = GetBeamIndex(linac, QString::fromLatin1(name));
        return i < 0 ? nullptr : linac->beam[size_t(i)];
    }

    // A field on the sample linac's beam, with the start values of a new field: 200 cGy at
    // depth (calculation and physical depth alike), no modifiers, central axis.
    std::shared_ptr<FieldClass> Field(const std::shared_ptr<BeamClass> &beam, int32_t setupMode,
                                      double SSD, double jaw, double depth) const
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = beam->modality;
        field->machineName = linac->name;
        field->beamName[size_t(beam->modality)] = beam->name;
        field->setupMode = setupMode;
        field->SSD = SSD;
        field->fsMode = FieldClass::kFSAtIsocenter;
        field->X1 = field->X2 = field->Y1 = field->Y2 = jaw;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = depth;
        field->bolus = 0.0;
        field->bufferDirty = false;
        field->wedgeName = field->trayName = field->miscName = QStringLiteral("none");
        field->cutoutName = field->rateName = QStringLiteral("none");
        if (beam->modality == BeamClass::kModalityElectron)
            field->coneName = QStringLiteral("10x10");
        return field;
    }

    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> photon;
    std::shared_ptr<BeamClass> electron;
    std::shared_ptr<ConeClass> cone;
};

struct LookUpCase
{
    const char *what;
    std::function<void(const SampleOutOfData &)> lookUp;
    // The expected entry; table empty for none.
    OutOfDataEntry entry;
};

const double kLastRadius = 85.0 / std::sqrt(M_PI); // cm, 47.956

// Each named look-up, outside and at the ends of its sample table.
const LookUpCase kLookUps[] = {
    {"TMR beyond the last depth",
     [](const SampleOutOfData &s) { InterpolateTMR(s.photon, 35.0, 10.0); },
     Entry("TMR table", "6 MV", OutOfDataQuantity::Depth, 35.0, 0.0, 30.0)},
    {"TMR beyond the last field size",
     [](const SampleOutOfData &s) { InterpolateTMR(s.photon, 10.0, 90.0); },
     Entry("TMR table", "6 MV", OutOfDataQuantity::FieldSize, 90.0, 0.0, 85.0)},
    {"TMR at the last depth and field size",
     [](const SampleOutOfData &s) { InterpolateTMR(s.photon, 30.0, 85.0); }, OutOfDataEntry()},
    {"TMR at the zero-field column the loader derived",
     [](const SampleOutOfData &s) { InterpolateTMR(s.photon, 0.0, 0.0); }, OutOfDataEntry()},
    {"TMR at a depth that is not a number",
     [](const SampleOutOfData &s) { InterpolateTMR(s.photon, kNaN, 10.0); }, OutOfDataEntry()},
    {"PDD beyond the last depth",
     [](const SampleOutOfData &s) { InterpolatePDD(s.photon, 32.0, 32.0, 0.0, 10.0); },
     Entry("PDD table", "6 MV", OutOfDataQuantity::Depth, 32.0, 0.0, 30.0)},
    {"TAR beyond the last field size",
     [](const SampleOutOfData &s) { InterpolateTAR(s.photon, 10.0, 95.0); },
     Entry("TAR table", "6 MV", OutOfDataQuantity::FieldSize, 95.0, 0.0, 85.0)},
    {"SAR beyond the last radius",
     [](const SampleOutOfData &s) { InterpolateSAR(s.photon, 10.0, 50.0); },
     Entry("SAR table", "6 MV", OutOfDataQuantity::Radius, 50.0, 0.0, kLastRadius)},
    {"Sp beyond the last field size",
     [](const SampleOutOfData &s) { InterpolateSp(s.photon, 86.0); },
     Entry("Sp table", "6 MV", OutOfDataQuantity::FieldSize, 86.0, 0.0, 85.0)},
    {"Sc beyond the last field size",
     [](const SampleOutOfData &s) { InterpolateSc(s.photon, 87.0); },
     Entry("Sc table", "6 MV", OutOfDataQuantity::FieldSize, 87.0, 0.0, 85.0)},
    {"Dmax beyond the last field size",
     [](const SampleOutOfData &s) { InterpolateDmax(s.photon, 90.0); },
     Entry("Dmax table", "6 MV", OutOfDataQuantity::FieldSize, 90.0, 0.0, 85.0)},
    {"BSF beyond the last radius",
     [](const SampleOutOfData &s) { InterpolateBSFCF(s.photon, 49.0); },
     Entry("BSF table", "6 MV", OutOfDataQuantity::Radius, 49.0, 0.0, kLastRadius)},
    {"BSF beyond the last field size",
     [](const SampleOutOfData &s) { InterpolateBSFRF(s.photon, 86.0); },
     Entry("BSF table", "6 MV", OutOfDataQuantity::FieldSize, 86.0, 0.0, 85.0)},
    {"cone depth dose beyond the last depth",
     [](const SampleOutOfData &s) { InterpolateConePDD(s.cone, 10.0, &s.electron->name); },
     Entry("depth-dose table of cone \"10x10\"", "12 MeV", OutOfDataQuantity::Depth, 10.0, 0.0,
           8.0)},
    {"cone depth dose at the last depth",
     [](const SampleOutOfData &s) { InterpolateConePDD(s.cone, 8.0, &s.electron->name); },
     OutOfDataEntry()},
    {"cone output factor below the first SSD",
     [](const SampleOutOfData &s) { InterpolateConeOF(s.cone, 95.0, &s.electron->name); },
     Entry("output-factor table of cone \"10x10\"", "12 MeV", OutOfDataQuantity::SSD, 95.0, 100.0,
           120.0)},
    {"cone output factor beyond the last SSD",
     [](const SampleOutOfData &s) { InterpolateConeOF(s.cone, 125.0, &s.electron->name); },
     Entry("output-factor table of cone \"10x10\"", "12 MeV", OutOfDataQuantity::SSD, 125.0, 100.0,
           120.0)},
    {"cone output factor at the first and last SSD",
     [](const SampleOutOfData &s) {
         InterpolateConeOF(s.cone, 100.0, &s.electron->name);
         InterpolateConeOF(s.cone, 120.0, &s.electron->name);
     },
     OutOfDataEntry()},
    // A point on the X axis: the Y profiles have weight 0 and record nothing.
    {"off-axis point beyond the profiles' points",
     [](const SampleOutOfData &s) { CalcOARFactor(s.photon, 10.0, 30.0, 0.0); },
     Entry("X off-axis profiles", "6 MV", OutOfDataQuantity::OffAxisDistance, 30.0, 0.0, 28.0)},
    {"off-axis point deeper than the deepest profile",
     [](const SampleOutOfData &s) { CalcOARFactor(s.photon, 25.0, 0.0, -5.0); },
     Entry("Y off-axis profiles", "6 MV", OutOfDataQuantity::Depth, 25.0, 1.5, 20.0)},
    {"off-axis point shallower than the first profile",
     [](const SampleOutOfData &s) { CalcOARFactor(s.photon, 1.0, 5.0, 0.0); },
     Entry("X off-axis profiles", "6 MV", OutOfDataQuantity::Depth, 1.0, 1.5, 20.0)},
    {"off-axis point at the last point of the deepest profile",
     [](const SampleOutOfData &s) { CalcOARFactor(s.photon, 20.0, 28.0, 0.0); }, OutOfDataEntry()},
};

TEST_F(SampleOutOfData, EachNamedLookUpRecordsItsTableOutsideTheData)
{
    for (const LookUpCase &c : kLookUps) {
        SCOPED_TRACE(c.what);
        OutOfDataScope scope;
        c.lookUp(*this);
        std::vector<OutOfDataEntry> expected;
        if (!c.entry.table.isEmpty())
            expected.push_back(c.entry);
        EXPECT_EQ(scope.Entries().size(), expected.size());
        for (size_t k = 0; k < std::min(expected.size(), scope.Entries().size()); ++k) {
            const OutOfDataEntry &got = scope.Entries()[k];
            EXPECT_EQ(got.table, expected[k].table);
            EXPECT_EQ(got.beam, expected[k].beam);
            EXPECT_EQ(got.quantity, expected[k].quantity);
            EXPECT_DOUBLE_EQ(got.value, expected[k].value);
            EXPECT_DOUBLE_EQ(got.first, expected[k].first);
            // The loader's sqrt(pi) has 11 digits.
            EXPECT_NEAR(got.last, expected[k].last, 1e-8);
        }
    }
}

struct MUCase
{
    const char *what;
    std::function<std::shared_ptr<FieldClass>(const SampleOutOfData &)> field;
    std::vector<const char *> warnings;
    // A cause of the road itself, said before the look-ups outside the data; none when empty.
    const char *roadCause = "";
};

const char kNearest[] = "; the nearest value in the data was used.";

std::string Warning(const char *text)
{
    return std::string(text) + kNearest;
}

// Fields of the prescription point's roads, outside and at the edges of the sample data.
const MUCase kMUCases[] = {
    // 12 MeV, cone 10x10, 200 cGy at 10 cm: beyond the cone's depths (0 to 8 cm), and so
    // beyond the beam's practical range (6.32 cm) too.
    {"electron depth beyond the cone's depth-dose table",
     [](const SampleOutOfData &s) { return s.Field(s.electron, 1, 100.0, 7.0, 10.0); },
     {"The depth 10.0 cm lies outside the depth-dose table of cone \"10x10\" of \"12 MeV\" (data "
      "cover 0.0 to 8.0 cm)"},
     "The prescription depth (10.00 cm) lies beyond the practical range of \"12 MeV\" (Rp 6.32 "
     "cm): the depth dose there is the photon tail, not the electrons' dose."},
    // The cone table's last depth lies in the data, but beyond the practical range.
    {"electron depth at the cone table's last depth",
     [](const SampleOutOfData &s) { return s.Field(s.electron, 1, 100.0, 7.0, 8.0); },
     {},
     "The prescription depth (8.00 cm) lies beyond the practical range of \"12 MeV\" (Rp 6.32 "
     "cm): the depth dose there is the photon tail, not the electrons' dose."},
    // Just beyond Rp: the depth is printed as finely as Rp, so it never reads as Rp or less.
    {"electron depth just beyond the practical range",
     [](const SampleOutOfData &s) { return s.Field(s.electron, 1, 100.0, 7.0, 6.33); },
     {},
     "The prescription depth (6.33 cm) lies beyond the practical range of \"12 MeV\" (Rp 6.32 "
     "cm): the depth dose there is the photon tail, not the electrons' dose."},
    {"electron depth inside the practical range",
     [](const SampleOutOfData &s) { return s.Field(s.electron, 1, 100.0, 7.0, 6.0); },
     {}},
    // SSD 95 below the cone's SSDs (100 to 120 cm), 3 cm deep.
    {"electron SSD below the cone's output-factor table",
     [](const SampleOutOfData &s) { return s.Field(s.electron, 1, 95.0, 7.0, 3.0); },
     {"The SSD 95.0 cm lies outside the output-factor table of cone \"10x10\" of \"12 MeV\" (data "
      "cover 100.0 to 120.0 cm)"}},
    // 6 MV SSD 250, jaws 20 (40 x 40 at the isocentre), 10 cm deep: at the skin the field is
    // 100 x 100, equivalent square 100 (4A/P: beyond the equivalent-square table's 40), beyond
    // the tables' last field size (85). Sp and the PDD are read at 100, Sc at the isocentre's 40
    // (inside); the F factor's TARs at 100 x 260 / 250 = 104 and 100 x 110 / 100 = 110, one
    // entry that keeps the farther.
    {"photon field larger than the tables' last field size",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 1, 250.0, 20.0, 10.0); },
     {"The field size 100.0 cm lies outside the Sp table of \"6 MV\" (data cover 0.0 to 85.0 "
      "cm)",
      "The field size 110.0 cm lies outside the TAR table of \"6 MV\" (data cover 0.0 to 85.0 "
      "cm)",
      "The field size 100.0 cm lies outside the PDD table of \"6 MV\" (data cover 0.0 to 85.0 "
      "cm)"}},
    // The largest field, SAD, 10 cm deep (at 110 cm the field is 44 x 44), and at SSD 100 (F at
    // the calibration SSD reads no table): inside the data.
    {"largest photon field on the SAD road",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 0, 100.0, 20.0, 10.0); },
     {}},
    {"largest photon field at the calibration SSD",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 1, 100.0, 20.0, 10.0); },
     {}},
    // 6 MV SAD, 10 x 10, SSD 90, 35 cm deep: beyond the last row (30 cm); the field at 125 cm
    // is 12.5 x 12.5, inside.
    {"photon SAD depth beyond the last row",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 0, 90.0, 5.0, 35.0); },
     {"The depth 35.0 cm lies outside the TMR table of \"6 MV\" (data cover 0.0 to 30.0 cm)"}},
    // 6 MV SSD 100, 10 x 10, 32 cm deep: the PDD is read beyond 30 cm. At the calibration SSD
    // the F factor is 1 and reads no TAR.
    {"photon SSD depth beyond the last row",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 1, 100.0, 5.0, 32.0); },
     {"The depth 32.0 cm lies outside the PDD table of \"6 MV\" (data cover 0.0 to 30.0 cm)"}},
    // At SSD 110 the F factor reads the TAR beyond 30 cm too, before the PDD.
    {"photon SSD depth beyond the last row away from the calibration SSD",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 1, 110.0, 5.0, 32.0); },
     {"The depth 32.0 cm lies outside the TAR table of \"6 MV\" (data cover 0.0 to 30.0 cm)",
      "The depth 32.0 cm lies outside the PDD table of \"6 MV\" (data cover 0.0 to 30.0 cm)"}},
    {"photon SSD field inside the data",
     [](const SampleOutOfData &s) { return s.Field(s.photon, 1, 100.0, 5.0, 10.0); },
     {}},
    // The corner of the largest field, (20, 20) cm off axis at 10 cm (a profile's depth), SSD
    // 90: r = sqrt(800) = 28.28 cm, beyond both profile sets' points (0 to 28 cm); the point
    // lies on the diagonal, so both sets enter the blend. The corner lies on the jaws' edges, in
    // the penumbra, which the road names first.
    {"off-axis point beyond the profiles",
     [](const SampleOutOfData &s) {
         auto f = s.Field(s.photon, 0, 90.0, 20.0, 10.0);
         f->axisMode = FieldClass::kAxisOffAxis;
         f->RxOffAxisX = 20.0;
         f->RxOffAxisY = 20.0;
         return f;
     },
     {"The off-axis distance 28.3 cm lies outside the X off-axis profiles of \"6 MV\" (data cover "
      "0.0 to 28.0 cm)",
      "The off-axis distance 28.3 cm lies outside the Y off-axis profiles of \"6 MV\" (data cover "
      "0.0 to 28.0 cm)"},
     "The prescription point (X 20.0, Y 20.0 cm) lies outside the jaw opening (X -20.0 to 20.0, "
     "Y -20.0 to 20.0 cm at the isocentre); the open-field MU does not hold there."},
    {"off-axis point inside the profiles",
     [](const SampleOutOfData &s) {
         auto f = s.Field(s.photon, 0, 90.0, 20.0, 10.0);
         f->axisMode = FieldClass::kAxisOffAxis;
         f->RxOffAxisX = 15.0;
         f->RxOffAxisY = -15.0;
         return f;
     },
     {}},
};

TEST_F(SampleOutOfData, APrescriptionOutsideTheDataIsSaidAndTheMUIsInvalid)
{
    for (const MUCase &c : kMUCases) {
        SCOPED_TRACE(c.what);
        const auto field = c.field(*this);
        const auto beam = field->modality == 0 ? photon : electron;
        std::vector<std::string> expected;
        if (*c.roadCause)
            expected.push_back(c.roadCause);
        for (const char *w : c.warnings)
            expected.push_back(Warning(w));
        // The second calculation of the same field says the same.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            FieldResult res = CalcMU(field, linac, beam);
            const double mu = res.MU;
            std::vector<std::string> got;
            for (const QString &w : res.warnings)
                got.push_back(w.toStdString());
            EXPECT_EQ(got, expected);
            EXPECT_EQ(res.valid, expected.empty());
            // The clamped value still forms an MU, shown invalid.
            EXPECT_GT(mu, 0.0);
            EXPECT_FALSE(res.formula.isEmpty());
        }
    }
}

// The value at the end of the table is kept: 12 MeV, cone 10x10 at SSD 100 (output factor
// 1.000), calibration 1.000 cGy/MU, 200 cGy at 10 cm read at the last depth, 8 cm: 3.4 %.
// MU = 200 / (1.000 x 0.034 x 1.000) = 5882.3529, on the result, the field list and the sheet.
TEST_F(SampleOutOfData, TheElectronMUBeyondTheConeTableIsShownInvalidEverywhere)
{
    const auto field = Field(electron, 1, 100.0, 7.0, 10.0);
    const QString warning = QStringLiteral(
        "The depth 10.0 cm lies outside the depth-dose table of cone \"10x10\" of \"12 MeV\" "
        "(data cover 0.0 to 8.0 cm); the nearest value in the data was used.");
    const FieldResult res = CalcMU(field, linac, electron);
    EXPECT_NEAR(res.MU, 5882.3529, 1e-4);
    EXPECT_NEAR(res.factors.EPDD, 0.034, 1e-12);
    EXPECT_FALSE(res.valid);

    const FieldListRow row = MakeFieldListRow(field);
    EXPECT_FALSE(row.valid);
    EXPECT_EQ(row.cells[FieldListRow::kMUColumn], QStringLiteral("5882"));

    auto setup = std::make_shared<SetupClass>();
    setup->pPatient = std::make_shared<PatientClass>();
    setup->pMachine = linac;
    setup->pBeam = electron;
    setup->pField = field;
    const QString sheet = ValidateEverything(setup, res);
    EXPECT_TRUE(sheet.contains(warning)) << sheet.toStdString();

    // Inside the data (8 cm, the same clamped-free value 3.4 %) no look-up is said to lie
    // outside it; the depth lies beyond the practical range all the same, and says so.
    field->calcDepth = field->physDepth = 8.0;
    EXPECT_FALSE(MakeFieldListRow(field).valid);
    const QString atTheLastDepth = ValidateEverything(setup, CalcMU(field, linac, electron));
    EXPECT_FALSE(atTheLastDepth.contains(QStringLiteral("lies outside")));
    EXPECT_TRUE(atTheLastDepth.contains(QStringLiteral("practical range")));
    // Inside the practical range (6 cm, 18.7 %) nothing is said.
    field->calcDepth = field->physDepth = 6.0;
    EXPECT_TRUE(MakeFieldListRow(field).valid);
}

} // namespace
