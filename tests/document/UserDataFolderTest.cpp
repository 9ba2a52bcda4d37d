// The user's data folder at start-up: created with its patients folder, and on its first start
// the one offer to copy what an earlier version left beside the program.

#include "document/UserDataFolder.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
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
    QString Staging(const QString &name) const
    {
        return QDir(Data(QString::fromLatin1(kEarlierFilesCopyFolderName))).filePath(name);
    }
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
    // The file it leaves is named.
    EXPECT_TRUE(asked.contains(Old("Vek Patients/notes.txt"))) << asked.toStdString();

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

    // Nothing of the copy is left over, and the next start is not the first: nothing is asked
    // again.
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
    answers->questions.clear();
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
}

// The question names every file it will not copy: files in sub-folders of "Vek Patients" and
// files there that are not ".vek" patient files.
TEST_F(UserData, TheQuestionNamesTheFilesItLeaves)
{
    PlantOldFiles();
    const QDir old(beside.path());
    ASSERT_TRUE(old.mkpath(QStringLiteral("Vek Patients/2019")));
    ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/2019/Poe.vek"), "VekPatient\n"));
    ASSERT_TRUE(WriteFileAtomically(old.filePath("Vek Patients/Zoe.txt"), "VekPatient zoe\n"));
    answers->questionAnswers = {0};

    PrepareUserDataFolder(true, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    const QString asked = answers->questions[0].explanation;
    for (const char *left :
         {"Vek Patients/2019/Poe.vek", "Vek Patients/Zoe.txt", "Vek Patients/notes.txt"})
        EXPECT_TRUE(asked.contains(Old(QString::fromLatin1(left))))
            << left << " in " << asked.toStdString();
    EXPECT_FALSE(asked.contains(Old("Vek Patients/Doe.vek"))) << asked.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Data("Vek Patients/Poe.vek")));
    EXPECT_FALSE(QFileInfo::exists(Data("Vek Patients/2019")));
}

// A start that ended during the copy (killed) or before the question was answered leaves the
// copy's folder; the next start, no longer the first, offers the copy again and finishes it. A
// half-staged file never reaches the user's files, and a file the user has is never replaced.
TEST_F(UserData, ACopyCutShortIsOfferedAgainAndFinished)
{
    PlantOldFiles();
    // As a killed copy leaves it: the data folder made, one patient already moved into place,
    // the database staged only in part, and no database in the data folder yet.
    ASSERT_TRUE(QDir().mkpath(Data("Vek Patients")));
    ASSERT_TRUE(QDir().mkpath(Staging("Vek Patients")));
    ASSERT_TRUE(WriteFileAtomically(Data("Vek Patients/Doe.vek"), "VekPatient doe\n"));
    ASSERT_TRUE(WriteFileAtomically(Staging("VekDatabase.sqlite"), "old data"));
    ASSERT_TRUE(WriteFileAtomically(Staging("Vek Patients/qt_temp.Ab12Cd"), "VekPat"));
    answers->questionAnswers = {0}; // Copy

    PrepareUserDataFolder(false, beside.path());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_TRUE(answers->questions[0].explanation.contains(QStringLiteral("earlier start")))
        << answers->questions[0].explanation.toStdString();
    EXPECT_EQ(Bytes(Data("Vek Patients/Doe.vek")), QByteArray("VekPatient doe\n"));
    EXPECT_EQ(Bytes(Data("Vek Patients/Roe.vek")), QByteArray("VekPatient roe\n"));
    EXPECT_EQ(Bytes(Data("VekDatabase.sqlite")), QByteArray("old database\n"));
    EXPECT_EQ(QDir(Data("Vek Patients")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Doe.vek", "Roe.vek"}));
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("2 files were copied."));
    EXPECT_TRUE(answers->messages[0].explanation.contains(Data("Vek Patients/Doe.vek")));

    // Settled: the start after asks nothing.
    answers->questions.clear();
    PrepareUserDataFolder(false, beside.path());
    EXPECT_TRUE(answers->questions.empty());
}

// A start that ended while the question was shown leaves the offer open; Don't Copy settles it.
TEST_F(UserData, AnOfferLeftUnansweredIsMadeAgainUntilAnswered)
{
    PlantOldFiles();
    answers->questionAnswers = {1}; // Don't Copy
    ASSERT_TRUE(QDir().mkpath(Staging(QString())));

    PrepareUserDataFolder(false, beside.path());
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(Staging(QString())));
    EXPECT_FALSE(QFileInfo::exists(Data("VekDatabase.sqlite")));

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

// Preferences that name folders on a share that is not connected: one message names each
// missing folder and the folder used instead; with every folder there, nothing is said.
TEST_F(UserData, PreferenceFoldersThatAreNotThereAreNamedOnce)
{
    const std::shared_ptr<PrefsClass> saved = gPrefs;
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    PrepareUserDataFolder(false, beside.path());
    const QString share = QDir(beside.path()).filePath(QStringLiteral("share"));
    gPrefs->patientFolder = QDir(share).filePath(QStringLiteral("Patients"));
    gPrefs->databaseFile = QDir(share).filePath(QStringLiteral("db/Vek.sqlite"));

    SayUnavailablePreferenceFolders();
    ASSERT_EQ(answers->messages.size(), 1u);
    const QString said = answers->messages[0].explanation;
    for (const QString &named : {gPrefs->patientFolder, gPrefs->databaseFile, Data("Vek Patients"),
                                 Data("VekDatabase.sqlite")})
        EXPECT_TRUE(said.contains(u'"' + named + u'"'))
            << named.toStdString() << " in " << said.toStdString();
    EXPECT_EQ(GetPatientFolder(), Data("Vek Patients"));

    // The share connected: nothing to say, and its folders are the ones used.
    ASSERT_TRUE(QDir().mkpath(QDir(share).filePath(QStringLiteral("Patients"))));
    ASSERT_TRUE(QDir().mkpath(QDir(share).filePath(QStringLiteral("db"))));
    answers->messages.clear();
    SayUnavailablePreferenceFolders();
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_EQ(GetPatientFolder(), gPrefs->patientFolder);

    // Preferences naming no folder of their own say nothing either.
    gPrefs->patientFolder.clear();
    gPrefs->databaseFile.clear();
    SayUnavailablePreferenceFolders();
    EXPECT_TRUE(answers->messages.empty());
    gPrefs = saved;
}

} // namespace
