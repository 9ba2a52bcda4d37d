#include "BeamDataTestSupport.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "document/FieldClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/EquivalentSquare.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

QString SampleFolder()
{
    return SampleBeamDataFolder();
}

class SampleBeamData : public BeamDataFolderTest
{
protected:
    // Loads the sample folder and returns a new field on the sample linac's beam `beamName`
    // for modality 0 (photons) or 1 (electrons), with the start values of a new field.
    std::shared_ptr<FieldClass> SampleLinacField(const char *beamName, int32_t modality)
    {
        gPrefs->beamDataFolder = SampleFolder();
        machines = Load();
        if (machines.empty())
            return nullptr;
        linac = machines[0];
        const int32_t i = GetBeamIndex(linac, QString::fromLatin1(beamName));
        if (i < 0)
            return nullptr;
        beam = linac->beam[size_t(i)];
        auto field = std::make_shared<FieldClass>();
        field->Init(0);
        field->modality = modality;
        field->machineName = linac->name;
        field->beamName[size_t(modality)] = beam->name;
        return field;
    }

    std::vector<std::shared_ptr<MachineClass>> machines;
    std::shared_ptr<MachineClass> linac;
    std::shared_ptr<BeamClass> beam;
};

TEST_F(SampleBeamData, LoadsWithoutAMessageAndHoldsEveryKindOfBeam)
{
    ASSERT_TRUE(QFileInfo(SampleFolder()).isDir()) << SampleFolder().toStdString();
    gPrefs->beamDataFolder = SampleFolder();
    const auto machines = Load();
    EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    EXPECT_TRUE(answers->questions.empty());

    ASSERT_EQ(machines.size(), 2u);
    const auto &linac = machines[0];
    const auto &cobalt = machines[1];
    EXPECT_EQ(linac->subType, 0);
    EXPECT_EQ(cobalt->subType, 1);

    // Photon beams: 6 MV from PDD data and 18 MV from TMR data, each fully equipped.
    const std::pair<const char *, int32_t> photons[] = {{"6 MV", 0}, {"18 MV", 1}};
    for (const auto &[name, dataType] : photons) {
        const int32_t i = GetBeamIndex(linac, QString::fromLatin1(name));
        ASSERT_GE(i, 0) << name;
        const BeamClass &b = *linac->beam[size_t(i)];
        EXPECT_EQ(b.modality, 0) << name;
        EXPECT_EQ(b.dataType, dataType) << name;
        EXPECT_TRUE(b.hasMLC) << name;
        EXPECT_EQ(b.EDWName, gVarianEDW->name) << name;
        EXPECT_EQ(b.numWedges, 4) << name;
        EXPECT_EQ(b.rate.size(), 2u) << name;
        EXPECT_GE(b.XOAR->numProfiles, 2) << name;
        EXPECT_GE(b.YOAR->numProfiles, 2) << name;
        int wedgesWithOffAxisData = 0;
        for (const auto &m : b.modifiers)
            if (m->type == ModifierClass::kWedge && !m->offaxisFactor.empty())
                ++wedgesWithOffAxisData;
        EXPECT_EQ(wedgesWithOffAxisData, 4) << name;
        EXPECT_GE(GetTrayIndex(linac->beam[size_t(i)], b.modifiers[0]->name), 0) << name;
        // Every table cell derived: the TMR at the deepest row of the widest field lies below 1.
        const double deep = b.TMR[size_t(b.numRows)][size_t(b.numColumns)];
        EXPECT_GT(deep, 0) << name;
        EXPECT_LT(deep, 1) << name;
        EXPECT_GT(b.PDD[size_t(b.numRows)][1], 0) << name;
        EXPECT_TRUE(QFileInfo::exists(GetMachinePicturePath(b.machinePictureName))) << name;
    }

    for (const char *name : {"6 MeV", "9 MeV", "12 MeV", "16 MeV", "20 MeV"}) {
        const int32_t i = GetBeamIndex(linac, QString::fromLatin1(name));
        ASSERT_GE(i, 0) << name;
        const BeamClass &b = *linac->beam[size_t(i)];
        EXPECT_EQ(b.modality, 1) << name;
        EXPECT_EQ(b.cone.size(), 5u) << name;
        EXPECT_EQ(GetConeIndex(linac->beam[size_t(i)], QStringLiteral("6x6")), 0) << name;
        EXPECT_EQ(GetConeIndex(linac->beam[size_t(i)], QStringLiteral("25x25")), 4) << name;
        EXPECT_GT(b.numMisc, 0) << name;
        EXPECT_GT(b.numGaps, 0) << name;
    }

    ASSERT_EQ(cobalt->beam.size(), 1u);
    const BeamClass &co = *cobalt->beam[0];
    EXPECT_EQ(co.subType, 1);
    EXPECT_EQ(co.dataType, 2);
    EXPECT_GT(co.Co60doseRate, 0);
    EXPECT_LT(co.Co60doseRate, co.calibfactor * 1.0001);

    EXPECT_GT(gEqSqrRows, 1);
    EXPECT_GT(gEqSqrColumns, 1);
    EXPECT_FALSE(gVarianEDW->name.isEmpty());
    EXPECT_GT(gVarianEDW->numRows, 1);
}

