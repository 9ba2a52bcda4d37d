// The depth-dose graphs as frames, laid out with fixed text sizes on a 600 x 420 canvas so
// every pixel position can be worked out by hand, on the bundled sample beam data.

#include "../beamdata/BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConeClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "platform/NumberFormat.h"
#include "present/DepthDoseGraphs.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// Every character 6 pixels wide; lines 13 pixels high with an ascent of 10.
class FixedMeasure : public GraphTextMeasure
{
public:
    int Height(int, bool) const override { return 13; }
    int Ascent(int, bool) const override { return 10; }
    int Width(const QString &text, int, bool) const override { return 6 * int(text.size()); }
};

// Layout on the 600 x 420 canvas with these sizes: the label "100" is 18 wide, so the left
// margin is 32 (its floor); the bottom margin is max(13 + 2, 16) = 16; plot width
// 600 - 32 - 16 = 552, plot height 420 - 16 - 2 × 10 = 384, plot left 32, plot bottom
// 420 - 16 - 10 = 394.
constexpr int kPlotLeft = 32;
constexpr int kPlotBottom = 394;
constexpr int kPlotWidth = 552;
const QRect kCanvas(0, 0, 600, 420);

int CountLines(const GraphFrame &frame, const QColor &colour)
{
    int n = 0;
    for (const GraphOp &op : frame.ops)
        n += op.kind == GraphOp::Kind::Line && op.colour == colour;
    return n;
}

bool HasText(const GraphFrame &frame, const QString &text, int x, int baseline)
{
    for (const GraphOp &op : frame.ops)
        if (op.kind == GraphOp::Kind::Text && op.text == text && op.from == QPoint(x, baseline))
            return true;
    return false;
}

// Ticks of the depth axis: short black lines pointing up from the axis.
std::vector<int> DepthTicks(const GraphFrame &frame)
{
    std::vector<int> xs;
    for (const GraphOp &op : frame.ops)
        if (op.kind == GraphOp::Kind::Line && op.colour == gBlackC && op.from.y() == kPlotBottom &&
            op.to.y() == kPlotBottom - 4 && op.from.x() == op.to.x())
            xs.push_back(op.from.x());
    return xs;
}

class DepthDoseGraphs : public SampleBeamDataTest
{
protected:
    void SetUp() override
    {
        SampleBeamDataTest::SetUp();
        if (HasFatalFailure())
            return;
        gPatients.clear();
        AddNewPatient(gPatients);
        gPatientIndex = 0;
        patient = gPatients[0];
        for (auto &field : patient->field) {
            field->machineName = gMachines[0]->name;
            field->MU = 100;
        }
        setup = std::make_shared<SetupClass>();
        setup->pPatient = patient;
        setup->pMachine = gMachines[0];
    }

    std::shared_ptr<BeamClass> Beam(const char *name)
    {
        const int32_t i = GetBeamIndex(gMachines[0], QString::fromLatin1(name));
        return i < 0 ? nullptr : gMachines[0]->beam[size_t(i)];
    }
    std::shared_ptr<FieldClass> PhotonField(int index, double bolus)
    {
        auto f = patient->field[size_t(index)];
        f->modality = FieldClass::kModalityPhoton;
        f->beamName[0] = QStringLiteral("6 MV");
        f->bolus = bolus;
        return f;
    }
    std::shared_ptr<FieldClass> ElectronField(int index, double bolus)
    {
        auto f = patient->field[size_t(index)];
        f->modality = FieldClass::kModalityElectron;
        f->beamName[1] = QStringLiteral("6 MeV");
        f->coneName = QStringLiteral("10x10");
        f->bolus = bolus;
        return f;
    }

    std::shared_ptr<PatientClass> patient;
    std::shared_ptr<SetupClass> setup;
    FixedMeasure measure;
};

