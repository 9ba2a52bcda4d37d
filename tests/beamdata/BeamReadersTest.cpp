#include "BeamDataTestSupport.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/Co60Beams.h"
#include "beamdata/CountedBlocks.h"
#include "beamdata/PhotonBeams.h"
#include "core/BeamClass.h"
#include "platform/NumberParse.h"

#include <QDateTime>
#include <cmath>

namespace {

const double kSqrtPi = std::sqrt(3.141592654);

// All six fixture files in one folder; every reader runs once.
class BeamReaders : public BeamDataFolderTest
{
protected:
    void SetUp() override
    {
        BeamDataFolderTest::SetUp();
        for (const char *name : {"PhotonPDD.txt", "PhotonTMR.txt", "Electron.txt", "Cobalt.txt",
                                 "EqSqr.txt", "EDW.txt"})
            PutFixture(QString::fromLatin1(name));
        machines = Load();
        ASSERT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
        ASSERT_EQ(machines.size(), 2u);
        linac = machines[1];
        cobalt = machines[0];
    }

    std::shared_ptr<BeamClass> Beam(const std::shared_ptr<MachineClass> &unit, const char *name)
    {
        const int32_t i = GetBeamIndex(unit, QString::fromLatin1(name));
        EXPECT_GE(i, 0) << name;
        return i >= 0 ? unit->beam[size_t(i)] : nullptr;
    }

    std::vector<std::shared_ptr<MachineClass>> machines;
    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<MachineClass> cobalt;
};

TEST_F(BeamReaders, UnitsAndBeamsComeInSortedFileOrder)
{
    // Byte order of the names: Cobalt.txt, EDW.txt, Electron.txt, EqSqr.txt, PhotonPDD.txt,
    // PhotonTMR.txt. The electron file creates TestLinac, whose later 6X file adds its alternate
    // names; PhotonTMR.txt names LinacB, one of those, and so joins TestLinac.
    EXPECT_EQ(cobalt->name, QStringLiteral("TestCobalt"));
    EXPECT_EQ(cobalt->subType, 1);
    EXPECT_EQ(linac->name, QStringLiteral("TestLinac"));
    EXPECT_EQ(linac->index, 1);
    ASSERT_EQ(linac->beam.size(), 3u);
    EXPECT_EQ(linac->beam[0]->name, QStringLiteral("9E"));
    EXPECT_EQ(linac->beam[1]->name, QStringLiteral("6X"));
    EXPECT_EQ(linac->beam[2]->name, QStringLiteral("18X"));
    EXPECT_EQ(linac->beam[2]->machine, QStringLiteral("LinacB"));
    EXPECT_EQ(linac->altNames, (std::vector<QString>{"LinacA", "LinacB"}));
    EXPECT_EQ(linac->subType, 0);
    EXPECT_EQ(gCheckSums->numFiles, 6);
}

TEST_F(BeamReaders, CommonKeywordsOfAPhotonBeam)
{
    auto b = Beam(linac, "6X");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->altNames, (std::vector<QString>{"6MV", "6X-alt"}));
    EXPECT_EQ(Beam(linac, "6X-alt"), b);
    EXPECT_EQ(GetBeamIndex(linac, QStringLiteral("6mv")), -1);
    EXPECT_EQ(b->site, QStringLiteral("fixture"));
    EXPECT_EQ(b->machinePictureName, QStringLiteral("linac.png"));
    EXPECT_EQ(b->beamColor, QColor(0, 0, 255));
    EXPECT_EQ(b->unitColor, QColor(200, 210, 220));
    // ((100 + 1.5) / 100)^2 = 1.030225
    EXPECT_NEAR(b->SADFactor, 1.030225, 1e-12);
    EXPECT_EQ(b->gantryConfig, 0);
    EXPECT_EQ(b->defaultCollimator, 90);
    EXPECT_TRUE(b->hasAsymJaws);
    EXPECT_EQ(b->X1lowerLimit, -2);
    EXPECT_EQ(b->X2lowerLimit, -2);
    EXPECT_EQ(b->X1upperLimit, 20);
    EXPECT_EQ(b->Y1lowerLimit, -10);
    EXPECT_EQ(b->Y2upperLimit, 20);
    EXPECT_EQ(b->jawX1name, QStringLiteral("X1"));
    EXPECT_EQ(b->modality, 0);
    EXPECT_EQ(b->subType, 0);
    EXPECT_EQ(b->checksum.size(), 17); // the form byte and the 16 bytes of MD5
}

