#include "BeamDataTestSupport.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"

#include <QFileInfo>

namespace {

// The sample beam-data folder shipped with the program.
QString SampleFolder()
{
#ifdef TARSEL_SOURCE_DIR
    const QString source = QStringLiteral(TARSEL_SOURCE_DIR);
#else
    const QString source = QStringLiteral(TARSEL_FIXTURES_DIR "/../..");
#endif
    return QDir(source).absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
}

class SampleBeamData : public BeamDataFolderTest
{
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

} // namespace
