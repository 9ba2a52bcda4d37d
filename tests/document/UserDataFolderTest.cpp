// The user's data folder at start-up: created with its patients folder, and on its first start
// the one offer to copy what an earlier version left beside the program.

#include "document/UserDataFolder.h"

#include "database/DatabaseConnection.h"
#include "document/PatientFolder.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UserData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(beside.isValid());
        ASSERT_TRUE(dataHome.isValid());
        data = QDir(dataHome.path()).filePath(QStringLiteral("Tarsel"));
        SetUserDataFolder(data);
    }
    void TearDown() override { SetUserDataFolder(QString()); }

    // An earlier version's files beside the program: two patients, a file that is not one, and
    // the local database.
    void PlantOldFiles()
    {
        const QDir old(beside.path());
        ASSERT_TRUE(old.mkpath(QStringLiteral("Vek Patients")));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/Doe.vek"), "VekPatient doe\n"));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/Roe.vek"), "VekPatient roe\n"));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/notes.txt"), "not a patient\n"));
        ASSERT_TRUE(WriteFileAtomically(old.filePath("VekDatabase.sqlite"), "old database\n"));
    }

    QString Data(const QString &name) const { return QDir(data).filePath(name); }
    QString Old(const QString &name) const { return QDir(beside.path()).filePath(name); }

    static QByteArray Bytes(const QString &path)
    {
        QByteArray bytes;
        ReadWholeFile(path, bytes);
        return bytes;
    }

    QTemporaryDir beside;
    QTemporaryDir dataHome;
    QString data;
    ScriptedAnswerer::Scope answers;
};

TEST_F(UserData, FirstStartMakesTheDataFolderAndItsPatientsFolder)
{
    PrepareUserDataFolder(true, beside.path());
    EXPECT_TRUE(QFileInfo(Data("Vek Patients")).isDir());
    EXPECT_EQ(DefaultPatientFolderPath(), Data("Vek Patients"));
    EXPECT_EQ(ResolveLocalDatabasePath(QString()), Data("VekDatabase.sqlite"));
    // Nothing of an earlier version: nothing is asked.
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_TRUE(answers->messages.empty());
}

// Copy: the patient files and the database are copied, the originals stay, and the message
// says where they went.
TEST_F(UserData, FirstStartOffersOnceToCopyTheOldFilesAndSaysWhere)
{
    PlantOldFiles();
    // A patient of that name already in the data folder is the user's newer one: it is kept.
    ASSERT_TRUE(QDir().mkpath(Data("Vek Patients")));
    ASSERT_TRUE(WriteFileAtomically(Data("Vek Patients/Roe.vek"), "VekPatient newer roe\n"));
    answers->questionAnswers = {0}; // Copy

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].buttons, (QStringList{"Copy", "Don't Copy"}));
    const QString asked = answers->questions[0].explanation;
    EXPECT_TRUE(asked.contains(QStringLiteral("2 patient files"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(Old("VekDatabase.sqlite"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(data)) << asked.toStdString();

    EXPECT_EQ(Bytes(Data("Vek Patients/Doe.vek")), QByteArray("VekPatient doe\n"));
    EXPECT_EQ(Bytes(Data("Vek Patients/Roe.vek")), QByteArray("VekPatient newer roe\n"));
    EXPECT_FALSE(QFileInfo::exists(Data("Vek Patients/notes.txt")));
    EXPECT_EQ(Bytes(Data("VekDatabase.sqlite")), QByteArray("old database\n"));
    // The originals are where they were.
    EXPECT_EQ(Bytes(Old("Vek Patients/Doe.vek")), QByteArray("VekPatient doe\n"));
    EXPECT_EQ(Bytes(Old("Vek Patients/Roe.vek")), QByteArray("VekPatient roe\n"));
    EXPECT_EQ(Bytes(Old("VekDatabase.sqlite")), QByteArray("old database\n"));

    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("2 files were copied."));
    const QString said = answers->messages[0].explanation;
    EXPECT_TRUE(said.contains(Data("Vek Patients"))) << said.toStdString();
    EXPECT_TRUE(said.contains(Data("VekDatabase.sqlite"))) << said.toStdString();
    EXPECT_TRUE(said.contains(Data("Vek Patients/Roe.vek"))) << said.toStdString();

    // The next start is not the first: nothing is asked again.
    answers->questions.clear();
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
}

TEST_F(UserData, DontCopyCopiesNothing)
{
    PlantOldFiles();
    answers->questionAnswers = {1}; // Don't Copy

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_TRUE(QDir(Data("Vek Patients")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Data("VekDatabase.sqlite")));
}

} // namespace