TEST_F(BeamReaders, PhotonScalarsModifiersAndRates)
{
    auto b = Beam(linac, "6X");
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->HVL, 1.2, 1e-12); // 12 x 0.1
    EXPECT_TRUE(b->hasMLC);
    EXPECT_EQ(b->MLCTrans, 0.02);
    EXPECT_EQ(b->MLCName, QStringLiteral("Varian120"));
    EXPECT_EQ(b->EDWName, QStringLiteral("EDW"));
    ASSERT_EQ(b->modifiers.size(), 3u); // tray, misc, then the wedge
    const ModifierClass &tray = *b->modifiers[0];
    EXPECT_EQ(tray.type, ModifierClass::kTray);
    EXPECT_EQ(tray.name, QStringLiteral("Tray A"));
    EXPECT_EQ(tray.factor, 0.97);
    EXPECT_EQ(tray.pictureName, QStringLiteral("trayA.png"));
    EXPECT_EQ(tray.key, QStringLiteral("none"));
    EXPECT_EQ(b->modifiers[1]->type, ModifierClass::kMisc);
    EXPECT_EQ(b->modifiers[1]->index, 1);
    ASSERT_EQ(b->rate.size(), 2u);
    EXPECT_EQ(b->rate[1]->name, QStringLiteral("600 MU/min"));
    EXPECT_EQ(b->rate[1]->factor, 1.01);
    EXPECT_EQ(b->rate[1]->doseRate, 600);
    // The look-ups of trays, miscellaneous modifiers and cutouts keep to their own kind.
    EXPECT_EQ(GetTrayIndex(b, QStringLiteral("Tray A")), 0);
    EXPECT_EQ(GetMiscIndex(b, QStringLiteral("Tray A")), -1);
    EXPECT_EQ(GetMiscIndex(b, QStringLiteral("Plate")), 1);
    EXPECT_EQ(GetTrayIndex(b, QStringLiteral("Plate")), -1);
    EXPECT_EQ(GetRateIndex(b, QStringLiteral("300 MU/min")), 0);
}

TEST_F(BeamReaders, PhotonWedgeAsInTheWorkedExample)
{
    auto b = Beam(linac, "6X");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->wedgeX1name, QStringLiteral("Left"));
    EXPECT_EQ(b->wedgeY2name, QStringLiteral("Out"));
    const int32_t i = GetWedgeIndex(b, QStringLiteral("30deg"));
    ASSERT_EQ(i, 2);
    const ModifierClass &w = *b->modifiers[2];
    EXPECT_EQ(w.name, QStringLiteral("30W"));
    EXPECT_EQ(w.type, ModifierClass::kWedge);
    EXPECT_EQ(w.factor, 1.0);
    EXPECT_EQ(w.altNames, (std::vector<QString>{"W30", "30deg"}));
    EXPECT_EQ(w.fieldSize, (std::vector<double>{5, 10, 20}));
    EXPECT_EQ(w.factors, (std::vector<double>{0.52, 0.53, 0.55}));
    EXPECT_EQ(w.maxFieldWidth, 20);
    EXPECT_EQ(w.maxFieldLength, 40);
    EXPECT_EQ(w.wedgeAngle, 30);
    EXPECT_EQ(w.thinEndFactor, 1.0);             // the file's 0 replaced
    EXPECT_NEAR(w.thickEndfactor, 0.318, 1e-12); // 0.6 x factor[3 / 2] = 0.6 x 0.53
    // Neither end factor came from the file.
    EXPECT_TRUE(w.thinEndEstimated);
    EXPECT_TRUE(w.thickEndEstimated);
    EXPECT_EQ(w.offaxisDistance, (std::vector<double>{-5, 0, 5}));
    EXPECT_EQ(w.offaxisFactor, (std::vector<double>{0.9, 1, 1.1}));
}