// A handful of values of the sample folder, read by hand from its files and worked out by hand
// with the table formulas: a wrong field number, a transposed table or a derived table taken
// at the wrong field size shows here.
TEST_F(SampleBeamData, LoadedValuesAgreeWithTheFilesAndTheHandWorking)
{
    gPrefs->beamDataFolder = SampleFolder();
    const QDateTime before = QDateTime::currentDateTime();
    const auto machines = Load();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(machines.size(), 2u);
    const auto &linac = machines[0];
    const auto &cobalt = machines[1];

    // 6 MV, PDD data. Field sizes 0, 4, 5, 6, 8, 10, ... put 10 cm in column 6; depths 0, 0.5,
    // 1, 1.5, 2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10 put 10 cm in row 14. row14 reads 66.50 there.
    {
        const int32_t i = GetBeamIndex(linac, QStringLiteral("6 MV"));
        ASSERT_GE(i, 0);
        const BeamClass &b = *linac->beam[size_t(i)];
        ASSERT_EQ(b.numColumns, 18); // 0 to 40 cm, then 45, 50, 60, 70 and 85 cm
        ASSERT_EQ(b.numRows, 22);
        EXPECT_EQ(b.PDD[0][6], 10.0);
        EXPECT_EQ(b.PDD[14][0], 10.0);
        EXPECT_NEAR(b.PDD[14][6], 66.50, 1e-12);
        EXPECT_NEAR(b.BSF[6], 1.0351, 1e-12); // refSp 1.0351 x relSp 1.0000
        EXPECT_NEAR(b.relSc[6], 1.0, 1e-12);  // relSpSc 1.0000 / relSp 1.0000
        // TMR(10, 10), f = 100: s0 = 10 x 100 / 110 = 9.090909 (surface); between the 8 and 10
        // columns w = 0.545455, PDD(10, s0) = 65.36 + w x (66.50 - 65.36) = 65.981818;
        // dmax(s0) = 1.52 + w x (1.50 - 1.52) = 1.509091, g = 101.509091, r = 110 / g =
        // 1.083647; sm = s0 x g / 100 = 9.228099, Sp(sm) = 0.9950 + 0.614050 x 0.0050 =
        // 0.998070, Sp(10) = 1. TMR = 0.659818 x 1.083647^2 x 0.998070 = 0.773323.
        EXPECT_NEAR(b.TMR[14][6], 0.773323, 2e-6);
        // TAR = BSF(10) x TMR = 1.0351 x 0.773323 = 0.800467.
        EXPECT_NEAR(b.TAR[14][6], 0.800467, 2e-6);
        // W30 (the second wedge, after the tray and the miscellaneous modifier): 10 cm is
        // column 4 of 4, 6, 8, 10, ...; its factors are fields 4 to 10 of wedge2.
        const int32_t w = GetWedgeIndex(linac->beam[size_t(i)], QStringLiteral("30deg"));
        ASSERT_EQ(w, 3);
        const ModifierClass &wedge = *b.modifiers[size_t(w)];
        EXPECT_EQ(wedge.name, QStringLiteral("W30"));
        EXPECT_EQ(wedge.fieldSize[3], 10.0);
        EXPECT_NEAR(wedge.factors[3], 0.760, 1e-12);
        EXPECT_NEAR(wedge.maxFieldWidth, 20.0, 1e-12);
        EXPECT_NEAR(wedge.maxFieldLength, 40.0, 1e-12);
        EXPECT_NEAR(wedge.thinEndFactor, 0.930, 1e-12);
        EXPECT_NEAR(wedge.thickEndfactor, 0.621, 1e-12);
        EXPECT_FALSE(wedge.thinEndEstimated);
        EXPECT_FALSE(wedge.thickEndEstimated);
        ASSERT_EQ(wedge.offaxisDistance.size(), 11u);
        EXPECT_EQ(wedge.offaxisDistance[10], 10.0);
        EXPECT_NEAR(wedge.offaxisFactor[10], 0.817, 1e-12);
    }

    // 18 MV, TMR data: depths 0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 put 10 cm in row 12;
    // row12 reads 0.8969 at 10 cm and 0.9026 at 12 cm.
    {
        const int32_t i = GetBeamIndex(linac, QStringLiteral("18 MV"));
        ASSERT_GE(i, 0);
        const BeamClass &b = *linac->beam[size_t(i)];
        EXPECT_NEAR(b.TMR[12][6], 0.8969, 1e-12);
        // PDD(10, 10) with the surface field 10: at depth 10 the field is 11 cm, TMR =
        // 0.8969 + 0.5 x 0.0057 = 0.89975, Sp(11) = 1.0014; dmax(10) = 3.00, the field at dmax
        // 10.3 cm, Sp(10.3) = 1.00042. PDD = 100 x 0.89975 x 1.0014 / 1.00042 x (103 / 110)^2 =
        // 78.9653.
        EXPECT_NEAR(b.PDD[12][6], 78.9653, 1e-4);
    }

    // Cobalt-60, TAR data, f = 80: 10 cm is column 6 and row 12; row12 reads 0.5486 at field 0,
    // 0.7157 at 10 and 0.7333 at 12.
    {
        ASSERT_EQ(cobalt->beam.size(), 1u);
        const BeamClass &b = *cobalt->beam[0];
        EXPECT_NEAR(b.TAR[12][6], 0.7157, 1e-12);
        // TMR = TAR / BSF(10) = 0.7157 / (1.0386 x 1.0000) = 0.689101.
        EXPECT_NEAR(b.TMR[12][6], 0.689101, 1e-6);
        // PDD(10, 10): field at depth 11.25 cm, TMR(12) = 0.7333 / (1.0386 x 1.0046) = 0.702814,
        // TMR(11.25) = 0.689101 + 0.625 x (0.702814 - 0.689101) = 0.697671; Sp(11.25) =
        // 1.002875, field at dmax 10 x 80.5 / 80 = 10.0625, Sp = 1.000144. PDD = 100 x
        // 0.697671 x 1.002875 / 1.000144 x (80.5 / 90)^2 = 55.9683.
        EXPECT_NEAR(b.PDD[12][6], 55.9683, 1e-4);
        // SAR = TAR - TAR at field 0 = 0.7157 - 0.5486 = 0.1671, at radius 10 / sqrt(pi).
        EXPECT_NEAR(b.SAR[12][6], 0.1671, 1e-12);
        EXPECT_NEAR(b.SAR[0][6], 10.0 / std::sqrt(M_PI), 1e-8); // gSqrtPi has 11 digits
        // Decay from noon of 5 January 2026: calibfactor 180 cGy/min, half-life 5.27 years of
        // 525,960 minutes, lambda = 0.693 / T; the load lies between `before` and `after`.
        const QDateTime calibration(QDate(2026, 1, 5), QTime(12, 0, 0));
        auto rate = [&](const QDateTime &at) {
            const double minutes = double(calibration.secsTo(at)) / 60.0;
            return 180.0 * std::exp(-0.693 / (5.27 * 525960.0) * minutes);
        };
        EXPECT_LE(b.Co60doseRate, rate(before) + 1e-9);
        EXPECT_GE(b.Co60doseRate, rate(after) - 1e-9);
        ASSERT_EQ(b.rate.size(), 1u);
        EXPECT_EQ(b.rate[0]->doseRate, b.Co60doseRate);
    }

    // 6 MeV electrons: cone 10x10 is the second cone (field 4); depth 1.50 is row7, SSD 110 is
    // ssd3.
    {
        const int32_t i = GetBeamIndex(linac, QStringLiteral("6 MeV"));
        ASSERT_GE(i, 0);
        const auto &beam = linac->beam[size_t(i)];
        const int32_t c = GetConeIndex(beam, QStringLiteral("10x10"));
        ASSERT_EQ(c, 1);
        const ConeClass &cone = *beam->cone[size_t(c)];
        EXPECT_NEAR(cone.xField, 20.0, 1e-12);
        EXPECT_NEAR(cone.Dmax, 1.3, 1e-12);
        EXPECT_NEAR(cone.factor, 1.000, 1e-12);
        EXPECT_NEAR(cone.depth[6], 1.50, 1e-12);
        EXPECT_NEAR(cone.PDD[6], 99.3, 1e-12);
        EXPECT_NEAR(cone.SSD[2], 110.0, 1e-12);
        EXPECT_NEAR(cone.SSDFactor[2], 0.784, 1e-12);
        const int32_t cut = GetCutoutIndex(beam, QStringLiteral("4x6 oval"));
        ASSERT_EQ(cut, 1);
        EXPECT_EQ(beam->modifiers[1]->key, QStringLiteral("oval"));
        EXPECT_NEAR(beam->modifiers[1]->factor, 0.966, 1e-12);
        EXPECT_NEAR(beam->modifiers[1]->width, 4.0, 1e-12);
        EXPECT_NEAR(beam->modifiers[1]->length, 6.0, 1e-12);
    }

    // Equivalent square of 10 x 20 on the 1 cm grid of sides 2..40: column 9 (side 10) of
    // row19 (side 20) reads 13.0 (2 x 10 x 20 / 30 = 13.33, less 2.3 % for the 1 : 2 shape).
    EXPECT_EQ(gEqSqrRows, 39);
    EXPECT_EQ(gEqSqrColumns, 39);
    EXPECT_EQ(gEqSqrTable[0][9], 10.0);
    EXPECT_EQ(gEqSqrTable[19][0], 20.0);
    EXPECT_NEAR(gEqSqrTable[19][9], 13.0, 1e-12);

    // Dynamic wedge: row21 is jaw position 0 with 0.34116 (6 MV) and 0.37984 (18 MV).
    EXPECT_EQ(gVarianEDW->beamNames[2], QStringLiteral("18 MV"));
    EXPECT_EQ(gVarianEDW->GSTT60table[0][2], 18.0);
    EXPECT_EQ(gVarianEDW->GSTT60table[21][0], 0.0);
    EXPECT_NEAR(gVarianEDW->GSTT60table[21][1], 0.34116, 1e-12);
    EXPECT_NEAR(gVarianEDW->GSTT60table[21][2], 0.37984, 1e-12);
    EXPECT_EQ(gVarianEDW->numMenuItems, 7);
    // 30 degrees for 6 MV (column 1), orientation 2, Y1 = Y2 = 5, point on the axis:
    // k = (tan 60 - tan 30) / tan 60 = 2 / 3, t = 1 / 3, g0 = 0.34116 (position 0).
    // Numerator at 0.6: 60-degree value 0.34116 + 0.6 x (0.37815 - 0.34116) = 0.363354,
    // composite 2 / 3 x 0.34116 + 1 / 3 x 0.363354 = 0.348558. Denominator at 5 (row26,
    // 0.54198): 0.227440 + 0.180660 = 0.408100. Factor 0.348558 / 0.408100 = 0.854100.
    EXPECT_NEAR(gVarianEDW->CalcEDWFactor(QStringLiteral("6 MV"), 30.0, 2, 5.0, 5.0, 0.0), 0.854100,
                2e-6);
}

