// A physical wedge without an off-axis table is corrected off axis linearly toward its end
// factors. An end factor the file does not give is the reader's guess (1 at the thin end, 0.6 x
// the middle factor at the thick end): a factor blended toward it keeps its value, but when it
// moves the factor more than 1 % from the central-axis factor the MU names the estimate and is
// invalid. A table or end factors given in the file are data and leave the MU valid.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/CalcMU.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Data {
    Sample,          // the bundled sample folder as shipped
    NoOffAxisTables, // the sample 6 MV file without wedge off-axis tables (ChangedPhotonFile)
};

// The sample 6 MV file as a beam file without off-axis tables gives it: no wedgeOA lines; W45
// without end factors, W60 with its thin-end factor only; W15 and W30 keep both end factors.
QByteArray ChangedPhotonFile(const QByteArray &bytes)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("wedgeOA"))
            continue;
        QList<QByteArray> fields = line.split('\t');
        if (fields[0] == "wedgeWL3")
            fields = fields.mid(0, 5);
        else if (fields[0] == "wedgeWL4")
            fields = fields.mid(0, 6);
        kept << fields.join('\t');
    }
    return kept.join('\n');
}

struct EstimateCase
{
    const char *name;
    Data data;
    const char *unit;
    const char *beam;
    const char *wedge;
    double x, y;   // prescription point (cm at the isocentre); the heel points to X2
    double factor; // wedge factor at the point, worked by hand
    // The whole warning list of the MU; empty when the MU must be valid.
    std::vector<std::string> warnings;
};