TEST_F(BeamReaders, PhotonPDDTablesWithZeroFieldAndDerivedTables)
{
    auto b = Beam(linac, "6X");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->PDD.size(), 3u);
    ASSERT_EQ(b->PDD[0].size(), 4u);
    EXPECT_EQ(b->PDD[0], (std::vector<double>{0, 0, 10, 20}));
    EXPECT_EQ(b->TMR[0], b->PDD[0]);
    EXPECT_EQ(b->PDD[2][0], 10);
    EXPECT_EQ(b->SAR[2][0], 10);
    // Field-size rows: entry 0 is 0; relSc = relSpSc / relSp; BSF = 1.05 x relSp.
    EXPECT_EQ(b->relSpSc, (std::vector<double>{0, 0.95, 1.0, 1.04}));
    EXPECT_EQ(b->relSc, (std::vector<double>{0, 0.95, 1.0, 1.04}));
    EXPECT_EQ(b->BSF, (std::vector<double>{0, 1.05, 1.05, 1.05}));
    ASSERT_EQ(b->EqCircle.size(), 4u);
    EXPECT_NEAR(b->EqCircle[3], 20 / kSqrtPi, 1e-9);
    EXPECT_EQ(b->SAR[0][3], b->EqCircle[3]);

    // Row 1 (depth 1.5) gives its zero-field value 100 and keeps it. Row 2 (depth 10) gives
    // 0 there: the points (10, 65) and (20, 70) allow only the straight line 60 + 0.5 x, whose
    // value at field size 0 is 60.
    EXPECT_EQ(b->PDD[1][1], 100);
    EXPECT_NEAR(b->PDD[2][1], 60, 1e-9);

    // TMR from PDD with f = 100, Dmax 1.5 everywhere and Sp 1: the field s at depth d is
    // s0 = s x 100 / (100 + d) at the surface, and TMR = PDD(d, s0) / 100 x ((100 + d) /
    // 101.5)^2. At depth 1.5 every PDD is 100, so TMR = 1. At depth 10 the PDD row is the
    // line 60 + 0.5 s0.
    const double square = std::pow(110.0 / 101.5, 2);
    for (int j = 1; j <= 3; ++j) {
        const double s = b->PDD[0][size_t(j)];
        EXPECT_NEAR(b->TMR[1][size_t(j)], 1.0, 1e-9) << j;
        const double expected = (60 + 0.5 * s * 100 / 110) / 100 * square;
        EXPECT_NEAR(b->TMR[2][size_t(j)], expected, 1e-9) << j;
        // TAR = BSF x TMR with BSF 1.05 at every field size; SAR = TAR - TAR of column 1.
        EXPECT_NEAR(b->TAR[2][size_t(j)], 1.05 * expected, 1e-9) << j;
        EXPECT_NEAR(b->SAR[2][size_t(j)], 1.05 * expected - 1.05 * (60.0 / 100 * square), 1e-9)
            << j;
    }
    EXPECT_EQ(b->SAR[1][1], 0);
}

TEST_F(BeamReaders, PhotonTMRTablesDeriveThePDDAndTAR)
{
    auto b = Beam(linac, "18X");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->dataType, 1); // "tmr" in lower case
    // No zero-field column: the first field size is 4, so nothing is extrapolated.
    EXPECT_EQ(b->TMR[2][1], 0.8);
    // TMR is the same at every field size and Sp is 1, so PDD = 100 x TMR x ((f + dmax) /
    // (f + d))^2 with f = 100, dmax = 3: depth 3 gives 100, depth 10 gives 80 x (103 / 110)^2.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(b->PDD[1][size_t(j)], 100, 1e-9);
        EXPECT_NEAR(b->PDD[2][size_t(j)], 80 * std::pow(103.0 / 110, 2), 1e-9);
        EXPECT_NEAR(b->TAR[2][size_t(j)], 0.8, 1e-12); // refSp 1 x relSp 1
        EXPECT_NEAR(b->SAR[2][size_t(j)], 0, 1e-12);
    }
}