TEST_F(DepthDoseGraphs, PhotonLayoutTicksAndSamplesFollowTheBolus)
{
    // The 6 MV PDD table's next-to-last depth is 25 cm: 552 / 25 = 22.08 px per cm. The fine
    // samples run 39 times from the bolus surface (to 3.8 cm below it), the coarse ones from
    // 4 cm below the bolus surface to 25 - bolus: 22 more.
    struct Case
    {
        double bolus;
        int skinX;      // 32 + trunc(22.08 × bolus)
        size_t ticks;   // one per cm from the skin to 25 - bolus
        int tenCmTickX; // skinX + round(220.8)
    };
    const Case cases[] = {{0.0, 32, 26, 253}, {1.0, 54, 25, 275}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bolus);
        auto field = PhotonField(0, c.bolus);
        field->PDDDepth = 10;
        const GraphFrame frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure);
        ASSERT_TRUE(frame.resultsWritten);
        EXPECT_EQ(frame.results.skinX, c.skinX);
        EXPECT_DOUBLE_EQ(frame.results.pxPerCm, 22.08);
        EXPECT_DOUBLE_EQ(frame.results.maxDepth, 25);
        EXPECT_EQ(frame.results.markerX, c.tenCmTickX);
        EXPECT_EQ(frame.sampleCount, 61);
        const auto ticks = DepthTicks(frame);
        ASSERT_EQ(ticks.size(), c.ticks);
        EXPECT_EQ(ticks[0], c.skinX);
        EXPECT_EQ(ticks[10], c.tenCmTickX);
        // 60 segments join the 61 samples.
        EXPECT_EQ(CountLines(frame, gBrightRedC), 60);
        EXPECT_GT(frame.doseMax, 0.0);
        // The captions take two lines of 13 from 4 pixels below the top, so the plot runs
        // from 4 + 26 + 2 = 32 down to 394: 362 pixels, 3.62 per cent. The percent labels:
        // 50 at y = trunc(394 - 3.62 × 50) = 213, baseline + half ascent.
        EXPECT_TRUE(HasText(frame, QStringLiteral("50"), 4, 213 + 5));
        EXPECT_TRUE(frame.title.startsWith(QStringLiteral("6 MV, max=")));
        EXPECT_TRUE(frame.title.endsWith(QStringLiteral(" cm from skin")));
        EXPECT_TRUE(frame.markerText.endsWith(QStringLiteral("at 10.0 cm from skin")));
    }
    // With a bolus, "Skin" starts at the skin line and a red line marks it.
    const GraphFrame withBolus =
        PhotonDepthDoseFrame(PhotonField(0, 1.0), kCanvas, gWhiteC, measure);
    EXPECT_TRUE(HasText(withBolus, QStringLiteral("Skin"), 54, kPlotBottom + 13 + 10 + 2));
    // "Bolus " is 36 wide and does not fit in the 22 pixels of bolus: it ends at the skin.
    EXPECT_TRUE(HasText(withBolus, QStringLiteral("Bolus "), 54 - 36, kPlotBottom + 13 + 10 + 2));
}

TEST_F(DepthDoseGraphs, PrescriptionFromTheSurfaceCountsFromThePlotsLeftEdge)
{
    auto field = PhotonField(0, 1.0);
    field->RxMode = 1; // calculation depth from the bolus surface: the beam's Dmax
    field->PDDDepth = 2;
    const GraphFrame frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure);
    // The marker stands 2 cm below the skin either way: 54 + round(44.16) = 98. Its depth is
    // told from the skin too, as the prescription's own button says it (not 3.0 "from
    // surface", the bolus's top).
    EXPECT_EQ(frame.results.markerX, 98);
    EXPECT_TRUE(frame.title.endsWith(QStringLiteral(" cm from skin")));
    EXPECT_TRUE(frame.markerText.endsWith(QStringLiteral("at 2.0 cm from skin")));
}

TEST_F(DepthDoseGraphs, ElectronSamplesCoverTheConeTable)
{
    // The 6 MeV cones end at 5 cm: the range is raised to 8 cm, 552 / 8 = 69 px per cm. The
    // samples run every 0.1 cm from the bolus surface while the accumulated depth stays at or
    // below 5 - bolus: 51 without bolus (0 to 5.0), 50 with 1 cm (the sum passes 4.0 by a hair).
    const std::pair<double, int> cases[] = {{0.0, 51}, {1.0, 50}};
    for (const auto &[bolus, samples] : cases) {
        SCOPED_TRACE(bolus);
        const GraphFrame frame =
            ElectronDepthDoseFrame(ElectronField(1, bolus), kCanvas, gBrightGrayC, measure);
        ASSERT_TRUE(frame.resultsWritten);
        EXPECT_DOUBLE_EQ(frame.results.maxDepth, 8);
        EXPECT_DOUBLE_EQ(frame.results.pxPerCm, 69);
        EXPECT_EQ(frame.results.skinX, kPlotLeft + int(69 * bolus));
        EXPECT_EQ(frame.sampleCount, samples);
        EXPECT_TRUE(frame.title.startsWith(QStringLiteral("6 MeV, max=")));
    }
}