// The whole chain on the bundled data: the sample folder is read, a field is set up as a
// physicist would, and CalcMU gives the MU worked out by hand from the sample file.
//
// 6 MV, SSD set-up at SSD 100 cm, jaws 5/5/5/5 cm (10 x 10 at the isocentre, the same at the
// skin), 200 cGy at 10 cm depth, no modifiers. From "01 Photon 6 MV.txt": calibfactor 1.000
// cGy/MU, calibssd 100, calibdepth 1.5; PDD(10 cm, 10 x 10) = 66.50 %; relSpSc(10) = 1.0000 and
// relSp(10) = 1.0000, so Sc = Sp = 1; SSD factor ((100 + 1.5) / (100 + 1.5))^2 = 1.
// MU = 200 / (1.000 x 0.6650 x 1 x 1 x 1) = 300.7519.
TEST_F(SampleBeamData, OpenSSDFieldOnTheSampleLinacGivesTheHandMU)
{
    const auto field = SampleLinacField("6 MV", 0);
    ASSERT_TRUE(field);
    field->setupMode = 1;
    field->SSD = 100.0;
    field->fsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->RxDose = 200.0;
    field->RxMode = 0;
    field->calcDepth = 10.0;
    field->physDepth = 10.0;
    field->bolus = 0.0;

    FieldResult res = CalcMU(field, linac, beam);
    const double mu = res.MU;
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_NEAR(res.factors.PDD, 0.6650, 1e-4);
    EXPECT_NEAR(mu, 300.7519, 1e-3);
}