// A failing case names itself, not its bytes.
void PrintTo(const EstimateCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string Estimated(const char *factor, const char *wedge, const char *beam, const char *distance,
                      const char *end, const char *central)
{
    return std::string("The factor ") + factor + " of wedge \"" + wedge + "\" of \"" + beam +
           "\" at " + distance + " cm off axis toward its " + end +
           " end was estimated without data (" + central +
           " on the axis): the beam data give no off-axis table and no " + end + "-end factor.";
}

// SAD set-up, 200 cGy at 10 cm with the isocentre at that depth, jaws 10 x 10 at the isocentre
// (its equivalent square 10 cm, a column of every wedge's factor row), heel toward X2: a point
// at x < 0 lies toward the thin end, s = x. Factor = central + |s| / (width / 2) x (end -
// central).
//
// Cobalt-60 (no off-axis table, no end factors: thin 1, thick 0.6 x the factor of the middle
// column of 7, the 10 cm one):
//   W30: central 0.680, width 20 cm, thick 0.408. W45: central 0.550, width 15 cm, thick 0.330.
// 6 MV without off-axis tables, width 20 cm except W60 (15 cm):
//   W30: central 0.760, ends 0.930 and 0.621 from the file.
//   W45: central 0.650, no end factors: thin 1, thick 0.6 x 0.650 = 0.390.
//   W60: central 0.550, thin 0.867 from the file, thick 0.6 x 0.550 = 0.330.
const EstimateCase kCases[] = {
    // 0.680 + 3 / 10 x (1 - 0.680) = 0.776, 14 % above the axis.
    {"Cobalt60W30ThinEnd3cm",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W30",
     -3.0,
     0.0,
     0.776,
     {Estimated("0.776", "W30", "Co-60", "3.0", "thin", "0.680")}},
    {"Cobalt60W30OnTheAxis", Data::Sample, "Sample Cobalt", "Co-60", "W30", 0.0, 0.0, 0.680, {}},
    // 0.680 + 3 / 10 x (0.408 - 0.680) = 0.5984, 12 % below.
    {"Cobalt60W30ThickEnd3cm",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W30",
     3.0,
     0.0,
     0.5984,
     {Estimated("0.598", "W30", "Co-60", "3.0", "thick", "0.680")}},
    // 0.550 + 3 / 7.5 x (1 - 0.550) = 0.730, 33 % above.
    {"Cobalt60W45ThinEnd3cm",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W45",
     -3.0,
     0.0,
     0.730,
     {Estimated("0.730", "W45", "Co-60", "3.0", "thin", "0.550")}},
    {"Cobalt60W45OnTheAxis", Data::Sample, "Sample Cobalt", "Co-60", "W45", 0.0, 0.0, 0.550, {}},
    // 0.550 + 3 / 7.5 x (0.330 - 0.550) = 0.462, 16 % below.
    {"Cobalt60W45ThickEnd3cm",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W45",
     3.0,
     0.0,
     0.462,
     {Estimated("0.462", "W45", "Co-60", "3.0", "thick", "0.550")}},
    // The 1 % line: 0.680 + 0.2 / 10 x 0.320 = 0.6864 (0.94 % above) stays valid; 0.680 + 0.25
    // / 10 x 0.320 = 0.688 (1.18 %) does not.
    {"Cobalt60W30WithinOnePerCent",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W30",
     -0.2,
     0.0,
     0.6864,
     {}},
    {"Cobalt60W30JustBeyondOnePerCent",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W30",
     -0.25,
     0.0,
     0.688,
     {Estimated("0.688", "W30", "Co-60", "0.25", "thin", "0.680")}},
    // Off axis across the wedge the factor is the central-axis one: nothing is estimated.
    {"Cobalt60W45AcrossTheWedge",
     Data::Sample,
     "Sample Cobalt",
     "Co-60",
     "W45",
     0.0,
     3.0,
     0.550,
     {}},
    // The sample 6 MV W45 has an off-axis table: at s = -3, between -4 (1.150) and -2 (1.073),
    // 1.1115; 0.650 x 1.1115 = 0.722475, from data.
    {"Sample6MVW45WithItsTable",
     Data::Sample,
     "Sample Linac",
     "6 MV",
     "W45",
     -3.0,
     0.0,
     0.722475,
     {}},
    // 0.650 + 3 / 10 x (1 - 0.650) = 0.755 and 0.650 + 3 / 10 x (0.390 - 0.650) = 0.572.
    {"6MVW45WithoutEndFactorsThinEnd",
     Data::NoOffAxisTables,
     "Sample Linac",
     "6 MV",
     "W45",
     -3.0,
     0.0,
     0.755,
     {Estimated("0.755", "W45", "6 MV", "3.0", "thin", "0.650")}},
    {"6MVW45WithoutEndFactorsThickEnd",
     Data::NoOffAxisTables,
     "Sample Linac",
     "6 MV",
     "W45",
     3.0,
     0.0,
     0.572,
     {Estimated("0.572", "W45", "6 MV", "3.0", "thick", "0.650")}},
    // End factors from the file: 0.760 + 0.3 x (0.930 - 0.760) = 0.811 and 0.760 + 0.3 x
    // (0.621 - 0.760) = 0.7183.
    {"6MVW30WithEndFactorsThinEnd",
     Data::NoOffAxisTables,
     "Sample Linac",
     "6 MV",
     "W30",
     -3.0,
     0.0,
     0.811,
     {}},
    {"6MVW30WithEndFactorsThickEnd",
     Data::NoOffAxisTables,
     "Sample Linac",
     "6 MV",
     "W30",
     3.0,
     0.0,
     0.7183,
     {}},
    // One end given: 0.550 + 3 / 7.5 x (0.867 - 0.550) = 0.6768 from data; 0.550 + 3 / 7.5 x
    // (0.330 - 0.550) = 0.462 toward the end the file left out.
    {"6MVW60ThinEndGiven",
     Data::NoOffAxisTables,
     "Sample Linac",
     "6 MV",
     "W60",
     -3.0,
     0.0,
     0.6768,
     {}},
    {"6MVW60ThickEndLeftOut",
     Data::NoOffAxisTables,
     "Sample Linac",
     "6 MV",
     "W60",
     3.0,
     0.0,
     0.462,
     {Estimated("0.462", "W60", "6 MV", "3.0", "thick", "0.550")}},
};

// The sample data, or the 6 MV file changed; a wedged field on them.
class WedgedFieldTest : public BeamDataFolderTest
{
protected:
    void SetUp() override
    {
        BeamDataFolderTest::SetUp();
        savedMachines = gMachines;
    }
    void TearDown() override
    {
        gMachines = savedMachines;
        BeamDataFolderTest::TearDown();
    }

    std::vector<std::shared_ptr<MachineClass>> LoadData(Data data)
    {
        if (data == Data::Sample) {
            gPrefs->beamDataFolder = SampleBeamDataFolder();
            return Load();
        }
        CopySample();
        const QString photon = QStringLiteral("1 Sample Linac/01 Photon 6 MV.txt");
        QFile file(QDir(SampleBeamDataFolder()).filePath(photon));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        Put(photon, ChangedPhotonFile(file.readAll()));
        return Load();
    }

    // The unit and beam a case names, from the data it loads, which become the units a field
    // is bound to (its raster and its dose points' rays are drawn for it).
    std::pair<std::shared_ptr<MachineClass>, std::shared_ptr<BeamClass>>
    UnitAndBeam(Data data, const char *unit, const char *beamName)
    {
        const auto machines = LoadData(data);
        gMachines = machines;
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
        const int32_t u = GetMachineIndex(machines, QString::fromLatin1(unit));
        if (u < 0)
            return {};
        const auto machine = machines[size_t(u)];
        const int32_t b = GetBeamIndex(machine, QString::fromLatin1(beamName));
        if (b < 0)
            return {};
        return {machine, machine->beam[size_t(b)]};
    }

    // SAD set-up, 200 cGy at 10 cm with the isocentre at that depth, jaws 10 x 10 at the
    // isocentre, the wedge's heel toward X2; the prescription point on the axis.
    static std::shared_ptr<FieldClass> WedgedField(const MachineClass &machine,
                                                   const BeamClass &beam, const char *wedge)
    {
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = FieldClass::kModalityPhoton;
        field->machineName = machine.name;
        field->beamName[0] = beam.name;
        field->setupMode = FieldClass::kSetupSAD;
        field->SSD = beam.isocenter - 10.0;
        field->fsMode = FieldClass::kFSAtIsocenter;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
        field->RxDose = 200.0;
        field->RxMode = FieldClass::kRxAtDepth;
        field->calcDepth = field->physDepth = 10.0;
        field->bolus = 0.0;
        field->wedgeName = QString::fromLatin1(wedge);
        field->wedgeOrientation = FieldClass::kWedgeHeelX2;
        field->axisMode = FieldClass::kAxisCentral;
        field->bufferDirty = true;
        return field;
    }

private:
    std::vector<std::shared_ptr<MachineClass>> savedMachines;
};

class WedgeEstimateTest : public WedgedFieldTest, public ::testing::WithParamInterface<EstimateCase>
{
};

TEST_P(WedgeEstimateTest, AFactorBlendedTowardAnEndWithoutDataIsSaid)
{
    const EstimateCase &c = GetParam();
    const auto [machine, beam] = UnitAndBeam(c.data, c.unit, c.beam);
    ASSERT_TRUE(machine && beam);
    const bool hasOffAxisTable =
        !beam->modifiers[size_t(GetWedgeIndex(beam, QString::fromLatin1(c.wedge)))]
             ->offaxisDistance.empty();
    ASSERT_EQ(hasOffAxisTable, c.data == Data::Sample && beam->name == QLatin1String("6 MV"));

    const auto field = WedgedField(*machine, *beam, c.wedge);
    field->axisMode = FieldClass::kAxisOffAxis;
    field->RxOffAxisX = c.x;
    field->RxOffAxisY = c.y;

    const FieldResult res = CalcMU(field, machine, beam);
    std::vector<std::string> warnings;
    for (const QString &w : res.warnings)
        warnings.push_back(w.toStdString());
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(res.valid, c.warnings.empty());
    // The estimate is kept: the MU is formed with it.
    EXPECT_NEAR(res.factors.wedge, c.factor, 1e-9);
    EXPECT_GT(res.MU, 0.0);
}

INSTANTIATE_TEST_SUITE_P(WedgeOffAxis, WedgeEstimateTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A dose point reads the wedge factor at its own place by the same rule: the point's dose keeps
// the estimate and says so, the field's MU (its prescription point on the axis) stays valid.
struct DosePointCase
{
    const char *name;
    Data data;
    const char *unit;
    const char *beam;
    const char *wedge;
    double x, y;          // the dose point (cm at the isocentre, 10 cm deep); the heel points to X2
    double factor;        // wedge factor at the point, worked by hand
    std::string estimate; // the point's wedgeEstimate; empty when the factor is data
};

void PrintTo(const DosePointCase &c, std::ostream *os)
{
    *os << c.name;
}

// The factors are those of the prescription-point table above at the same places.
const DosePointCase kDosePointCases[] = {
    // 0.550 + 3 / 7.5 x (1 - 0.550) = 0.730, against 0.550 on the axis: +32.7 %.
    {"Cobalt60W45ThinEnd3cm", Data::Sample, "Sample Cobalt", "Co-60", "W45", -3.0, 0.0, 0.730,
     Estimated("0.730", "W45", "Co-60", "3.0", "thin", "0.550")},
    // 0.550 + 3 / 7.5 x (0.330 - 0.550) = 0.462.
    {"Cobalt60W45ThickEnd3cm", Data::Sample, "Sample Cobalt", "Co-60", "W45", 3.0, 0.0, 0.462,
     Estimated("0.462", "W45", "Co-60", "3.0", "thick", "0.550")},
    // Across the wedge and on the axis the factor is the central-axis one.
    {"Cobalt60W45AcrossTheWedge", Data::Sample, "Sample Cobalt", "Co-60", "W45", 0.0, 3.0, 0.550,
     ""},
    {"Cobalt60W45OnTheAxis", Data::Sample, "Sample Cobalt", "Co-60", "W45", 0.0, 0.0, 0.550, ""},
    // The 1 % line: 0.6864 (0.94 %) is not marked, 0.688 (1.18 %) is.
    {"Cobalt60W30WithinOnePerCent", Data::Sample, "Sample Cobalt", "Co-60", "W30", -0.2, 0.0,
     0.6864, ""},
    {"Cobalt60W30JustBeyondOnePerCent", Data::Sample, "Sample Cobalt", "Co-60", "W30", -0.25, 0.0,
     0.688, Estimated("0.688", "W30", "Co-60", "0.25", "thin", "0.680")},
    // From the sample 6 MV W45's off-axis table: 0.650 x 1.1115 = 0.722475.
    {"Sample6MVW45WithItsTable", Data::Sample, "Sample Linac", "6 MV", "W45", -3.0, 0.0, 0.722475,
     ""},
    // End factors from the file: 0.760 + 0.3 x (0.930 - 0.760) = 0.811.
    {"6MVW30WithEndFactorsThinEnd", Data::NoOffAxisTables, "Sample Linac", "6 MV", "W30", -3.0, 0.0,
     0.811, ""},
    // Toward the end the file left out: 0.550 + 3 / 7.5 x (0.330 - 0.550) = 0.462.
    {"6MVW60ThickEndLeftOut", Data::NoOffAxisTables, "Sample Linac", "6 MV", "W60", 3.0, 0.0, 0.462,
     Estimated("0.462", "W60", "6 MV", "3.0", "thick", "0.550")},
};

class WedgeEstimateAtDosePointTest : public WedgedFieldTest,
                                     public ::testing::WithParamInterface<DosePointCase>
{
};

TEST_P(WedgeEstimateAtDosePointTest, ADosePointOnAnEstimatedFactorSaysSoAndTheMUStaysValid)
{
    const DosePointCase &c = GetParam();
    const auto [machine, beam] = UnitAndBeam(c.data, c.unit, c.beam);
    ASSERT_TRUE(machine && beam);
    const FieldResult withoutPoint = CalcMU(WedgedField(*machine, *beam, c.wedge), machine, beam);
    ASSERT_TRUE(withoutPoint.valid) << withoutPoint.warnings.join('\n').toStdString();

    const auto field = WedgedField(*machine, *beam, c.wedge);
    auto point = std::make_shared<DosePointClass>();
    point->Init(0);
    point->x = c.x;
    point->y = c.y;
    point->SSD = field->SSD;
    point->calcDepth = point->physDepth = 10.0;
    // Left from an earlier calculation: the new one says what it rests on now.
    point->wedgeEstimate = QStringLiteral("left from an earlier calculation");
    field->dosePoint = {point};
    field->numDosePoints = 1;

    const FieldResult res = CalcMU(field, machine, beam);
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_EQ(res.MU, withoutPoint.MU);
    // The estimate is kept: the point's dose is formed with it.
    EXPECT_NEAR(point->wedgeFactor, c.factor, 1e-9);
    EXPECT_GT(point->dose, 0.0);
    EXPECT_EQ(point->wedgeEstimate.toStdString(), c.estimate);
    EXPECT_TRUE(point->outOfData.isEmpty()) << point->outOfData.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(WedgeOffAxis, WedgeEstimateAtDosePointTest,
                         ::testing::ValuesIn(kDosePointCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
