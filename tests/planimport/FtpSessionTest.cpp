#include "FtpTestServer.h"

#include "planimport/FtpSession.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ftptest;

namespace {

const QString kFolder = QStringLiteral("../../PrimaryPatientData/NewPatients/Institution_0/Mount_0/"
                                       "Patient_1021/");
const QString kServerFolder = QStringLiteral("PrimaryPatientData/NewPatients/Institution_0/Mount_0/"
                                             "Patient_1021/");

// Bytes a text-mode transfer or a UTF-8 round trip would change: CR LF, a lone CR, Latin-1.
const QByteArray kPatientBytes("PatientID = 1021;\r\nLastName = \"M\xfcller\";\rFirstName = "
                               "\"Jane\";\n\x00\xff",
                               60);

class FtpSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
        ASSERT_TRUE(local.isValid());
    }

    // A session for the test server's account, fetching into `local`.
    std::unique_ptr<FtpSession> Session(const QString &address, const QString &password,
                                        int32_t timeout = 15)
    {
        auto s = std::make_unique<FtpSession>();
        s->SetLoginInfo(address, kUser, password);
        s->SetServerDirectoryPathName(kFolder);
        s->SetLocalDirectoryPathName(local.path());
        s->SetTimeoutSeconds(timeout);
        return s;
    }

    QByteArray Local(const QString &name) const
    {
        QByteArray bytes;
        ReadWholeFile(QDir(local.path()).filePath(name), bytes);
        return bytes;
    }

    FtpTestServer server;
    QTemporaryDir local;
};

TEST_F(FtpSessionTest, FetchesAFileByteForByteThroughTheParentFolders)
{
    server.Put(kServerFolder + QStringLiteral("Patient"), kPatientBytes);
    auto session = Session(server.Address(), kPassword);
    session->AddFileName(QStringLiteral("Patient"));
    Reports r;
    Record(*session, r);
    session->StartGetFile();
    WaitForEnd(*session, r);

    ASSERT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    EXPECT_EQ(r.successes, QStringList{FtpSession::kFilesDone});
    EXPECT_EQ(Local(QStringLiteral("Patient")), kPatientBytes);
    // The log shows the climb out of the log-in folder as sent, and the password command
    // without the password.
    EXPECT_TRUE(r.responses.contains(QStringLiteral("CWD ..")));
    EXPECT_TRUE(r.responses.contains(QStringLiteral("PASS")));
    for (const QStringList *lines : {&r.responses, &r.status, &r.failures, &r.successes})
        for (const QString &line : *lines)
            EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    EXPECT_FALSE(r.progress.empty());
    EXPECT_EQ(r.progress.back(), kPatientBytes.size());
}

TEST_F(FtpSessionTest, FetchesThePlanFilesInOneLogIn)
{
    const QString plan = kServerFolder + QStringLiteral("Plan_2/");
    const QStringList names{"plan.Trial", "plan.PatientSetup", "plan.PlanInfo"};
    for (const QString &name : names)
        server.Put(plan + name, "contents of " + name.toLatin1());
    auto session = Session(server.Address(), kPassword);
    session->SetServerDirectoryPathName(kFolder + QStringLiteral("Plan_2/"));
    for (const QString &name : names)
        session->AddFileName(name);
    Reports r;
    Record(*session, r);
    session->StartGetFile();
    WaitForEnd(*session, r);

    ASSERT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    EXPECT_EQ(r.successes.size(), 1);
    EXPECT_EQ(r.responses.count(QStringLiteral("PASS")), 1);
    for (const QString &name : names)
        EXPECT_EQ(Local(name), "contents of " + name.toLatin1());
    // The staging folder went with the move.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"plan.PatientSetup", "plan.PlanInfo", "plan.Trial"}));
}