// The same on the SAD road with the beam given as TMR data. 18 MV, SSD 90 cm, jaws 5/5/5/5 cm,
// 200 cGy at 10 cm depth: the point lies at the isocentre, so the field at depth is 10 x 10.
// From "02 Photon 18 MV.txt": TMR(10 cm, 10 x 10) = 0.8969 (row12, column 10.0);
// relSpSc(10) = relSp(10) = 1.0000, so Sc = Sp = 1; calibssd 100, calibdepth 3.0, isocenter
// 100, so the SAD factor is (103 / 100)^2 = 1.0609.
// MU = 200 / (1.000 x 0.8969 x 1 x 1 x 1.0609) = 210.1898.
TEST_F(SampleBeamData, OpenSADFieldOnTheSampleLinacGivesTheHandMU)
{
    const auto field = SampleLinacField("18 MV", 0);
    ASSERT_TRUE(field);
    field->setupMode = 0;
    field->SSD = 90.0;
    field->fsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->RxDose = 200.0;
    field->RxMode = 0;
    field->calcDepth = 10.0;
    field->physDepth = 10.0;
    field->bolus = 0.0;

    FieldResult res = CalcMU(field, linac, beam);
    const double mu = res.MU;
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_NEAR(res.factors.TMR, 0.8969, 1e-4);
    EXPECT_NEAR(res.factors.SADFactor, 1.0609, 1e-9);
    EXPECT_NEAR(mu, 210.1898, 1e-3);
}

