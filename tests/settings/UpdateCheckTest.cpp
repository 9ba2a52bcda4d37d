/*
 * Tests the update check against a local HTTP server. VersionServer listens on a free loopback
 * port, records the first line of each request, and answers with a canned reply or not at all. The
 * fixture makes the network count as available, and afterwards restores both that test and the
 * built-in base URL. Each case points the check at the server with SetUpdateBaseUrl and calls
 * FetchVersionInfo for the parsed status and versions. It then calls CheckForVersionUpdate to see
 * which message, if any, reaches the sandbox's recorder.
 */
#include "settings/UpdateCheck.h"
#include "core/SettingsState.h"

#include "SettingsSandbox.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A one-file HTTP server on 127.0.0.1 that answers every GET with a canned reply, or never
// answers when silent. It runs on the test's own event loop, which the check keeps turning
// while it waits.
class VersionServer
{
public:
    explicit VersionServer(QByteArray reply, bool silent = false)
        : reply(std::move(reply)), silent(silent)
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] { Accept(); });
        // Port 0 lets the system choose a free port, which BaseUrl reads back; listening stays
        // false if no port could be opened, and the tests assert it before use.
        listening = server.listen(QHostAddress::LocalHost, 0);
    }

    static QByteArray Http(int status, const QByteArray &body)
    {
        // Only 200 gets the reason OK; any other status, such as 302 or 404, is sent with Not
        // Found. Content-Length is the body size, so an empty body gives 0.
        const QByteArray reason = status == 200 ? "OK" : "Not Found";
        return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
               "\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    QString BaseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }

    QTcpServer server;
    QByteArray reply;
    bool silent;
    bool listening = false;
    QList<QByteArray> requestLines;

private:
    void Accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // Each connection gets its own buffer, since a request may arrive in several reads;
            // the buffer is freed when its socket disconnects.
            auto *received = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, received] {
                delete received;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                // Nothing is recorded or answered until the blank line that ends the request
                // headers has arrived.
                if (!received->contains("\r\n\r\n"))
                    return;
                // The request line is kept even when silent, so a test can see that the check
                // asked and then waited.
                requestLines << received->left(received->indexOf("\r\n"));
                if (silent)
                    return;
                socket->write(reply);
                socket->disconnectFromHost();
            });
        }
    }
};

class UpdateCheck : public SettingsSandbox
{
protected:
    void SetUp() override
    {
        SettingsSandbox::SetUp();
        // Every test reaches the server unless it replaces this with a test that returns false.
        SetNetworkAvailableTest([] { return true; });
    }
    void TearDown() override
    {
        SetNetworkAvailableTest(nullptr);
        // An empty URL returns UpdateBaseUrl to the build setting, as UpdateCheckAddress checks.
        SetUpdateBaseUrl(QString());
        SettingsSandbox::TearDown();
    }
};

struct AnswerCase
{
    const char *name;
    QByteArray reply;
    VersionCheckStatus status;
    int32_t newest;
    QString shownVersion; // the version quoted in the message; empty when none is shown
};

// The running version is Tarsel 1.2.0: 120.
const AnswerCase kAnswerCases[] = {
    {"Newer", VersionServer::Http(200, "121\tTarsel-1.2.1.tar.gz\t/Vek/downloads/"),
     VersionCheckStatus::Newer, 121, "121"},
    {"Same", VersionServer::Http(200, "120\tTarsel-1.2.0.tar.gz\t/Vek/downloads/"),
     VersionCheckStatus::NotNewer, 120, ""},
    {"Older", VersionServer::Http(200, "112\n"), VersionCheckStatus::NotNewer, 112, ""},
    {"NewerWithWordsAndNoTab", VersionServer::Http(200, "121 beta"), VersionCheckStatus::Newer, 121,
     "121 beta"},
    {"NewerWithLineEnd", VersionServer::Http(200, "121\r\n"), VersionCheckStatus::Newer, 121,
     "121"},
    // A dotted version text reads as 1, far below any running version.
    {"DottedVersion", VersionServer::Http(200, "1.2.1"), VersionCheckStatus::NotNewer, 1, ""},
    {"Garbage", VersionServer::Http(200, "<html><body>Moved</body></html>"),
     VersionCheckStatus::Unreadable, 0, ""},
    {"EmptyFile", VersionServer::Http(200, ""), VersionCheckStatus::Unreadable, 0, ""},
    {"NotFound", VersionServer::Http(404, "999"), VersionCheckStatus::Failed, 0, ""},
    {"Redirect",
     "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\nContent-Length: 3\r\n"
     "Connection: close\r\n\r\n999",
     VersionCheckStatus::Failed, 0, ""},
};

class UpdateCheckAnswer : public UpdateCheck, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(UpdateCheckAnswer, FromTable)
{
    const AnswerCase &c = GetParam();
    VersionServer server(c.reply);
    ASSERT_TRUE(server.listening);
    SetUpdateBaseUrl(server.BaseUrl());

    // The time-out is 10 seconds; the request line asserted below shows that the file is fetched
    // from /Vek/VersionInfo.txt under the base URL.
    const VersionInfo info = FetchVersionInfo(10);
    EXPECT_EQ(info.status, c.status);
    EXPECT_EQ(info.newestVersion, c.newest);
    EXPECT_EQ(info.runningVersion, 120);
    ASSERT_EQ(server.requestLines.size(), 1);
    EXPECT_EQ(server.requestLines[0], "GET /Vek/VersionInfo.txt HTTP/1.1");