// The main window's graph is 440 x 110: the plot runs from 32 (below the two caption lines,
// 4 + 26 + 2) to 110 - 16 - 10 = 84, 52 pixels, 5.2 per ten per cent. Labels a line (13) apart
// need every ceil(13 / 5.2) = 3rd tick: 0, 30, 60, 90. No grid line runs through the captions.
TEST_F(DepthDoseGraphs, ASmallGraphKeepsItsLabelsApartAndItsCaptionsClear)
{
    const QRect small(0, 0, 440, 110);
    auto field = ElectronField(1, 0.0);
    field->PDDDepth = 1.0;
    const GraphFrame frame = ElectronDepthDoseFrame(field, small, gBrightGrayC, measure);
    ASSERT_TRUE(frame.resultsWritten);
    std::vector<int> labelled;
    for (int p = 0; p <= 100; p += 10)
        if (std::any_of(frame.ops.begin(), frame.ops.end(), [&](const GraphOp &op) {
                return op.kind == GraphOp::Kind::Text && op.from.x() == 4 &&
                       op.text == FormatNumber(p, QStringLiteral("###"));
            }))
            labelled.push_back(p);
    EXPECT_EQ(labelled, (std::vector<int>{0, 30, 60, 90}));
    int gridLines = 0;
    for (const GraphOp &op : frame.ops) {
        if (op.kind == GraphOp::Kind::Line && op.colour != gBlackC) {
            ++gridLines;
            EXPECT_GE(std::min(op.from.y(), op.to.y()), 32) << "a line through the captions";
        }
    }
    EXPECT_GT(gridLines, 0) << "no grid line drawn";
}

// On the main window's small electron graph (440 x 110) a prescription a few millimetres below
// the skin stands within a word of it: "Skin", "Rx", "Bolus " and "Depth (cm)" under the axis
// each keep their own room (6 pixels a character, no two meeting) and stay on the canvas, and
// the marks on the axis still stand at the exact depths.
TEST_F(DepthDoseGraphs, TheCaptionsUnderTheAxisNeverOverprint)
{
    const QRect small(0, 0, 440, 110);
    struct Case
    {
        double bolus;   // cm
        double rxDepth; // cm below the skin
    } const cases[] = {{0.0, 0.1}, {0.0, 0.3}, {0.5, 0.2}, {1.0, 0.0}, {0.0, 4.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("bolus %1, Rx %2").arg(c.bolus).arg(c.rxDepth).toStdString());
        auto field = ElectronField(1, c.bolus);
        field->RxMode = FieldClass::kRxAtDepth;
        field->PDDDepth = c.rxDepth;
        field->calcDepth = c.rxDepth;
        const GraphFrame frame = ElectronDepthDoseFrame(field, small, gBrightGrayC, measure);
        ASSERT_TRUE(frame.resultsWritten);
        // The caption line: plot bottom 110 - 16 - 10 = 84, captions at 84 + 13 + 10 + 2.
        const int captionBaseline = 84 + 13 + 10 + 2;
        std::vector<QRect> boxes;
        QStringList texts;
        for (const GraphOp &op : frame.ops)
            if (op.kind == GraphOp::Kind::Text && op.from.y() == captionBaseline) {
                boxes.emplace_back(op.from.x(), 0, 6 * int(op.text.size()), 1);
                texts << op.text;
            }
        EXPECT_TRUE(texts.contains(QStringLiteral("Skin"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Rx"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Depth (cm)")));
        EXPECT_EQ(texts.contains(QStringLiteral("Bolus ")), c.bolus != 0.0);
        for (size_t a = 0; a < boxes.size(); ++a) {
            EXPECT_TRUE(small.contains(boxes[a])) << texts[qsizetype(a)].toStdString();
            for (size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].intersects(boxes[b]))
                    << texts[qsizetype(a)].toStdString() << " meets "
                    << texts[qsizetype(b)].toStdString();
        }
        // The axis marks: one at the skin, one at the prescription depth.
        const int skinX = frame.results.skinX;
        const int rxX = int(skinX + frame.results.pxPerCm * c.rxDepth);
        int marks = 0;
        for (const GraphOp &op : frame.ops)
            if (op.kind == GraphOp::Kind::Line && op.colour == gBlackC && op.from.y() == 84 &&
                op.to.y() == 88 && (op.from.x() == skinX || op.from.x() == rxX))
                ++marks;
        EXPECT_EQ(marks, 2);
    }
}