TEST_F(FtpSessionTest, ListsAFolderIntoFilesAndFolders)
{
    const QString plan = kServerFolder + QStringLiteral("Plan_2/");
    server.Put(plan + QStringLiteral("plan.Trial"), "t");
    server.Put(plan + QStringLiteral("plan.Points"), "p");
    server.Put(plan + QStringLiteral("Sub/inner"), "i");
    auto session = Session(server.Address(), kPassword);
    session->SetServerDirectoryPathName(kFolder + QStringLiteral("Plan_2/"));
    Reports r;
    Record(*session, r);
    session->StartGetDirList();
    WaitForEnd(*session, r);

    ASSERT_TRUE(r.failures.isEmpty()) << r.failures.join(u'\n').toStdString();
    EXPECT_EQ(r.successes, QStringList{FtpSession::kListDone});
    QStringList files, folders;
    for (const FtpListEntry &e : session->DirectoryEntries())
        (e.isFile ? files : folders) << e.name;
    files.sort();
    EXPECT_EQ(files, (QStringList{"plan.Points", "plan.Trial"}));
    EXPECT_EQ(folders, QStringList{"Sub"});
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files).isEmpty());
}

// A listing over the transfer's limit stops the transfer and is named as the listing of its
// folder, not as a planning file. The folder holds links whose 4 000-byte targets the listing
// shows ("name -> target"), so each of its lines is longer than 4 000 bytes and
// kMaxFileBytes / 4 000 + 1 links (16 778) pass the limit.
TEST_F(FtpSessionTest, AListingOverTheLimitIsNamedAsTheFoldersListing)
{
    constexpr qint64 kTargetBytes = 4000;
    const QString huge = QDir(server.Home()).filePath(kServerFolder + QStringLiteral("Huge"));
    ASSERT_TRUE(QDir().mkpath(huge));
    const QString target = QLatin1Char('/') + QString(kTargetBytes - 1, u'x');
    for (qint64 i = 0; i <= FtpSession::kMaxFileBytes / kTargetBytes; ++i)
        ASSERT_TRUE(QFile::link(target, QDir(huge).filePath(QStringLiteral("l%1").arg(i))));
    auto session = Session(server.Address(), kPassword);
    session->SetServerDirectoryPathName(kFolder + QStringLiteral("Huge/"));
    Reports r;
    Record(*session, r);
    session->StartGetDirList();
    WaitForEnd(*session, r);

    EXPECT_TRUE(r.successes.isEmpty());
    ASSERT_EQ(r.failures.size(), 1);
    const QString said = r.failures.front();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The listing of \"") + kFolder +
                                QStringLiteral("Huge/\" is larger than 64 MiB")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("planning file"))) << said.toStdString();
    EXPECT_EQ(session->GetState(), FtpSession::State::Failed);
}

// A name listed in UTF-8 reads as UTF-8 and one listed in ISO Latin-1 as Latin-1; each is then
// fetched in the very bytes the server listed.
TEST_F(FtpSessionTest, ListsAndFetchesUtf8AndLatin1Names)
{
    const QString plan = kServerFolder + QStringLiteral("Plan_3/");
    const QString utf8Name = QStringLiteral("\u00c4rger \u00d6l \u00dcbung Stra\u00dfe.txt");
    server.Put(plan + utf8Name, "utf-8");
    // "Müller.txt" with ü as the one byte 0xFC: the disk holds the bytes as they are.
    const QByteArray latin1Path =
        QFile::encodeName(QDir(server.Home()).filePath(plan)) + QByteArray("M\xfcller.txt");
    // A name that is no UTF-8, which Qt's removal of the server's folder cannot name: the test
    // that made it removes it.
    const auto removeAtEnd = qScopeGuard([&latin1Path] { ::unlink(latin1Path.constData()); });
    {
        const int fd = ::open(latin1Path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "latin-1", 7), 7);
        ::close(fd);
    }
    auto lister = Session(server.Address(), kPassword);
    lister->SetServerDirectoryPathName(kFolder + QStringLiteral("Plan_3/"));
    Reports listed;
    Record(*lister, listed);
    lister->StartGetDirList();
    WaitForEnd(*lister, listed);
    ASSERT_TRUE(listed.failures.isEmpty()) << listed.failures.join(u'\n').toStdString();
    QStringList files;
    for (const FtpListEntry &e : lister->DirectoryEntries())
        files << e.name;
    files.sort();
    const QString latin1Name = QStringLiteral("M\u00fcller.txt");
    EXPECT_EQ(files, (QStringList{latin1Name, utf8Name}));

    auto fetcher = Session(server.Address(), kPassword);
    fetcher->SetServerDirectoryPathName(kFolder + QStringLiteral("Plan_3/"));
    for (const QString &name : std::as_const(files))
        fetcher->AddFileName(name);
    Reports fetched;
    Record(*fetcher, fetched);
    fetcher->StartGetFile();
    WaitForEnd(*fetcher, fetched);
    ASSERT_TRUE(fetched.failures.isEmpty()) << fetched.failures.join(u'\n').toStdString();
    EXPECT_EQ(Local(utf8Name), "utf-8");
    EXPECT_EQ(Local(latin1Name), "latin-1");
}

