// The user's files as a new user meets them: a first start puts the patients folder and the
// local database in the user's data folder, Save writes the patient's own file in place, an
// untouched patient asks nothing, and a second Tarsel of the same user stops before it reads
// or writes anything.

#include "AppTestSupport.h"
#include "core/DatabaseState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"

#include "beamdata/BeamDataLoading.h"
#include "core/PrefsClass.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientFile.h"
#include "document/PatientFolder.h"
#include "platform/AtomicFile.h"
#include "platform/InstanceLock.h"
#include "platform/LockHolder.h"
#include "support/ActAsUser.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/main/VekWndw.h"
#include "ui/prefs/PrefWndw1.h"

#include <QDateTime>
#include <QLineEdit>
#include <QSysInfo>
#include <QTest>
#include <QTextStream>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace gestures;

namespace {

class UserFiles : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        // The real main window on the bundled sample beam data.
        services.mainWindow = DefaultAppServices().mainWindow;
        services.loadBeamData = [](std::vector<std::shared_ptr<MachineClass>> &machines) {
            gPrefs->beamDataFolder = SampleBeamDataFolder();
            LoadBeamData(machines);
        };
    }
    void TearDown() override
    {
        delete window.data();
        AppSandbox::TearDown();
    }

    QPointer<QMainWindow> window;
};

TEST_F(UserFiles, AFirstStartKeepsTheUsersFilesInTheDataFolderAndSaveWritesInPlace)
{
    RunStartup();
    window = app->MainWindow();
    auto *vek = qobject_cast<VekWndw *>(window.data());
    ASSERT_TRUE(vek);

    // The folders the user's files go to, in the data folder; nothing beside the program.
    EXPECT_TRUE(QFileInfo(DataPath("Vek Patients")).isDir());
    EXPECT_GT(FileSize(DataPath("VekDatabase.sqlite")), 0);
    EXPECT_TRUE(QFileInfo::exists(DataPath(QString::fromLatin1(InstanceLock::kFileName))));
    EXPECT_EQ(GetPatientFolder(), DataPath("Vek Patients"));
    EXPECT_EQ(QDir(folders.BesideFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_TRUE(answers->questions.empty());

    // New asks nothing and leaves a patient nobody has changed.
    vek->DoFileNew();
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_TRUE(answers->questions.empty());

    // A change, then Save As: the dialog starts in the patients folder of the data folder.
    Type(vek->patientName(), QStringLiteral("Roe"));
    EXPECT_TRUE(gPatientFileDirty);
    const QString path = DataPath("Vek Patients/Roe.vek");
    answers->fileAnswers = {path};
    ASSERT_TRUE(vek->DoFileSaveAs());
    ASSERT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_EQ(answers->fileDialogs[0].folder, DataPath("Vek Patients"));
    EXPECT_FALSE(gPatientFileDirty);

    // Another change, then Save: the same file, without a dialog or a question, and the file
    // reads back as the patient on the screen.
    Type(vek->fieldName(), QStringLiteral("Boost"));
    EXPECT_TRUE(gPatientFileDirty);
    ASSERT_TRUE(vek->DoFileSave());
    EXPECT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_FALSE(gPatientFileDirty);
    const auto saved = ReadPatientFile(path, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("Roe"));
    EXPECT_EQ(saved->field[0]->fieldLabel, QStringLiteral("Boost"));
    EXPECT_EQ(FileText(*saved), FileText(*gPatients[size_t(gPatientIndex)]));

    // Open it, then Save without a change: the file is not written again, nothing is asked.
    {
        // An old time on the file shows whether anything rewrote it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                     QFileDevice::FileModificationTime));
    }
    answers->fileAnswers = {path};
    vek->DoFileOpen(QString());
    ASSERT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_EQ(gPatients[size_t(gPatientIndex)]->fileName, path);
    EXPECT_FALSE(gPatientFileDirty);
    QByteArray before;
    ASSERT_TRUE(ReadWholeFile(path, before));
    const QDateTime stamped = QFileInfo(path).lastModified();
    answers->messages.clear();
    ASSERT_TRUE(vek->DoFileSave());
    QByteArray after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(QFileInfo(path).lastModified(), stamped);
    EXPECT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_TRUE(answers->questions.empty());
    ASSERT_EQ(answers->messages.size(), 1u); // nothing to save: the file is up to date
    EXPECT_EQ(answers->messages[0].text, path + QStringLiteral(" is up to date."));

    // New, then Quit: nothing is asked.
    vek->DoFileNew();
    CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), window);
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_TRUE(app->quitting);
}