TEST_F(BeamReaders, OffAxisProfiles)
{
    auto b = Beam(linac, "6X");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->XOAR->numProfiles, 1);
    ASSERT_EQ(b->XOAR->profile.size(), 1u);
    const ProfileClass &p = *b->XOAR->profile[0];
    EXPECT_EQ(p.depth, 10);
    EXPECT_EQ(p.rgb, QColor(255, 0, 0));
    ASSERT_EQ(p.numPoints, 3);
    ASSERT_EQ(p.data.size(), 3u);
    EXPECT_EQ(p.data[1].x, 5); // -5 stored without its sign
    EXPECT_EQ(p.data[1].y, 1.02);
    EXPECT_EQ(p.data[2].x, 10);
    EXPECT_EQ(b->YOAR->numProfiles, 0);
    EXPECT_TRUE(b->YOAR->profile.empty());
}

TEST_F(BeamReaders, ElectronBeamAsInTheWorkedExample)
{
    auto b = Beam(linac, "9E");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->modality, 1);
    EXPECT_EQ(b->virtualSAD, 95);
    EXPECT_NEAR(b->EReq, 2.64, 1e-12); // 0.88 x sqrt(9)
    EXPECT_EQ(b->E0, 8.5);
    EXPECT_EQ(b->Rp, 4.4);
    ASSERT_EQ(b->modifiers.size(), 1u);
    const ModifierClass &cut = *b->modifiers[0];
    EXPECT_EQ(cut.type, ModifierClass::kCutout);
    EXPECT_EQ(cut.name, QStringLiteral("4cm circle"));
    EXPECT_EQ(cut.factor, 0.97);
    EXPECT_EQ(cut.key, QStringLiteral("circle"));
    EXPECT_EQ(cut.width, 4);
    EXPECT_EQ(cut.length, 4);
    EXPECT_EQ(GetCutoutIndex(b, QStringLiteral("4cm circle")), 0);
    EXPECT_EQ(GetTrayIndex(b, QStringLiteral("4cm circle")), -1);
    ASSERT_EQ(b->rate.size(), 1u);
    EXPECT_EQ(b->rate[0]->name, QStringLiteral("400"));
    EXPECT_EQ(b->rate[0]->doseRate, 400);
    ASSERT_EQ(b->cone.size(), 2u);
    EXPECT_EQ(GetConeIndex(b, QStringLiteral("10x10")), 1);
    const ConeClass &c0 = *b->cone[0];
    EXPECT_EQ(c0.name, QStringLiteral("6x6"));
    EXPECT_EQ(c0.xField, 15);
    EXPECT_EQ(c0.depth, (std::vector<double>{0.5, 2.0}));
    EXPECT_EQ(c0.PDD, (std::vector<double>{85, 100}));
    EXPECT_EQ(c0.SSD, (std::vector<double>{100, 110}));
    EXPECT_EQ(c0.SSDFactor, (std::vector<double>{1.0, 0.83}));
    const ConeClass &c1 = *b->cone[1];
    EXPECT_EQ(c1.index, 1);
    EXPECT_EQ(c1.xField, 20);
    EXPECT_EQ(c1.PDD, (std::vector<double>{86, 100}));
    EXPECT_EQ(c1.SSDFactor, (std::vector<double>{1.0, 0.84}));
    EXPECT_EQ(c1.width, 0); // no coneWidth line
}

