#pragma once

#include "core/PrefsClass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

// A throw-away PostgreSQL cluster on 127.0.0.1 at a free port, started once per test program
// the first time a test asks for it and stopped when the program ends. The cluster lives in a
// temporary folder, has the superuser "tarsel" with a password and the database "VekDatabase".
// PostgreSQL refuses to run as root, so under root the cluster runs as the user "postgres"
// (else "nobody"). A test that needs the server fails when it cannot start.
class PostgresTestServer
{
public:
    static constexpr const char *kUser = "tarsel";
    static constexpr const char *kPassword = "Pg-test-s3cret";
    static constexpr const char *kDatabase = "VekDatabase";

    // The running server, or null with `error` saying why it could not start.
    static PostgresTestServer *Get(QString &error)
    {
        static std::unique_ptr<PostgresTestServer> server;
        static QString startError;
        static bool tried = false;
        if (!tried) {
            tried = true;
            auto candidate = std::make_unique<PostgresTestServer>();
            startError = candidate->Start();
            if (startError.isEmpty())
                server = std::move(candidate);
        }
        error = startError;
        return server.get();
    }

    ~PostgresTestServer() { Stop(); }

    int Port() const { return m_port; }

    // Points the preferences' server settings at this server, as a user types them in the
    // Database pane.
    void SetServerPrefs(PrefsClass &prefs) const
    {
        prefs.databaseHost = QStringLiteral("127.0.0.1");
        prefs.databasePort = QString::number(m_port);
        prefs.databaseUsername = QString::fromLatin1(kUser);
        prefs.databasePassword = QString::fromLatin1(kPassword);
    }

    // Runs `statement` on a short-lived connection of its own to `database`; the error text,
    // or empty on success. With `rows` the first column of every row is appended to it.
    QString Admin(const QString &statement,
                  const QString &database = QString::fromLatin1(kDatabase),
                  QStringList *rows = nullptr) const
    {
        const QString name = QStringLiteral("PostgresTestServerAdmin");
        QString error;
        {
            QSqlDatabase db = Open(name, database);
            if (!db.isOpen()) {
                error = db.lastError().text();
            } else {
                QSqlQuery query(db);
                if (!query.exec(statement))
                    error = query.lastError().text();
                while (rows && query.next())
                    rows->append(query.value(0).toString());
            }
        }
        QSqlDatabase::removeDatabase(name);
        return error;
    }

    // The cluster (Get) without Tarsel's four list tables; null, the cause added as a test
    // failure, when it could not be started or emptied.
    static PostgresTestServer *GetWithoutListTables()
    {
        QString error;
        PostgresTestServer *server = Get(error);
        if (!server) {
            ADD_FAILURE() << "the PostgreSQL test cluster did not start: " << error.toStdString();
            return nullptr;
        }
        error = server->Admin(
            QStringLiteral("DROP TABLE IF EXISTS Doctors, Residents, Planners, FieldLabels"));
        if (!error.isEmpty()) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        return server;
    }

    // Ends the server session of process `pid` (a client's pg_backend_pid), as a stop or a
    // restart of the server ends it, and waits up to 10 s until it has ended; the error text, or
    // empty once it has.
    QString EndSession(const QString &pid) const
    {
        QStringList ended;
        const QString error =
            Admin(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid),
                  QString::fromLatin1(kDatabase), &ended);
        if (!error.isEmpty())
            return error;
        return ended == QStringList{QStringLiteral("true")}
                   ? QString()
                   : QStringLiteral("the session %1 did not end").arg(pid);
    }

    // Stops the server at once, as a crash or a power cut stops it, and starts it again on the
    // same port with the same data: every client's session is gone, unknown to the client until
    // its next statement. The error text, or empty once it answers again.
    QString Restart() const
    {
        QString output;
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                  QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                  QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                  QStringLiteral("restart")},
                 output))
            return QStringLiteral("the server did not start again: ") + output + ServerLog();
        return Admin(QStringLiteral("SELECT 1"));
    }

    // A connection of the test's own (a second client) under `name`, opened.
    QSqlDatabase Open(const QString &name,
                      const QString &database = QString::fromLatin1(kDatabase)) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setUserName(QString::fromLatin1(kUser));
        db.setPassword(QString::fromLatin1(kPassword));
        db.setDatabaseName(database);
        db.open();
        return db;
    }