// An electron field on the bundled data. 9 MeV, cone 10x10, cutout "4x6 oval", SSD 105 cm,
// 200 cGy at 2.5 cm depth. From "04 Electron 9 MeV.txt": calibfactor 1.000; the 10x10 cone's
// depth dose at 2.50 cm is 97.3 % (row11); its output factor at SSD 105 is 0.887 (ssd2);
// the cutout factor is 0.969.
// MU = 200 / (1.000 x 0.973 x 0.887 x 0.969) = 239.1497.
TEST_F(SampleBeamData, ElectronFieldWithConeAndCutoutGivesTheHandMU)
{
    const auto field = SampleLinacField("9 MeV", 1);
    ASSERT_TRUE(field);
    field->coneName = QStringLiteral("10x10");
    field->cutoutName = QStringLiteral("4x6 oval");
    field->setupMode = 1;
    field->SSD = 105.0;
    field->RxDose = 200.0;
    field->RxMode = 0;
    field->calcDepth = 2.5;
    field->physDepth = 2.5;
    field->bolus = 0.0;

    FieldResult res = CalcMU(field, linac, beam);
    const double mu = res.MU;
    EXPECT_TRUE(res.valid) << res.warnings.join('\n').toStdString();
    EXPECT_NEAR(res.factors.EPDD, 0.973, 1e-9);
    EXPECT_NEAR(res.factors.EOutput, 0.887, 1e-9);
    EXPECT_NEAR(res.factors.cutout, 0.969, 1e-9);
    EXPECT_NEAR(mu, 239.1497, 1e-3);
}

