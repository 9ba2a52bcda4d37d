#pragma once

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The sample beam-data folder shipped with the program.
inline QString SampleBeamDataFolder()
{
#ifdef TARSEL_SOURCE_DIR
    const QString source = QStringLiteral(TARSEL_SOURCE_DIR);
#else
    const QString source = QStringLiteral(TARSEL_FIXTURES_DIR "/../..");
#endif
    return QDir(source).absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
}

// A beam-data folder in a temporary directory, named by the preferences, with a fresh checksum
// list, dynamic-wedge record and equivalent-square table, and a scripted message answerer.
// The globals it replaces are put back afterwards.
class BeamDataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedPrefs = gPrefs;
        savedCheckSums = gCheckSums;
        savedEDW = gVarianEDW;
        // The constant tables (gSqrtPi among them) as start-up leaves them.
        InitGlobals();
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->beamDataFolder = folder.path();
        ForgetLoadedTables();
    }

    // Fresh digests, dynamic-wedge record and equivalent-square table, as at a new start.
    static void ForgetLoadedTables()
    {
        gCheckSums = std::make_shared<CheckSumClass>();
        gCheckSums->Init();
        gVarianEDW = std::make_shared<VarianEDWClass>();
        gVarianEDW->Init();
        gEqSqrTable = std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
        gEqSqrRows = 0;
        gEqSqrColumns = 0;
        gEqSqrCheckSum.clear();
    }

    void TearDown() override
    {
        gPrefs = savedPrefs;
        gCheckSums = savedCheckSums;
        gVarianEDW = savedEDW;
    }

    static QByteArray Fixture(const QString &name)
    {
        QFile file(QStringLiteral(TARSEL_FIXTURES_DIR "/beamdata/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // Writes `bytes` as `relativePath` inside the beam-data folder, creating sub-folders.
    void Put(const QString &relativePath, const QByteArray &bytes)
    {
        const QString path = QDir(folder.path()).filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void PutFixture(const QString &name) { Put(name, Fixture(name)); }

    // The sample folder copied into the test's folder, each ".txt" file passed through `change`.
    void CopySample(const std::function<QByteArray(const QByteArray &)> &change = {})
    {
        const QDir sample(SampleBeamDataFolder());
        QDirIterator it(sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QByteArray bytes = file.readAll();
            Put(sample.relativeFilePath(path),
                change && path.endsWith(QLatin1String(".txt")) ? change(bytes) : bytes);
        }
    }

    std::vector<std::shared_ptr<MachineClass>> Load()
    {
        std::vector<std::shared_ptr<MachineClass>> machines;
        LoadBeamData(machines);
        return machines;
    }

    QTemporaryDir folder;
    ScriptedAnswerer::Scope answers;

private:
    std::shared_ptr<PrefsClass> savedPrefs;
    std::shared_ptr<CheckSumClass> savedCheckSums;
    std::shared_ptr<VarianEDWClass> savedEDW;
};

// The sample beam-data folder loaded into gMachines for the test, which must find it (the units
// in the globals before are put back afterwards).
class SampleBeamDataTest : public BeamDataFolderTest
{
protected:
    void SetUp() override
    {
        BeamDataFolderTest::SetUp();
        savedMachines = gMachines;
        gPrefs->beamDataFolder = SampleBeamDataFolder();
        gMachines = Load();
        ASSERT_FALSE(gMachines.empty());
    }
    void TearDown() override
    {
        gMachines = savedMachines;
        BeamDataFolderTest::TearDown();
    }

private:
    std::vector<std::shared_ptr<MachineClass>> savedMachines;
};
