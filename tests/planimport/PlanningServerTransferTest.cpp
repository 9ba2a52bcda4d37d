// How a window takes the end of a planning-server transfer: nothing while it runs, then the
// poll timer stopped, the session let go, and a caution only for a failure, with the server's
// report below it.

#include "FtpTestServer.h"

#include "planimport/PlanningServerTransfer.h"
#include "platform/ScriptedAnswerer.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace ftptest;

namespace {

const QString kFailure = QStringLiteral("The transfer did not complete.");
const QString kNotRestored = QStringLiteral("The transfer did not complete; files were lost.");

} // namespace

TEST(TransferEnd, TakenOnceTheSessionHasEnded)
{
    FtpTestServer server;
    ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    server.Put(QStringLiteral("plans/plan.Trial"), "Trial = {};\n");

    struct Case
    {
        const char *what;
        const char *file;
        const char *password;
        bool ok;
    } const cases[] = {
        {"a fetch that succeeded", "plan.Trial", "s3cret-Pw", true},
        {"a refused log-in", "plan.Trial", "wrong", false},
        {"a file the server lacks", "plan.Points", "s3cret-Pw", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedAnswerer::Scope answers;
        QPointer<FtpSession> session = new FtpSession;
        session->SetLoginInfo(server.Address(), kUser, QLatin1String(c.password));
        session->SetServerDirectoryPathName(QStringLiteral("plans"));
        session->SetLocalDirectoryPathName(local.path());
        session->AddFileName(QLatin1String(c.file));
        QTimer poll;
        poll.start(1000);
        Reports reports;
        Record(*session, reports);
        session->StartGetFile();

        // Still running: nothing is taken and the window keeps polling.
        ASSERT_EQ(session->GetState(), FtpSession::State::Running);
        EXPECT_FALSE(TakeTransferEnd(session, &poll, kFailure, kNotRestored));
        EXPECT_TRUE(session);
        EXPECT_TRUE(poll.isActive());

        WaitForEnd(*session, reports);
        const QString report = session->ResultText();
        EXPECT_EQ(TakeTransferEnd(session, &poll, kFailure, kNotRestored), c.ok);
        EXPECT_FALSE(session);
        EXPECT_FALSE(poll.isActive());
        if (c.ok) {
            EXPECT_TRUE(answers->messages.empty());
        } else {
            // Nothing was moved into the local folder, so every old copy is as it was.
            ASSERT_EQ(answers->messages.size(), 1u);
            EXPECT_EQ(answers->messages[0].text, kFailure);
            EXPECT_EQ(answers->messages[0].explanation, report);
            EXPECT_EQ(answers->messages[0].icon, MessageIcon::Caution);
        }
    }
}

TEST(TransferEnd, NoSessionStopsThePollWithoutAMessage)
{
    ScriptedAnswerer::Scope answers;
    QPointer<FtpSession> session;
    QTimer poll;
    poll.start(1000);
    EXPECT_FALSE(TakeTransferEnd(session, &poll, kFailure, kNotRestored));
    EXPECT_FALSE(poll.isActive());
    EXPECT_TRUE(answers->messages.empty());
}