// The 12 MeV 10 x 10 cone states Dmax 2.8 cm; its depth-dose rows (every 0.5 cm) peak at the
// 2.5 cm row (99.9 against 99.0 at 3.0), so the joined curve peaks at 2.5: the graph says
// which is which. The 6 MeV cone's stated 1.3 cm is where its curve peaks (the 1.25 row, sampled
// at 1.3): nothing to say.
TEST_F(DepthDoseGraphs, TheConesTabulatedDmaxIsNotedWhenTheCurvePeaksElsewhere)
{
    auto field = ElectronField(1, 0.0);
    field->beamName[1] = QStringLiteral("12 MeV");
    const GraphFrame twelve = ElectronDepthDoseFrame(field, kCanvas, gBrightGrayC, measure);
    ASSERT_TRUE(twelve.resultsWritten);
    EXPECT_NEAR(twelve.depthOfMax, 2.5, 1e-9);
    EXPECT_EQ(twelve.note, QStringLiteral("tabulated Dmax = 2.8 cm; curve: table rows joined"));
    const GraphFrame six =
        ElectronDepthDoseFrame(ElectronField(1, 0.0), kCanvas, gBrightGrayC, measure);
    EXPECT_TRUE(six.note.isEmpty()) << six.note.toStdString();
}

// The number a read-out shows after its prefix ("max=", "dose="), cGy.
double ReadOut(const QString &text, const QString &prefix)
{
    const qsizetype at = text.indexOf(prefix);
    return at < 0 ? -1.0 : text.mid(at + prefix.size()).section(u' ', 0, 0).toDouble();
}

// An isocentric 6 MV field, jaws 10 x 10 cm, 200 cGy at 10 cm (the skin at 90 cm), an outline
// 1 cm inside the jaws on the scatter road: the graph's "max=" and "dose=" read the dose a dose
// point on the axis receives at their depths (within the read-out's 0.05 cGy rounding and
// 0.05 %). The fixed SADFactor at every depth made the graph a TMR curve: "dose=" at 20 cm read
// 139.5 cGy where the point gets 115.3, and "max=" near Dmax 18 % under the dose there.
TEST_F(DepthDoseGraphs, AnIsocentricFieldsReadOutsAreTheDosesOfPointsThere)
{
    auto field = PhotonField(0, 0.0);
    const auto beam = Beam("6 MV");
    ASSERT_TRUE(beam);
    field->setupMode = FieldClass::kSetupSAD;
    field->SSD = 90.0;
    field->fsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->RxDose = 200.0;
    field->RxMode = FieldClass::kRxAtDepth;
    field->physDepth = field->calcDepth = 10.0;
    DrawCerrobendOutline(*field, {-4.0, 4.0, 4.0, -4.0}, {-4.0, -4.0, 4.0, 4.0});
    field->bufferDirty = true;
    const auto pointAt = [&](double depth) {
        auto point = std::make_shared<DosePointClass>();
        point->SSD = field->SSD;
        point->physDepth = point->calcDepth = depth;
        field->dosePoint = {point};
        field->numDosePoints = 1;
        field->bufferDirty = true;
        const FieldResult res = CalcMU(field, gMachines[0], beam);
        EXPECT_TRUE(res.valid) << res.warnings.join(u'\n').toStdString();
        field->MU = res.MU;
        return point->dose;
    };

    const double at20 = pointAt(20.0);
    field->PDDDepth = 20.0;
    const GraphFrame frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure);
    ASSERT_TRUE(frame.resultsWritten);
    EXPECT_TRUE(frame.markerText.endsWith(QStringLiteral(" cGy at 20.0 cm from skin")));
    EXPECT_NEAR(ReadOut(frame.markerText, QStringLiteral("dose=")), at20, 0.05 + 0.0005 * at20)
        << frame.markerText.toStdString();

    const double atMax = pointAt(frame.depthOfMax);
    EXPECT_TRUE(frame.title.endsWith(QStringLiteral(" cGy at ") +
                                     FormatNumber(frame.depthOfMax, QStringLiteral("-##.0")) +
                                     QStringLiteral(" cm from skin")));
    EXPECT_NEAR(ReadOut(frame.title, QStringLiteral("max=")), atMax, 0.05 + 0.0005 * atMax)
        << frame.title.toStdString();
}