TEST_F(BeamReaders, CobaltBeamTablesWedgesAndDecayedRate)
{
    auto b = Beam(cobalt, "Co-60");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->subType, 1);
    EXPECT_EQ(b->modality, 0);
    EXPECT_EQ(b->dataType, 2);
    EXPECT_NEAR(b->HVL, 1.1, 1e-12);
    // TMR = TAR / BSF with BSF = 1.02 x 1: depth 0.5 gives 1, depth 5 gives 0.9.
    // PDD = 100 x TMR x ((80 + 0.5) / (80 + d))^2: 100 at depth 0.5, 90 x (80.5 / 85)^2 at 5.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_NEAR(b->TMR[1][size_t(j)], 1.0, 1e-12);
        EXPECT_NEAR(b->TMR[2][size_t(j)], 0.9, 1e-12);
        EXPECT_NEAR(b->PDD[1][size_t(j)], 100, 1e-9);
        EXPECT_NEAR(b->PDD[2][size_t(j)], 90 * std::pow(80.5 / 85, 2), 1e-9);
        EXPECT_NEAR(b->SAR[2][size_t(j)], 0, 1e-12);
    }
    // One tray, then one wedge with name, factors, maximum field and angle only.
    ASSERT_EQ(b->modifiers.size(), 2u);
    const ModifierClass &w = *b->modifiers[1];
    EXPECT_EQ(w.name, QStringLiteral("60W"));
    EXPECT_EQ(w.factors, (std::vector<double>{0.25, 0.26}));
    EXPECT_EQ(w.fieldSize, (std::vector<double>{5, 10}));
    EXPECT_EQ(w.wedgeAngle, 60);
    EXPECT_TRUE(w.offaxisDistance.empty());
    EXPECT_EQ(w.thinEndFactor, 1.0);             // fields 6 and 7 are not read
    EXPECT_NEAR(w.thickEndfactor, 0.156, 1e-12); // 0.6 x factor[2 / 2] = 0.6 x 0.26
    EXPECT_TRUE(w.thinEndEstimated);
    EXPECT_TRUE(w.thickEndEstimated);
    // Exactly one rate, the decayed one, whatever numRates says.
    EXPECT_EQ(b->numRates, 1);
    ASSERT_EQ(b->rate.size(), 1u);
    const double minutes =
        double(QDateTime(QDate(2020, 1, 1), QTime(12, 0)).secsTo(QDateTime::currentDateTime())) /
        60.0;
    const double expected = 120 * std::exp(-0.693 / (5.27 * 525960) * minutes);
    EXPECT_NEAR(b->Co60doseRate, expected, 1e-3);
    EXPECT_EQ(b->rate[0]->factor, 1.0);
    EXPECT_EQ(b->rate[0]->doseRate, b->Co60doseRate);
    EXPECT_TRUE(b->rate[0]->name.endsWith(QStringLiteral(" cGy/min")));
    EXPECT_NEAR(Val(b->rate[0]->name), expected, 0.051);
    ASSERT_EQ(b->YOAR->profile.size(), 1u);
    EXPECT_EQ(b->YOAR->profile[0]->data[1].x, 8);
    EXPECT_EQ(b->YOAR->profile[0]->rgb, QColor(0, 128, 0));
}

TEST_F(BeamReaders, EquivalentSquareTableAsInTheWorkedExample)
{
    EXPECT_EQ(gEqSqrColumns, 3);
    EXPECT_EQ(gEqSqrRows, 2);
    ASSERT_EQ(gEqSqrTable.size(), 3u);
    EXPECT_EQ(gEqSqrTable[0], (std::vector<double>{0, 5, 10, 20}));
    EXPECT_EQ(gEqSqrTable[1], (std::vector<double>{5, 5.0, 6.7, 8.0}));
    EXPECT_EQ(gEqSqrTable[2], (std::vector<double>{10, 6.7, 10.0, 13.3}));
    EXPECT_EQ(gEqSqrCheckSum.size(), 17); // the form byte and the 16 bytes of MD5
}