QStringList PersonNames(const std::shared_ptr<PersonsListClass> &list)
{
    QStringList names;
    if (list)
        for (const auto &person : list->persons)
            names << person->name;
    return names;
}

// On a new installation (an empty data folder, no list installed beside the program) what the
// user teaches the program is kept: a label learned on the main window and each staff list saved
// in Preferences are there after a restart, without a message.
TEST_F(UserFiles, ANewInstallationKeepsLearnedLabelsAndStaffLists)
{
    RunStartup();
    window = app->MainWindow();
    auto *vek = qobject_cast<VekWndw *>(window.data());
    ASSERT_TRUE(vek);
    EXPECT_TRUE(QFileInfo(DataPath("VekStaff")).isDir());
    EXPECT_TRUE(QFileInfo(DataPath("VekData")).isDir());

    Type(vek->fieldName(), QStringLiteral("RAO Boost"));
    Click(vek->LearnButton());

    PrefWndw1 *prefs = PrefWndw1::Instance(window);
    prefs->show();
    const struct
    {
        BevelButton *add;
        ListBox *list;
        BevelButton *save;
        const char *name;
    } lists[] = {
        {prefs->DoctorsAddBtn(), prefs->doctorsList(), prefs->DoctorsSaveBtn(), "Dr Adams"},
        {prefs->ResidentsAddBtn(), prefs->residentsList(), prefs->ResidentsSaveBtn(), "Dr Baker"},
        {prefs->PlannersAddBtn(), prefs->plannersList(), prefs->PlannersSaveBtn(), "Cole"},
    };
    for (const auto &staff : lists) {
        for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
            if (prefs->PagePanel1()->Page(page)->isAncestorOf(staff.list))
                prefs->PagePanel1()->SetValue(page);
        staff.add->click();
        TypeIntoListEditor(staff.list, QString::fromLatin1(staff.name));
        staff.save->click();
    }
    prefs->CancelBtn()->click();
    for (const auto &message : answers->messages)
        EXPECT_FALSE(message.text.contains(QStringLiteral("could not be saved")))
            << message.text.toStdString() << " " << message.explanation.toStdString();
    EXPECT_TRUE(QFileInfo::exists(DataPath("VekData/VekFieldLabels.txt")));
    EXPECT_TRUE(QFileInfo::exists(DataPath("VekStaff/VekDoctors.txt")));
    EXPECT_TRUE(QFileInfo::exists(DataPath("VekStaff/VekResidents.txt")));
    EXPECT_TRUE(QFileInfo::exists(DataPath("VekStaff/VekPlanners.txt")));

    // A restart reads them all back.
    PrefWndw1::CloseExisting();
    delete window.data();
    RunStartup();
    window = app->MainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(PersonNames(gDoctors), QStringList{"Dr Adams"});
    EXPECT_EQ(PersonNames(gResidents), QStringList{"Dr Baker"});
    EXPECT_EQ(PersonNames(gPlanners), QStringList{"Cole"});
    EXPECT_EQ(PersonNames(gPhysicists), QStringList{"Cole"});
    ASSERT_TRUE(gFieldLabels);
    QStringList labels;
    for (const auto &item : gFieldLabels->items)
        labels << item->name;
    EXPECT_EQ(labels, QStringList{"RAO Boost"});
}