TEST_F(DepthDoseGraphs, MixedFieldsAreNamedInTheTitle)
{
    auto field = PhotonField(0, 0.0);
    auto other = PhotonField(3, 0.0);
    other->beamName[0] = QStringLiteral("18 MV");
    other->mix = true;
    const GraphFrame frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure);
    EXPECT_TRUE(frame.title.startsWith(QStringLiteral("6 MV+18 MV, max=")))
        << frame.title.toStdString();
}

// The cause the calculation gives for a physical wedge's factor blended toward an end the beam
// data do not give.
QString Estimated(const char *factor, const char *end)
{
    return QStringLiteral("The factor %1 of wedge \"W45\" of \"Co-60\" at 3.0 cm off axis toward "
                          "its %2 end was estimated without data (0.550 on the axis): the beam "
                          "data give no off-axis table and no %2-end factor.")
        .arg(QLatin1String(factor), QLatin1String(end));
}

// The red text lines of a frame, top to bottom.
std::vector<GraphOp> RedTexts(const GraphFrame &frame)
{
    std::vector<GraphOp> texts;
    for (const GraphOp &op : frame.ops)
        if (op.kind == GraphOp::Kind::Text && op.colour == gBrightRedC)
            texts.push_back(op);
    return texts;
}

// A graph whose MU is invalid says so under its title, in red, with the first cause, and a
// graph that sums a field marked to mix whose MU is invalid names that field. Cobalt-60 SAD
// 10 x 10 at the isocentre 10 cm deep, 200 cGy, W45 heel toward X2 (no off-axis table, no end
// factors): a prescription point 3 cm toward the thin end reads 0.550 + 3 / 7.5 x (1 - 0.550)
// = 0.730, toward the thick end 0.550 + 3 / 7.5 x (0.330 - 0.550) = 0.462, both estimated; on
// the axis and 3 cm across the wedge 0.550, from the data. A 6 MV field with a tray the beam
// does not have counts it as 1.
struct InvalidNoteCase
{
    const char *name;
    double ownX, ownY;   // the graph's field's prescription point, cm at the isocentre
    bool ownUnknownTray; // the graph's field is the 6 MV one, with the tray "T9"
    bool mixed;          // field 3, marked to mix, has its prescription point 3 cm toward the
                         // thin end
    QString note;
};

const InvalidNoteCase kInvalidNoteCases[] = {
    {"OwnThinEnd", -3.0, 0.0, false, false,
     QStringLiteral("Treatment time invalid: ") + Estimated("0.730", "thin")},
    {"OnTheAxis", 0.0, 0.0, false, false, QString()},
    {"AcrossTheWedge", 0.0, 3.0, false, false, QString()},
    {"MixedThinEnd", 0.0, 0.0, false, true,
     QStringLiteral("Treatment time of mixed field 3 invalid: ") + Estimated("0.730", "thin")},
    // Its own cause comes first.
    {"OwnThickEndAndMixedThinEnd", 3.0, 0.0, false, true,
     QStringLiteral("Treatment time invalid: ") + Estimated("0.462", "thick")},
    {"LinacUnknownTray", 0.0, 0.0, true, false,
     QStringLiteral("MU invalid: Tray \"T9\" is not in the beam data of \"6 MV\"; it was "
                    "counted as 1.")},
};