TEST(Co60Decay, OneYearAfterNoonOfTheCalibrationDay)
{
    // 525,960 minutes after the calibration: 100 x e^(-0.693 / 5.27) = 87.678...
    const QDateTime load = Co60CalibrationInstant(2021, 3, 15).addSecs(qint64(525960) * 60);
    EXPECT_NEAR(CalcCo60DoseRate(100, 5.27, 2021, 3, 15, load), 100 * std::exp(-0.693 / 5.27),
                1e-9);
    EXPECT_NEAR(CalcCo60DoseRate(100, 5.27, 2021, 3, 15, load), 87.678, 1e-3);
    // At the calibration instant the rate is the calibration; before it, more.
    EXPECT_DOUBLE_EQ(CalcCo60DoseRate(100, 5.27, 2021, 3, 15, Co60CalibrationInstant(2021, 3, 15)),
                     100);
    EXPECT_GT(CalcCo60DoseRate(100, 5.27, 2021, 3, 15, Co60CalibrationInstant(2021, 3, 1)), 100);
    // No half-life or no such day: no decay can be worked out.
    EXPECT_EQ(CalcCo60DoseRate(100, 0, 2021, 3, 15, load), 0);
    EXPECT_EQ(CalcCo60DoseRate(100, 5.27, 2021, 2, 31, load), 0);
}

TEST(BeamTables, CobaltKeepsAZeroFieldZeroThatAPhotonBeamExtrapolates)
{
    // The table lines of PhotonPDD.txt: at depth 10 the zero-field value is 0 and the line
    // through (10, 65) and (20, 70) gives 60 at field size 0.
    const QStringList lines = {"numColumns\t3",
                               "numRows\t2",
                               "refSp\t1",
                               "fieldSize\t\t0\t10\t20",
                               "relSpSc\t\t1\t1\t1",
                               "relSp\t\t1\t1\t1",
                               "Dmax\t\t1.5\t1.5\t1.5",
                               "row1\t1.5\t100\t100\t100",
                               "row2\t10\t0\t65\t70",
                               "calibssd\t100"};
    gBufferOffset = 0;
    gBufferNumLines = int32_t(lines.size()) - 1;
    for (bool photon : {true, false}) {
        auto beam = std::make_shared<BeamClass>();
        beam->Init();
        ReadPhotonScalars(beam, lines);
        PrepareBeamTables(beam);
        CountedBlockReader file(lines);
        ReadBeamTables(beam, file, photon);
        EXPECT_TRUE(file.Whole()) << file.Problems().join("; ").toStdString();
        EXPECT_NEAR(beam->PDD[2][1], photon ? 60.0 : 0.0, 1e-9) << photon;
    }
}

TEST(BeamTables, FieldSizeRowsWithAZeroSp)
{
    // relSc = relSpSc / relSp where relSp > 0, else 0; BSF = refSp x relSp.
    const QStringList lines = {"numColumns\t2",      "numRows\t0",         "refSp\t1.04",
                               "fieldSize\t\t5\t10", "relSpSc\t\t0.93\t1", "relSp\t\t0.98\t0",
                               "Dmax\t\t1.5\t1.5"};
    gBufferOffset = 0;
    gBufferNumLines = int32_t(lines.size()) - 1;
    auto beam = std::make_shared<BeamClass>();
    beam->Init();
    ReadPhotonScalars(beam, lines);
    PrepareBeamTables(beam);
    CountedBlockReader file(lines);
    ReadBeamTables(beam, file, true);
    EXPECT_TRUE(file.Whole()) << file.Problems().join("; ").toStdString();
    ASSERT_EQ(beam->relSc.size(), 3u);
    EXPECT_DOUBLE_EQ(beam->relSc[1], 0.93 / 0.98);
    EXPECT_EQ(beam->relSc[2], 0);
    EXPECT_DOUBLE_EQ(beam->BSF[1], 1.04 * 0.98);
    EXPECT_EQ(beam->BSF[2], 0);
    EXPECT_EQ(beam->PDD.size(), 1u);
}

} // namespace