// A second Tarsel of the same user, started while the first runs (a real second process holds
// the lock), says so and stops: no preference file, no database, no patients folder, and its
// close writes nothing either. Once the first has ended, the program starts.
TEST_F(UserFiles, ASecondTarselOfTheSameUserStopsBeforeReadingOrWriting)
{
    LockHolder first;
    ASSERT_TRUE(first.Start(DataPath(QString()))) << first.said.toStdString();

    app = std::make_unique<App>(services);
    EXPECT_FALSE(app->Event_Open());
    app->Event_Close();

    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].text, QStringLiteral("Tarsel is already running."));
    EXPECT_TRUE(
        answers->messages[0].explanation.contains(QStringLiteral("process %1").arg(first.Pid())))
        << answers->messages[0].explanation.toStdString();
    EXPECT_TRUE(answers->messages[0].explanation.contains(
        QStringLiteral("\"") + DataPath(QString::fromLatin1(InstanceLock::kFileName)) + u'"'))
        << answers->messages[0].explanation.toStdString();
    EXPECT_EQ(answers->messages[0].icon, MessageIcon::Stop);
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(QDir(folders.ConfigHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(DataPath(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QString::fromLatin1(InstanceLock::kFileName)});

    EXPECT_EQ(first.Release(), 0);
    answers->messages.clear();
    RunStartup();
    window = app->MainWindow();
    EXPECT_TRUE(window);
    EXPECT_TRUE(QFileInfo(DataPath("Vek Patients")).isDir());
    EXPECT_GT(FileSize(PrefsPath("VekPrefs")), 0);
}

// A lock file that no Tarsel holds but that this one cannot take over stops the start, but is
// never said to be a running Tarsel: the message names the file, says that it is stale and why
// it cannot be taken over, so the user can remove it; nothing is read or written and the file
// stays. The other user's lock is nobody's, taken by the ordinary user daemon (root may write
// any file, and would take it over).
TEST_F(UserFiles, AStaleLockThatCannotBeTakenOverIsNamedWithItsCause)
{
    const QString lock = DataPath(QString::fromLatin1(InstanceLock::kFileName));
    const struct
    {
        const char *name;
        const char *actAs; // the user who starts Tarsel; null for the test's own
        std::function<void()> plant;
        QString cause;
    } cases[] = {
        {"a folder", nullptr, [&lock] { ASSERT_TRUE(QDir().mkpath(lock)); },
         QStringLiteral("it is a folder, not a lock file. Tarsel cannot take it over: Tarsel "
                        "removes only a lock file, never a folder")},
        {"another user's lock of a process that ended", "daemon",
         [this, &lock] {
             WriteText(lock, "999999\nTarsel\n" + QSysInfo::machineHostName().toUtf8() + '\n');
             ASSERT_TRUE(GiveToUser(lock, "nobody"));
             ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0644), 0);
             ASSERT_TRUE(GiveToUser(folders.DataHome(), "daemon"));
             ASSERT_TRUE(GiveToUser(DataPath(QString()), "daemon"));
         },
         QStringLiteral("process 999999 on %1, which made it, no longer runs. Tarsel cannot take "
                        "it over: it belongs to the user nobody and cannot be written")
             .arg(QSysInfo::machineHostName())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.actAs && ::geteuid() != 0) {
            GTEST_SKIP() << "a file of another user can only be made as root";
        }
        ASSERT_TRUE(QDir(DataPath(QString())).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(DataPath(QString())));
        c.plant();
        answers->messages.clear();

        app = std::make_unique<App>(services);
        {
            std::optional<ActAsUser> user;
            if (c.actAs) {
                user.emplace(c.actAs);
                ASSERT_TRUE(user->Active()) << c.actAs;
            }
            EXPECT_FALSE(app->Event_Open());
        }
        app->Event_Close();

        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text,
                  QStringLiteral("Tarsel's lock file is stale and cannot be taken over."));
        const QString said = answers->messages[0].explanation;
        EXPECT_TRUE(said.contains(u'"' + lock + u'"')) << said.toStdString();
        EXPECT_TRUE(said.contains(c.cause)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Remove or rename it"))) << said.toStdString();
        EXPECT_EQ(answers->messages[0].icon, MessageIcon::Stop);
        EXPECT_TRUE(Steps().isEmpty());
        EXPECT_EQ(QDir(folders.ConfigHome()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(QDir(DataPath(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(InstanceLock::kFileName)});
    }
}

// A lock file left by a Tarsel of another computer (a home folder copied over, a renamed
// machine) that no running program holds is taken over, and the start says whose it was.
TEST_F(UserFiles, AnotherComputersLeftLockIsTakenOverAndSaid)
{
    ASSERT_TRUE(QDir().mkpath(DataPath(QString())));
    WriteText(DataPath(QString::fromLatin1(InstanceLock::kFileName)),
              "4242\nTarsel\nward-3-workstation\n");
    RunStartup();
    window = app->MainWindow();
    EXPECT_TRUE(window);
    ASSERT_FALSE(answers->messages.empty());
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("Tarsel took over a lock left by another computer."));
    EXPECT_TRUE(answers->messages[0].explanation.contains(
        QStringLiteral("process 4242 on ward-3-workstation")))
        << answers->messages[0].explanation.toStdString();
}

} // namespace