// Every failure ends in one failed report that says why, and every older local copy keeps its
// bytes: a failed or stopped session writes nothing, not even the files that had arrived.
TEST_F(FtpSessionTest, FailuresReportOnceAndLeaveOldCopiesAlone)
{
    const QString plan = kServerFolder + QStringLiteral("Plan_2/");
    server.Put(plan + QStringLiteral("plan.Trial"), "new trial");
    server.Put(plan + QStringLiteral("plan.PlanInfo"), QByteArray(4 << 20, 'x'));
    SilentServer silent;
    // A few bytes every two seconds: never silent for the time-out, and a 1 KiB file would take
    // minutes while the progress window holds the program.
    FtpTestServer trickling(4);
    ASSERT_GT(trickling.Port(), 0) << trickling.Error().toStdString();
    trickling.Put(plan + QStringLiteral("plan.Trial"), QByteArray(1024, 't'));

    struct Case
    {
        const char *name;
        QString address;
        QString password;
        QStringList files;
        int32_t timeout;
        bool stop;
        const char *says; // part of the failure text
    };
    const Case cases[] = {
        {"wrong password",
         server.Address(),
         QStringLiteral("wrong"),
         {"plan.Trial"},
         15,
         false,
         "530"},
        {"second file missing",
         server.Address(),
         kPassword,
         {"plan.Trial", "plan.Missing"},
         15,
         false,
         "550"},
        {"never greets", silent.Address(), kPassword, {"plan.Trial"}, 2, false, "failed"},
        {"trickles", trickling.Address(), kPassword, {"plan.Trial"}, 2, false, "too slow"},
        {"no address", QString(), kPassword, {"plan.Trial"}, 15, false, "No planning-server"},
        {"stopped",
         server.Address(),
         kPassword,
         {"plan.Trial", "plan.PlanInfo"},
         15,
         true,
         "Stopped."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(QDir(local.path()).filePath("plan.Trial"), "old trial"));
        QFile::remove(QDir(local.path()).filePath("plan.Missing"));
        auto session = Session(c.address, c.password, c.timeout);
        session->SetServerDirectoryPathName(kFolder + QStringLiteral("Plan_2/"));
        for (const QString &name : c.files)
            session->AddFileName(name);
        Reports r;
        Record(*session, r);
        if (c.stop)
            QObject::connect(session.get(), &FtpSession::status, session.get(),
                             [&](const QString &t) {
                                 if (t.startsWith(QStringLiteral("Fetching plan.PlanInfo")))
                                     session->Stop();
                             });
        session->StartGetFile();
        WaitForEnd(*session, r);

        EXPECT_TRUE(r.successes.isEmpty());
        ASSERT_EQ(r.failures.size(), 1);
        EXPECT_TRUE(r.failures.front().contains(QString::fromLatin1(c.says)))
            << r.failures.front().toStdString();
        EXPECT_FALSE(r.failures.front().contains(kPassword));
        EXPECT_EQ(session->GetState(), FtpSession::State::Failed);
        EXPECT_EQ(Local(QStringLiteral("plan.Trial")), QByteArray("old trial"));
        EXPECT_FALSE(QFile::exists(QDir(local.path()).filePath("plan.Missing")));
        EXPECT_FALSE(QFile::exists(QDir(local.path()).filePath("plan.PlanInfo")));
    }
}