TEST_F(DepthDoseGraphs, AnInvalidMUIsSaidInTheNoteLineWithItsFirstCause)
{
    const int32_t cobaltIndex = GetMachineIndex(gMachines, QStringLiteral("Sample Cobalt"));
    ASSERT_GE(cobaltIndex, 0);
    const auto cobalt = gMachines[size_t(cobaltIndex)];
    const auto co60 = cobalt->beam[size_t(GetBeamIndex(cobalt, QStringLiteral("Co-60")))];
    const auto cobaltField = [&](int slot, double x, double y) {
        auto f = patient->field[size_t(slot)];
        f->modality = FieldClass::kModalityPhoton;
        f->machineName = cobalt->name;
        f->beamName[0] = co60->name;
        f->setupMode = FieldClass::kSetupSAD;
        f->SSD = co60->isocenter - 10.0;
        f->fsMode = FieldClass::kFSAtIsocenter;
        f->X1 = f->X2 = f->Y1 = f->Y2 = 5.0;
        f->RxDose = 200.0;
        f->RxMode = FieldClass::kRxAtDepth;
        f->calcDepth = f->physDepth = 10.0;
        f->bolus = 0.0;
        f->wedgeName = QStringLiteral("W45");
        f->wedgeOrientation = FieldClass::kWedgeHeelX2;
        f->axisMode = FieldClass::kAxisOffAxis;
        f->RxOffAxisX = x;
        f->RxOffAxisY = y;
        f->bufferDirty = true;
        return f;
    };
    for (const InvalidNoteCase &c : kInvalidNoteCases) {
        SCOPED_TRACE(c.name);
        for (auto &f : patient->field)
            f->mix = false;
        // The linac field stands in a slot of its own, untouched by the cobalt cases.
        const int ownSlot = c.ownUnknownTray ? 1 : 0;
        std::shared_ptr<FieldClass> field;
        std::shared_ptr<MachineClass> unit = cobalt;
        std::shared_ptr<BeamClass> beam = co60;
        if (c.ownUnknownTray) {
            field = PhotonField(ownSlot, 0.0);
            field->trayName = QStringLiteral("T9");
            field->bufferDirty = true;
            unit = gMachines[0];
            beam = Beam("6 MV");
        } else {
            field = cobaltField(ownSlot, c.ownX, c.ownY);
        }
        // The window's order: the fields marked to mix, then the graph's own.
        std::vector<SummedFieldResult> results;
        if (c.mixed) {
            auto other = cobaltField(2, -3.0, 0.0);
            other->mix = true;
            results.push_back({2, CalcAndStoreMU(other, cobalt, co60)});
        }
        results.push_back({ownSlot, CalcAndStoreMU(field, unit, beam)});

        const GraphFrame frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure, results);
        ASSERT_TRUE(frame.resultsWritten);
        EXPECT_EQ(frame.note, c.note);
        // The title still reads the dose the stored MU gives.
        EXPECT_TRUE(frame.title.contains(QStringLiteral(", max="))) << frame.title.toStdString();
        // The note in red under the title and the marker text (line k on the baseline
        // 4 + 10 + 13 (2 + k)), each line ending 32 pixels inside the right edge (568) and
        // starting inside the canvas, the lines in order giving the whole note.
        const std::vector<GraphOp> red = RedTexts(frame);
        QStringList words;
        for (size_t k = 0; k < red.size(); ++k) {
            EXPECT_EQ(red[k].from.y(), 4 + 10 + 13 * int(2 + k));
            EXPECT_EQ(red[k].from.x() + 6 * int(red[k].text.size()), 568);
            EXPECT_GE(red[k].from.x(), 4);
            words << red[k].text;
        }
        EXPECT_EQ(words.join(u' '), c.note);
        // The plot starts under the note: the percent axis runs up to 4 + 13 x lines + 2.
        const int plotTop = 4 + 13 * int(2 + red.size()) + 2;
        bool axis = false;
        for (const GraphOp &op : frame.ops)
            axis = axis || (op.kind == GraphOp::Kind::Line && op.colour == gBlackC &&
                            op.from == QPoint(kPlotLeft, kPlotBottom) &&
                            op.to == QPoint(kPlotLeft, plotTop));
        EXPECT_TRUE(axis) << "plot top " << plotTop;
    }
    // The Co-60 cause with its prefix, 6 pixels a character, needs three lines of at most
    // (600 - 36) / 6 = 94 characters.
    const auto thinEnd = cobaltField(0, -3.0, 0.0);
    const std::vector<SummedFieldResult> thinResult = {{0, CalcAndStoreMU(thinEnd, cobalt, co60)}};
    const GraphFrame thin = PhotonDepthDoseFrame(thinEnd, kCanvas, gWhiteC, measure, thinResult);
    EXPECT_EQ(RedTexts(thin).size(), 3u);
}