    // CheckForVersionUpdate takes its time-out from the preferences rather than from an argument.
    gPrefs->updatesTimeout = 10;
    CheckForVersionUpdate();
    // Only Newer answers produce a message. The quoted version is the first tab-separated field
    // without its line end, so "121 beta", which has no tab, is quoted whole, and "121\r\n" is
    // quoted as 121.
    if (c.shownVersion.isEmpty()) {
        EXPECT_TRUE(answers->messages.empty());
    } else {
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text,
                  "A newer version (" + c.shownVersion +
                      ") of this application is available for download.");
        EXPECT_EQ(answers->messages[0].icon, MessageIcon::Stop);
        EXPECT_FALSE(answers->messages[0].explanation.isEmpty());
    }
}

// Each case's name becomes the test name, so the names must stay unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCheckAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, NewerAnswerKeepsTheDownloadFields)
{
    // The fourth field is ignored, and a base URL ending in a slash still reaches the file.
    VersionServer server(VersionServer::Http(200, "121\tTarsel-1.2.1.tar.gz\t/Vek/dl/\tmore"));
    SetUpdateBaseUrl(server.BaseUrl() + "/");
    // A time-out of 0 means the default, not "give up at once".
    const VersionInfo info = FetchVersionInfo(0);
    EXPECT_EQ(info.status, VersionCheckStatus::Newer);
    EXPECT_EQ(info.field1, QString("121"));
    EXPECT_EQ(info.field2, QString("Tarsel-1.2.1.tar.gz"));
    EXPECT_EQ(info.field3, QString("/Vek/dl/"));
}

// Qt warnings raised while a check runs, to catch a deadline timer that could not start.
QStringList &CapturedWarnings()
{
    static QStringList warnings;
    return warnings;
}

void CaptureWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings, critical and fatal messages are kept; debug and info messages are dropped.
    if (type != QtDebugMsg && type != QtInfoMsg)
        CapturedWarnings() << message;
}

TEST_F(UpdateCheck, LongTimeOutsNeitherGiveUpAtOnceNorWaitForever)
{
    // The deadline timer counts 32-bit milliseconds. 536870912 s is 2^29 s = 125 * 2^32 ms,
    // which would wrap to 0 ms and give up before the answer; 3000000 s is 3e9 ms and
    // 2147483647 s is 2147483647000 ms, which would wrap to -1294967296 ms and -1000 ms, a
    // timer that never starts, so a silent server would be waited for forever.
    for (const int32_t seconds : {536870912, 3000000, INT32_MAX}) {
        VersionServer server(VersionServer::Http(200, "121"));
        ASSERT_TRUE(server.listening);
        SetUpdateBaseUrl(server.BaseUrl());
        CapturedWarnings().clear();
        // The handler is installed only around the fetch, and the previous one is restored, so
        // later tests log as before.
        const QtMessageHandler previous = qInstallMessageHandler(CaptureWarning);
        const VersionInfo info = FetchVersionInfo(seconds);
        qInstallMessageHandler(previous);
        EXPECT_EQ(info.status, VersionCheckStatus::Newer) << seconds;
        // Qt warns about negative timer intervals; the filter looks for that word, matching its
        // case.
        EXPECT_TRUE(CapturedWarnings().filter("negative").isEmpty())
            << seconds << ": " << CapturedWarnings().join("; ").toStdString();
    }
}

TEST_F(UpdateCheck, NoServerIsAFailureNotUpToDate)
{
    QString base;
    {
        // The server object is destroyed at the end of this block, which closes the port while its
        // URL is kept.
        VersionServer closed(QByteArray{});
        base = closed.BaseUrl();
    } // the port is closed again: the connection is refused
    SetUpdateBaseUrl(base);
    EXPECT_EQ(FetchVersionInfo(5).status, VersionCheckStatus::Failed);
    CheckForVersionUpdate();
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(UpdateCheck, SilentServerTimesOut)
{
    VersionServer server(QByteArray{}, true);
    SetUpdateBaseUrl(server.BaseUrl());
    // A one-second time-out against a server that reads the request but never answers gives
    // Failed, not NotNewer.
    EXPECT_EQ(FetchVersionInfo(1).status, VersionCheckStatus::Failed);
    EXPECT_EQ(server.requestLines.size(), 1);
    gPrefs->updatesTimeout = 1;
    CheckForVersionUpdate();
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(UpdateCheck, NoNetworkSendsNothingAndSaysSo)
{
    VersionServer server(VersionServer::Http(200, "999"));
    SetUpdateBaseUrl(server.BaseUrl());
    // Replacing the network test after SetUp makes the check stop before any connection is made.
    SetNetworkAvailableTest([] { return false; });
    EXPECT_EQ(FetchVersionInfo(5).status, VersionCheckStatus::NoNetwork);
    CheckForVersionUpdate();
    EXPECT_EQ(answers->Texts(), QStringList{"Could not check for updates due to an error while "
                                            "trying to connect to the world wide web."});
    EXPECT_TRUE(server.requestLines.isEmpty());
}

TEST(UpdateCheckAddress, BuildSettingUnlessReplaced)
{
    // This is a plain TEST without the sandbox: the built-in address must not be empty, and
    // clearing a replacement brings it back.
    const QString built = UpdateBaseUrl();
    EXPECT_FALSE(built.isEmpty());
    SetUpdateBaseUrl("http://127.0.0.1:9");
    EXPECT_EQ(UpdateBaseUrl(), QString("http://127.0.0.1:9"));
    SetUpdateBaseUrl(QString());
    EXPECT_EQ(UpdateBaseUrl(), built);
}

} // namespace