// The sample equivalent-square table has a side every whole cm from 2 to 40, so a square field
// of whole cm reads its own side and a rectangle its own cell. On a 2 cm grid a 5 x 5 field was
// read between 4 and 6: 4 x .25 + T(4,6) 4.7 x .5 + 6 x .25 = 4.85, and its MU came out half a
// per cent high.
TEST_F(SampleBeamData, EquivalentSquaresOfWholeCentimetresReadTheirOwnCell)
{
    gPrefs->beamDataFolder = SampleFolder();
    Load();
    ASSERT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    bool fromTable = false;
    for (int side = 2; side <= 40; ++side) {
        EXPECT_NEAR(EquivalentSqr(side, side, fromTable), side, 1e-12) << side;
        EXPECT_TRUE(fromTable) << side;
    }
    // 10 x 5: row4 (side 5), column 9 (side 10) reads 6.5 (2 x 50 / 15 = 6.67, less 2.3 % for
    // the 1 : 2 shape); the 2 cm grid gave 6.45 between the columns of 4 and 6.
    EXPECT_NEAR(EquivalentSqr(10, 5, fromTable), 6.5, 1e-12);
    EXPECT_TRUE(fromTable);
}

struct ExtendedTableCase
{
    const char *file;    // inside the sample folder
    double lastOldSize;  // cm, the last field size before the tables were extended
    bool zeroFieldGiven; // false: the file of the old sizes leaves the zero field to the loader
};

// The file's lines with every row over field size cut back to the sizes up to `lastSize`, and
// (when `zeroLeftOut`) the zero-field column of the depth rows written as 0.00.
QByteArray WithOldColumns(const QByteArray &bytes, double lastSize, bool zeroLeftOut, int &columns)
{
    QList<QByteArray> lines = bytes.split('\n');
    QList<QByteArray> sizes;
    for (const QByteArray &line : lines)
        if (line.startsWith("fieldSize\t"))
            sizes = line.split('\t').mid(2);
    columns = 0;
    while (columns < sizes.size() && sizes[columns].toDouble() <= lastSize)
        ++columns;
    for (QByteArray &line : lines) {
        QList<QByteArray> fields = line.split('\t');
        const QByteArray key = fields[0];
        const bool row = key.startsWith("row");
        if (key == "numColumns") {
            fields[1] = QByteArray::number(columns);
        } else if (row || key == "fieldSize" || key == "relSpSc" || key == "relSp" ||
                   key == "Dmax") {
            fields = fields.mid(0, 2 + columns);
            if (row && zeroLeftOut)
                fields[2] = "0.00";
        }
        line = fields.join('\t');
    }
    return lines.join('\n');
}