// With the calculation depth unlike the physical one the curve is the dose in water and the Rx
// line stands at the calculation depth, so the note says so and where the prescription point
// lies; with the two depths equal, or prescribed at Dmax, it says nothing. An electron field's
// curve is read at each depth in water too.
TEST_F(DepthDoseGraphs, ACurveInWaterBesideACalculationDepthIsSaid)
{
    struct Case
    {
        const char *name;
        bool electron;
        int32_t setupMode;
        int32_t rxMode;
        double phys, calc; // cm below the skin
        QString note;
    } const cases[] = {
        {"SADPhys10Calc8", false, FieldClass::kSetupSAD, FieldClass::kRxAtDepth, 10.0, 8.0,
         QStringLiteral("Dose in water: Rx line at calc. depth 8.0 cm; Rx point at 10.0 cm from "
                        "skin")},
        {"SSDPhys10Calc12.5", false, FieldClass::kSetupSSD, FieldClass::kRxAtDepth, 10.0, 12.5,
         QStringLiteral("Dose in water: Rx line at calc. depth 12.5 cm; Rx point at 10.0 cm from "
                        "skin")},
        {"SADPhys10Calc10", false, FieldClass::kSetupSAD, FieldClass::kRxAtDepth, 10.0, 10.0,
         QString()},
        {"SSDAtDmax", false, FieldClass::kSetupSSD, FieldClass::kRxAtDmax, 10.0, 8.0, QString()},
        {"ElectronPhys3Calc2.25", true, FieldClass::kSetupSSD, FieldClass::kRxAtDepth, 3.0, 2.25,
         QStringLiteral("Dose in water: Rx line at calc. depth 2.25 cm; Rx point at 3.0 cm from "
                        "skin")},
        {"ElectronPhys2Calc2", true, FieldClass::kSetupSSD, FieldClass::kRxAtDepth, 2.0, 2.0,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto field = c.electron ? ElectronField(0, 0.0) : PhotonField(0, 0.0);
        field->setupMode = c.setupMode;
        field->SSD = c.setupMode == FieldClass::kSetupSAD ? 90.0 : 100.0;
        field->RxDose = 200.0;
        field->RxMode = c.rxMode;
        field->physDepth = c.phys;
        field->calcDepth = c.calc;
        field->bufferDirty = true;
        const auto beam = Beam(c.electron ? "6 MeV" : "6 MV");
        const std::vector<SummedFieldResult> results = {
            {0, CalcAndStoreMU(field, gMachines[0], beam)}};
        ASSERT_TRUE(results[0].result.valid)
            << results[0].result.warnings.join(u'\n').toStdString();
        ASSERT_GT(field->MU, 0.0);
        const GraphFrame frame =
            c.electron ? ElectronDepthDoseFrame(field, kCanvas, gWhiteC, measure, results)
                       : PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure, results);
        ASSERT_TRUE(frame.resultsWritten);
        EXPECT_EQ(frame.note, c.note) << frame.note.toStdString();
        // One line, black, right-aligned under the title and the marker text.
        if (!c.note.isEmpty())
            EXPECT_TRUE(HasText(frame, c.note, 568 - 6 * int(c.note.size()), 4 + 10 + 26));
        EXPECT_TRUE(RedTexts(frame).empty());
    }
}

TEST_F(DepthDoseGraphs, ThinDataLeavesOutOnlyWhatCannotBeDrawn)
{
    // A field without MU: no dose, so neither curve nor marker; the title stays.
    auto field = PhotonField(0, 0.0);
    field->MU = 0;
    GraphFrame frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure);
    EXPECT_TRUE(frame.resultsWritten);
    EXPECT_EQ(CountLines(frame, gBrightRedC), 0);
    EXPECT_EQ(CountLines(frame, gBrightBlueC), 0);
    EXPECT_FALSE(frame.title.isEmpty());

    // A PDD table with a single depth row has no depth range: no scale, no results.
    auto beam = Beam("6 MV");
    ASSERT_TRUE(beam);
    const auto table = beam->PDD;
    beam->PDD.resize(2);
    field->MU = 100;
    frame = PhotonDepthDoseFrame(field, kCanvas, gWhiteC, measure);
    EXPECT_FALSE(frame.resultsWritten);
    EXPECT_EQ(CountLines(frame, gBrightRedC), 0);
    beam->PDD = table;

    // A cone without depths: the same.
    auto eBeam = Beam("6 MeV");
    ASSERT_TRUE(eBeam);
    auto efield = ElectronField(1, 0.0);
    auto cone = eBeam->cone[size_t(GetConeIndex(eBeam, efield->coneName))];
    const auto depths = cone->depth;
    const int32_t count = cone->numDepths;
    cone->depth.clear();
    cone->numDepths = 0;
    frame = ElectronDepthDoseFrame(efield, kCanvas, gWhiteC, measure);
    EXPECT_FALSE(frame.resultsWritten);
    cone->depth = depths;
    cone->numDepths = count;

    // Every coordinate drawn is a plain number of pixels.
    for (const GraphOp &op : frame.ops)
        EXPECT_LT(std::abs(op.from.x()), 100000);
}

