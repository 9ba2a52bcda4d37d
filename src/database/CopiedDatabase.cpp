#include "database/CopiedDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

QString Reason(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Reads the whole copy through `db`: the first read rolls back a hot journal, and SQLite's
// quick check then finds pages and records that do not fit together.
bool CheckAndCheckpoint(QSqlDatabase &db, QString &cause)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        cause = QStringLiteral("not a usable database: ") + Reason(query.lastError());
        return false;
    }
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    if (found != QStringList{QStringLiteral("ok")}) {
        constexpr qsizetype kProblemsShown = 3;
        cause = QStringLiteral("a damaged database: ") +
                found.mid(0, kProblemsShown).join(QStringLiteral("; "));
        return false;
    }
    // In WAL mode the committed transactions go into the file and the log is emptied; busy (the
    // first column) means some of the log could not be written back. Without a log this does
    // nothing.
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next()) {
        cause = QStringLiteral("its write-ahead log could not be written into it: ") +
                Reason(query.lastError());
        return false;
    }
    if (query.value(0).toInt() != 0) {
        cause = QStringLiteral("its write-ahead log could not be written into it");
        return false;
    }
    return true;
}

} // namespace

bool SettleCopiedDatabase(const QString &path, QString &cause)
{
    cause.clear();
    if (!QFileInfo(path).isFile()) {
        cause = QStringLiteral("the copy is missing");
        return false;
    }
    const QString name = QStringLiteral("TarselCopiedDatabase");
    bool settled = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            cause = QStringLiteral("not a usable database: ") + Reason(db.lastError());
        else {
            settled = CheckAndCheckpoint(db, cause);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!settled)
        return false;
    // What is left beside the file holds nothing it needs: a rolled-back or emptied journal
    // and the log's index. An emptied log is checked to be empty before it goes.
    const QString log = path + QStringLiteral("-wal");
    if (QFileInfo(log).size() > 0) {
        cause = QStringLiteral("its write-ahead log could not be written into it");
        return false;
    }
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString left = path + QString::fromLatin1(suffix);
        if (QFileInfo::exists(left) && !QFile::remove(left)) {
            cause = QStringLiteral("\"") + left + QStringLiteral("\" could not be removed");
            return false;
        }
    }
    return true;
}

bool HoldsNoRows(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(path + QString::fromLatin1(suffix)))
            return false;
    const QString name = QStringLiteral("TarselEmptyDatabaseCheck");
    bool empty = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            QStringList tables;
            empty =
                query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (empty && query.next())
                tables << query.value(0).toString();
            // Each name goes into a statement as an identifier, so only names of the program's
            // own form are read; any other table is not the program's, and the file is kept.
            static const QRegularExpression kPlainName(QStringLiteral("^[A-Za-z0-9_]+$"));
            for (const QString &table : tables)
                empty =
                    empty && kPlainName.match(table).hasMatch() &&
                    query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + table + u')') &&
                    query.next() && query.value(0).toInt() == 0;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return empty;
}