class ExtendedSampleTables : public BeamDataFolderTest,
                             public ::testing::WithParamInterface<ExtendedTableCase>
{
protected:
    std::shared_ptr<BeamClass> ReadAlone(const QByteArray &bytes)
    {
        std::vector<std::shared_ptr<MachineClass>> machines;
        bool validate = false;
        ReadBeamDataBytes(machines, bytes, QStringLiteral("beam.txt"), validate);
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
        if (machines.size() != 1 || machines[0]->beam.size() != 1)
            return nullptr;
        return machines[0]->beam[0];
    }
};

// The sample tables reach beyond the largest field, so that the scatter of a large field at a
// long SSD is read inside the data. The values of the old field sizes are the ones the tables
// had before: the file cut back to those sizes loads the same numbers, to the bit, wherever the
// loader derived a cell from values of the old sizes alone (the 6 MV zero field, which the file
// of the old sizes leaves to the loader's extrapolation, included). A derived cell that read a
// size beyond the old last one (a field projected from the surface to a depth, or to the depth
// of maximum dose) took the clamped value of the last size before; it now reads the data there
// and moves by less than 1.5 % (the cobalt-60 PDD of the 30 and 35 cm fields below 13 cm, whose
// TARs at depth were read at 35 cm instead of up to 48 cm, moves most).
TEST_P(ExtendedSampleTables, KeepTheValuesOfTheOldFieldSizes)
{
    const ExtendedTableCase &c = GetParam();
    QFile file(QDir(SampleFolder()).filePath(QString::fromLatin1(c.file)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    int columns = 0;
    const auto extended = ReadAlone(whole);
    const auto old = ReadAlone(WithOldColumns(whole, c.lastOldSize, !c.zeroFieldGiven, columns));
    ASSERT_TRUE(extended && old);
    ASSERT_GT(extended->numColumns, columns);
    ASSERT_EQ(old->numColumns, columns);
    ASSERT_EQ(extended->numRows, old->numRows);

    for (int32_t j = 1; j <= columns; ++j) {
        SCOPED_TRACE(j);
        const auto at = size_t(j);
        EXPECT_EQ(extended->relSpSc[at], old->relSpSc[at]);
        EXPECT_EQ(extended->relSp[at], old->relSp[at]);
        EXPECT_EQ(extended->relSc[at], old->relSc[at]);
        EXPECT_EQ(extended->Dmax[at], old->Dmax[at]);
        EXPECT_EQ(extended->BSF[at], old->BSF[at]);
        EXPECT_EQ(extended->EqCircle[at], old->EqCircle[at]);
    }
    const double f = extended->calibssd;
    using Table = std::vector<std::vector<double>> BeamClass::*;
    for (const Table table : {&BeamClass::PDD, &BeamClass::TMR, &BeamClass::TAR, &BeamClass::SAR}) {
        const auto &e = (*extended).*table;
        const auto &o = (*old).*table;
        for (int32_t k = 0; k <= old->numRows; ++k) {
            for (int32_t j = 0; j <= columns; ++j) {
                const double depth = o[size_t(k)][0];
                // The field size of the column (row 0 of the SAR table holds radii).
                const double size = old->PDD[0][size_t(j)];
                const double ev = e[size_t(k)][size_t(j)];
                const double ov = o[size_t(k)][size_t(j)];
                SCOPED_TRACE(testing::Message() << "depth " << depth << " size " << size);
                // Projected to the depth, or to the depth of maximum dose (below 3.5 cm in
                // every sample beam), a size stays within the old sizes.
                if (k == 0 || j == 0 || size * (f + std::max(depth, 3.5)) / f <= c.lastOldSize)
                    EXPECT_EQ(ev, ov);
                else
                    EXPECT_NEAR(ev, ov, 0.015 * std::fabs(ov));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleBeamData, ExtendedSampleTables,
    ::testing::Values(ExtendedTableCase{"1 Sample Linac/01 Photon 6 MV.txt", 40.0, false},
                      ExtendedTableCase{"1 Sample Linac/02 Photon 18 MV.txt", 40.0, true},
                      ExtendedTableCase{"2 Sample Cobalt/Cobalt-60.txt", 35.0, true}));

} // namespace
