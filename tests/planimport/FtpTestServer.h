#pragma once

// A real FTP server for the transfer tests: Debian's pyftpdlib, run by /usr/bin/python3 on
// 127.0.0.1 at a port the system picks, with one throw-away account whose home folder is a
// temporary folder the test fills. A test that needs it fails when it cannot start.

#include "planimport/FtpSession.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ftptest {

inline const QString kUser = QStringLiteral("planner");
inline const QString kPassword = QStringLiteral("s3cret-Pw");

class FtpTestServer
{
public:
    // Starts the server; Port() is 0 when it could not start (Error() says why). With
    // `trickleBytesPerSecond` above 0 every data connection sends a few bytes at a time at
    // about that rate (never silent for long), as a failing link or a hostile server does.
    explicit FtpTestServer(int trickleBytesPerSecond = 0)
    {
        if (!m_home.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        // The account may read and list only. "../.." from the home folder stays at its top,
        // as on a planning server whose patients lie above the log-in folder.
        const QString script =
            QStringLiteral("import sys\n"
                           "from pyftpdlib.authorizers import DummyAuthorizer\n"
                           "from pyftpdlib.handlers import FTPHandler\n"
                           "from pyftpdlib.servers import FTPServer\n"
                           "import logging\n"
                           "logging.basicConfig(level=logging.CRITICAL)\n"
                           "a = DummyAuthorizer()\n"
                           "a.add_user(sys.argv[1], sys.argv[2], sys.argv[3], perm='elr')\n"
                           "h = FTPHandler\n"
                           "h.authorizer = a\n"
                           "h.passive_ports = None\n"
                           // Names in the bytes they have on the disk, UTF-8 or not.
                           "h.unicode_errors = 'surrogateescape'\n"
                           "if int(sys.argv[4]) > 0:\n"
                           "    from pyftpdlib.handlers import ThrottledDTPHandler\n"
                           "    d = ThrottledDTPHandler\n"
                           "    d.write_limit = int(sys.argv[4])\n"
                           "    h.dtp_handler = d\n"
                           "s = FTPServer(('127.0.0.1', 0), h)\n"
                           "print(s.address[1], flush=True)\n"
                           "s.serve_forever()\n");
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QStringLiteral("-c"), script, kUser, kPassword, m_home.path(),
                                QString::number(trickleBytesPerSecond)});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            m_error = QStringLiteral("/usr/bin/python3 did not start");
            return;
        }
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(10000);
        const QByteArray line = m_process.readLine().trimmed();
        m_port = line.toInt();
        if (m_port <= 0)
            m_error = QStringLiteral("pyftpdlib did not start: ") +
                      QString::fromLocal8Bit(m_process.readAllStandardError());
    }

    ~FtpTestServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    int Port() const { return m_port; }
    QString Error() const { return m_error; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString Home() const { return m_home.path(); }

    // Writes a file below the home folder, creating its folders.
    void Put(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = QDir(m_home.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(WriteFileAtomically(path, bytes)) << path.toStdString();
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// A port that accepts connections and never says a word, for the time-out case.
class SilentServer
{
public:
    SilentServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                m_open.push_back(socket);
        });
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    std::vector<QTcpSocket *> m_open;
};

// Everything one session reported.
struct Reports
{
    QStringList status;
    QStringList responses;
    QStringList failures;
    QStringList successes;
    std::vector<qint64> progress;
};

inline void Record(FtpSession &session, Reports &reports)
{
    QObject::connect(&session, &FtpSession::status, [&](const QString &t) { reports.status << t; });
    QObject::connect(&session, &FtpSession::response,
                     [&](const QString &t) { reports.responses << t; });
    QObject::connect(&session, &FtpSession::failed,
                     [&](const QString &t) { reports.failures << t; });
    QObject::connect(&session, &FtpSession::succeeded,
                     [&](const QString &t) { reports.successes << t; });
    QObject::connect(&session, &FtpSession::progress,
                     [&](qint64 b) { reports.progress.push_back(b); });
}

// Runs the event loop until the session has given its final report. The cap only keeps a
// broken client from hanging the test run; it is far above any time-out in these tests.
inline void WaitForEnd(FtpSession &session, Reports &reports)
{
    (void)QTest::qWaitFor([&]() { return reports.failures.size() + reports.successes.size() > 0; },
                          60000);
    // A second final report, queued behind the first, would show up here.
    QCoreApplication::processEvents();
}

} // namespace ftptest