private:
    QString Start()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            return QStringLiteral("Qt's QPSQL driver is not installed (libqt6sql6-psql)");
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QString bin;
        int best = -1;
        for (const QString &version : versions) {
            const int number = version.toInt();
            if (number > best &&
                QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(version))) {
                best = number;
                bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(version);
            }
        }
        if (bin.isEmpty())
            return QStringLiteral("no PostgreSQL server under /usr/lib/postgresql/*/bin");
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        m_bin = bin;

        if (geteuid() == 0) {
            const passwd *user = getpwnam("postgres");
            if (!user)
                user = getpwnam("nobody");
            if (!user)
                return QStringLiteral("running as root and neither postgres nor nobody exists");
            m_runAs = QString::fromLatin1(user->pw_name);
            if (chown(QFile::encodeName(m_dir.path()).constData(), user->pw_uid, user->pw_gid) != 0)
                return QStringLiteral("cannot hand the temporary folder to ") + m_runAs;
        }
        const QString passwordFile = m_dir.filePath(QStringLiteral("pw"));
        {
            QFile file(passwordFile);
            if (!file.open(QIODevice::WriteOnly))
                return QStringLiteral("cannot write the password file");
            file.write(kPassword);
        }
        if (!m_runAs.isEmpty()) {
            const passwd *user = getpwnam(m_runAs.toLatin1().constData());
            if (chown(QFile::encodeName(passwordFile).constData(), user->pw_uid, user->pw_gid) != 0)
                return QStringLiteral("cannot hand the password file to ") + m_runAs;
        }

        QString output;
        if (!Run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                  QStringLiteral("-U"), QString::fromLatin1(kUser),
                  QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-A"),
                  QStringLiteral("scram-sha-256"), QStringLiteral("--no-sync"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C")},
                 output))
            return QStringLiteral("initdb failed: ") + output;

        // The port is picked free and then handed to the server; between the two another
        // test program (they run in parallel, each with its own cluster) may take it, and the
        // server then cannot listen. A new free port is tried a few times before giving up.
        QString failures;
        for (int attempt = 0; attempt < 4 && !m_started; ++attempt) {
            {
                QTcpServer probe;
                if (!probe.listen(QHostAddress::LocalHost, 0))
                    return QStringLiteral("no free port");
                m_port = probe.serverPort();
            }
            // Every client reaches the server over TCP; a Unix socket would live under the
            // temporary folder, whose path may pass the 107 bytes such a path can hold.
            const QString options =
                QStringLiteral("-p %1 -c unix_socket_directories= -c listen_addresses=127.0.0.1 -F")
                    .arg(m_port);
            if (Run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                     QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                     QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"),
                     QStringLiteral("60"), QStringLiteral("start")},
                    output))
                m_started = true;
            else
                failures += QStringLiteral("port %1: ").arg(m_port) + output + u'\n';
        }
        if (!m_started)
            return QStringLiteral("pg_ctl start failed: ") + failures + ServerLog();
        const QString error =
            Admin(QStringLiteral("CREATE DATABASE \"VekDatabase\""), QStringLiteral("postgres"));
        if (!error.isEmpty())
            return QStringLiteral("cannot create the database: ") + error;
        return QString();
    }

    // The server's own log, which says why a start failed.
    QString ServerLog() const
    {
        QFile log(m_dir.filePath(QStringLiteral("log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

    void Stop()
    {
        if (!m_started)
            return;
        m_started = false;
        QString output;
        Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            output);
    }

    // Runs one server program, as the unprivileged user when the tests run as root.
    bool Run(const QString &program, const QStringList &arguments, QString &output) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir.path());
        if (m_runAs.isEmpty()) {
            process.start(m_bin + program, arguments);
        } else {
            process.start(
                QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--"), m_bin + program} +
                    arguments);
        }
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            output = QStringLiteral("did not finish");
            return false;
        }
        output = QString::fromLocal8Bit(process.readAll());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_runAs;
    int m_port = 0;
    bool m_started = false;
};