TEST_F(DepthDoseGraphs, BeamDataCurvesDarkenRowByRow)
{
    auto field = PhotonField(0, 0.0);
    setup->pField = field;
    setup->pBeam = Beam("6 MV");
    const GraphFrame frame = BeamDataFrame(0, setup, kCanvas, gBrightGrayC, measure);
    // 22 depth rows: step trunc(255 / 22) = 11; the first curve pure red, the second 244.
    // 18 field sizes: 17 segments per curve.
    EXPECT_EQ(CountLines(frame, QColor(255, 0, 0)), 17);
    EXPECT_EQ(CountLines(frame, QColor(244, 0, 0)), 17);
    EXPECT_EQ(CountLines(frame, QColor(255 - 21 * 11, 0, 0)), 17);
    // Last field size 85 cm: 86 ticks on the field-size axis (0 to 85), 552 / 85 = 6.49 px per
    // cm; the axis lies at 420 - 16 = 404.
    int ticks = 0;
    for (const GraphOp &op : frame.ops)
        ticks += op.kind == GraphOp::Kind::Line && op.colour == gBlackC && op.from.y() == 404 &&
                 op.to.y() == 400;
    EXPECT_EQ(ticks, 86);
    EXPECT_TRUE(HasText(frame, QStringLiteral("6 MV"), 600 - 24 - 32, 10 + 16));

    // TMR: the vertical labels read 0.0 to 1.0; plot height 420 - 16 - 10 = 394, so 50 % lies
    // at trunc(404 - 197) = 207, its label on 207 + 5.
    const GraphFrame tmr = BeamDataFrame(1, setup, kCanvas, gBrightGrayC, measure);
    EXPECT_TRUE(HasText(tmr, QStringLiteral(".5"), 4, 212));

    // A table without depth rows draws the axes and no curve.
    auto beam = Beam("6 MV");
    const auto table = beam->PDD;
    beam->PDD.resize(1);
    const GraphFrame bare = BeamDataFrame(0, setup, kCanvas, gBrightGrayC, measure);
    EXPECT_EQ(CountLines(bare, QColor(255, 0, 0)), 0);
    EXPECT_GT(CountLines(bare, gGraphLineC), 0);
    beam->PDD = table;

    // An electron field in this view: nothing.
    setup->pField = ElectronField(1, 0.0);
    EXPECT_TRUE(BeamDataFrame(0, setup, kCanvas, gBrightGrayC, measure).ops.empty());
}

TEST_F(DepthDoseGraphs, WithoutASelectionBothViewsShowTheNoSelectionPage)
{
    setup->pBeam.reset();
    setup->pField = PhotonField(0, 0.0);
    for (const GraphFrame &frame : {AxisDepthDoseFrame(setup, kCanvas, gWhiteC, measure),
                                    BeamDataFrame(0, setup, kCanvas, gBrightGrayC, measure)}) {
        ASSERT_FALSE(frame.ops.empty());
        EXPECT_EQ(frame.ops[0].colour, gWhiteC);
        // 23 characters × 6 = 138; x = 300 - 69, baseline 210.
        EXPECT_TRUE(HasText(frame, QStringLiteral("No beam energy selected"), 231, 210));
        EXPECT_FALSE(frame.resultsWritten);
    }
}

TEST_F(DepthDoseGraphs, TheAxisViewMarksTheMixedCrossingsOutOfDate)
{
    setup->pField = PhotonField(0, 0.0);
    setup->pBeam = Beam("6 MV");
    for (auto &f : patient->field)
        f->radiiValid = true;
    patient->field[5]->radiiValid = true;
    AxisDepthDoseFrame(setup, kCanvas, gWhiteC, measure);
    // Field 5 is not mixed, so nothing recast it.
    EXPECT_FALSE(patient->field[5]->radiiValid);
}

} // namespace