// The disk refuses part of the set while it is written or moved in: the old set stays whole,
// nothing staged is left behind, and the report names the local file and the cause the system
// gave, also when the disk took part of a write before it refused (never "Unknown error").
TEST_F(FtpSessionTest, AFailureOnTheDiskLeavesTheOldSetWhole)
{
    const QString plan = kServerFolder + QStringLiteral("Plan_2/");
    server.Put(plan + QStringLiteral("plan.Trial"), "new trial");
    server.Put(plan + QStringLiteral("plan.PlanInfo"), QByteArray(4 << 20, 'x'));
    const QString trial = QDir(local.path()).filePath("plan.Trial");
    const QString info = QDir(local.path()).filePath("plan.PlanInfo");

    struct Case
    {
        const char *name;
        rlim_t fileSizeLimit; // bytes the disk takes per file; 0: no limit
        bool folderInPlace;   // a folder stands where plan.PlanInfo goes
        const char *says;
        bool pipeInPlace = false; // a named pipe stands there instead
    } const cases[] = {
        {"file size limit between writes", rlim_t(1) << 20, false,
         "could not be written to the disk"},
        // The limit falls inside one of libcurl's blocks, so that write is taken in part.
        {"file size limit inside a write", (rlim_t(1) << 20) + 1000, false,
         "could not be written to the disk"},
        {"folder where a file goes", 0, true, "is a folder"},
        {"named pipe where a file goes", 0, false, "is a named pipe", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(trial, "old trial"));
        if (c.folderInPlace) {
            ASSERT_TRUE(QDir().mkpath(QDir(info).filePath("inside")));
        }
        if (c.pipeInPlace) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0);
        }
        auto session = Session(server.Address(), kPassword);
        session->SetServerDirectoryPathName(kFolder + QStringLiteral("Plan_2/"));
        session->AddFileName(QStringLiteral("plan.Trial"));
        session->AddFileName(QStringLiteral("plan.PlanInfo"));
        Reports r;
        Record(*session, r);
        // A real refusal by the kernel: a write past the process's file-size limit fails with
        // "File too large" (the signal that would end the process is ignored).
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.fileSizeLimit) {
            rlimit small = saved;
            small.rlim_cur = c.fileSizeLimit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        session->StartGetFile();
        WaitForEnd(*session, r);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        ASSERT_EQ(r.failures.size(), 1);
        EXPECT_TRUE(r.failures.front().contains(QString::fromLatin1(c.says)))
            << r.failures.front().toStdString();
        EXPECT_TRUE(r.failures.front().contains(info)) << r.failures.front().toStdString();
        EXPECT_TRUE(r.failures.front().contains(QStringLiteral("No local file was changed.")))
            << r.failures.front().toStdString();
        if (c.fileSizeLimit) {
            EXPECT_TRUE(r.failures.front().contains(QString::fromLocal8Bit(strerror(EFBIG))))
                << r.failures.front().toStdString();
            EXPECT_FALSE(r.failures.front().contains(QStringLiteral("Unknown error")))
                << r.failures.front().toStdString();
        }
        EXPECT_FALSE(session->LocalFilesChanged());
        EXPECT_EQ(Local(QStringLiteral("plan.Trial")), QByteArray("old trial"));
        QStringList left =
            QDir(local.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QStringList expectedLeft = c.folderInPlace
                                             ? QStringList{"plan.PlanInfo", "plan.Trial"}
                                             : QStringList{"plan.Trial"};
        EXPECT_EQ(left, expectedLeft);
        if (c.folderInPlace) {
            EXPECT_TRUE(QFileInfo(QDir(info).filePath("inside")).isDir());
            QDir(info).removeRecursively();
        }
        // The pipe (which a listing of ordinary entries leaves out) is still there.
        if (c.pipeInPlace) {
            const QFileInfo pipe(info);
            EXPECT_TRUE(pipe.exists() && !pipe.isFile() && !pipe.isDir());
            QFile::remove(info);
        }
    }
}

TEST_F(FtpSessionTest, RefusesFileNamesThatLeaveTheFolder)
{
    for (const char *name : {"../Patient", "a/b", "..", ""}) {
        auto session = Session(server.Address(), kPassword);
        session->AddFileName(QString::fromLatin1(name));
        Reports r;
        Record(*session, r);
        session->StartGetFile();
        WaitForEnd(*session, r);
        EXPECT_EQ(r.failures.size(), 1) << name;
        EXPECT_TRUE(r.responses.isEmpty()) << name; // nothing was sent
    }
}

} // namespace
