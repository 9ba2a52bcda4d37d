#include "database/ListStorage.h"

#include "database/DatabaseStatements.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

namespace {

// The lists the program learns are the user's data: they live in the user's data folder.
QString ListFolder(const QString &folderName)
{
    return QDir(UserDataFolderPath()).filePath(folderName);
}

// A list installed beside the program (read-only) serves until the user's own copy exists.
QString InstalledListFolder(const QString &folderName)
{
    return QDir(BesideApplicationFolder()).filePath(folderName);
}

} // namespace

bool ReadListFile(const QString &folderName, const QString &fileName, QString &text)
{
    QString path = ResolveInsideFolder(ListFolder(folderName), fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = ResolveInsideFolder(InstalledListFolder(folderName), fileName);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    text = DecodeUtf8(bytes);
    return true;
}

bool SaveListFile(const QString &folderName, const QString &fileName, const QString &text)
{
    const QString folder = ListFolder(folderName);
    const QString path = ResolveInsideFolder(folder, fileName);
    const QString shownPath = path.isEmpty() ? QDir(folder).filePath(fileName) : path;
    const QString failure =
        QStringLiteral("The file \"") + shownPath + QStringLiteral("\" could not be saved.");
    // A list installed beside the program is edited as the user's own copy in the data folder.
    if (!QFileInfo(folder).isDir() && QFileInfo(InstalledListFolder(folderName)).isDir())
        QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        ShowMessage(failure,
                    QStringLiteral("The folder \"") + folder + QStringLiteral("\" does not exist."),
                    MessageIcon::Stop);
        return false;
    }
    QString error;
    if (path.isEmpty() || !WriteFileAtomically(path, text.toUtf8(), &error)) {
        ShowMessage(failure, error, MessageIcon::Stop);
        return false;
    }
    return true;
}

QString OneLineField(const QString &field)
{
    QString line = field;
    for (QChar &c : line)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return line;
}

QString ListNumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool FindTableRow(const QString &table, const QString &name, std::optional<QString> &rowName)
{
    rowName.reset();
    std::optional<QSqlQuery> records;
    if (!SelectWholeTable(QStringLiteral("AddUserToDatabase"), table, records))
        return false;
    const QString wanted = name.toUpper();
    while (records->next()) {
        const QString candidate = records->value(QStringLiteral("Name")).toString();
        if (candidate.toUpper() == wanted) {
            rowName = candidate;
            break;
        }
    }
    // The record set is closed before any write, so no read statement is pending at commit.
    records.reset();
    return true;
}

bool WriteTableRow(const QString &table, const QString &name, const QSqlRecord &record)
{
    std::optional<QString> rowName;
    if (!FindTableRow(table, name, rowName))
        return false;
    if (rowName)
        return MyUpdateRecord(table, *rowName, record);
    return MyInsertRecord(table, record);
}

bool BeginListTransaction()
{
    return MySQLBeginTransaction();
}

bool EndListTransaction(bool succeeded)
{
    if (!succeeded) {
        MySQLRollback();
        return false;
    }
    if (MySQLCommit())
        return true;
    // A failed commit leaves the transaction open in SQLite; close it.
    MySQLRollback();
    return false;
}

bool SelectWholeTable(const QString &source, const QString &table,
                      std::optional<QSqlQuery> &records)
{
    records.reset();
    if (!IsSafeSQLIdentifier(table)) {
        ShowMessage(QStringLiteral("Database error from ") + source +
                    QStringLiteral(": invalid table name \"") + table + QStringLiteral("\""));
        return false;
    }
    return MySQLSelect(source, QStringLiteral("SELECT * FROM ") + table, records);
}

bool WriteEntriesInOneTransaction(size_t first, size_t last,
                                  const std::function<bool(size_t)> &write)
{
    if (first > last)
        return true;
    if (!BeginListTransaction())
        return false;
    bool written = true;
    for (size_t i = first; i <= last && written; ++i)
        written = write(i);
    return EndListTransaction(written);
}
