#include "database/ListStorage.h"

#include "database/DatabaseStatements.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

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

bool CreateUserListFolders()
{
    bool created = true;
    for (const char *name : {kStaffFolderName, kDataFolderName}) {
        const QString folder = ListFolder(QString::fromLatin1(name));
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            created = false;
    }
    return created;
}

bool ReadListFile(const QString &folderName, const QString &fileName, QString &text,
                  QString *shownPath)
{
    // A named pipe or a device in the list's place is refused by the read, unopened, and named;
    // it never lets the installed list stand in silently for the user's.
    QString path = ResolveInsideFolder(ListFolder(folderName), fileName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        path = ResolveInsideFolder(InstalledListFolder(folderName), fileName);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QByteArray bytes;
    QString error;
    const FileReadResult read = ReadFileWithin(path, kListFileLimits, bytes, error);
    if (read == FileReadResult::kTooLarge || read == FileReadResult::kNotAFile) {
        Beep();
        ShowMessage(QStringLiteral("The list file \"") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\" was not read."),
                    error + QStringLiteral("; the list was left as it was."), MessageIcon::Caution);
        return false;
    }
    if (read != FileReadResult::kRead)
        return false;
    text = DecodeUtf8(bytes);
    if (shownPath)
        *shownPath = QDir::toNativeSeparators(path);
    return true;
}

bool SaveListFile(const QString &folderName, const QString &fileName, const QString &text)
{
    const QString folder = ListFolder(folderName);
    const QString path = ResolveInsideFolder(folder, fileName);
    const QString shownPath = path.isEmpty() ? QDir(folder).filePath(fileName) : path;
    const QString failure =
        QStringLiteral("The file \"") + shownPath + QStringLiteral("\" could not be saved.");
    // The user's copy of a list always lives in the data folder, whether or not a list of that
    // name is installed beside the program.
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        ShowMessage(failure,
                    QStringLiteral("The folder \"") + QDir::toNativeSeparators(folder) +
                        QStringLiteral("\" does not exist and could not be created."),
                    MessageIcon::Stop);
        return false;
    }
    QString error;
    if (path.isEmpty() || !WriteOwnFileAtomically(path, text.toUtf8(), &error)) {
        ShowMessage(failure, error, MessageIcon::Stop);
        return false;
    }
    return true;
}

QString DamagedText(const QString &kind, const QString &path, const QString &header)
{
    return QStringLiteral("The ") + kind + QStringLiteral(" file appears to be damaged. ") +
           (path.isEmpty() ? QStringLiteral("Its first line")
                           : QStringLiteral("The first line of \"") + path + u'"') +
           QStringLiteral(" is not \"") + header +
           QStringLiteral("\"; the list was left as it was.");
}

bool ReadListEntries(QTextStream &stream, const QString &header, const QString &kind,
                     const QString &path, const std::function<void(const QStringList &)> &entry)
{
    const QStringList lines = SplitLines(stream.readAll());
    if (lines.isEmpty() || lines.first().compare(header, Qt::CaseInsensitive) != 0) {
        Beep();
        ShowMessage(DamagedText(kind, path, header));
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QStringLiteral("//")))
            continue;
        // A blank line (a hand-edited file's stray last line, say) is no entry.
        if (line.trimmed().isEmpty())
            continue;
        entry(line.split(u'\t'));
    }
    // Read as a list: a link in its place may be written through by the next save.
    if (!path.isEmpty())
        AcceptAsOwnFile(QDir::fromNativeSeparators(path));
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

QString ListNameOfTable(const QString &table)
{
    if (table == QLatin1String(kDoctorsTable))
        return QStringLiteral("the doctors list");
    if (table == QLatin1String(kResidentsTable))
        return QStringLiteral("the residents list");
    if (table == QLatin1String(kPlannersTable))
        return QStringLiteral("the planners list");
    if (table == QLatin1String(kFieldLabelsTable))
        return QStringLiteral("the field labels list");
    return QStringLiteral("the table ") + table;
}

void RefuseNameLearntMeanwhile(const QString &table, const QString &name)
{
    QString list = ListNameOfTable(table);
    list[0] = list[0].toUpper();
    ShowMessage(list + QStringLiteral(" was not saved: it holds \"") + name +
                    QStringLiteral("\", added to it after its rows were shown, and a row is given "
                                   "that name too."),
                QStringLiteral("Give the row another name, or open the Preferences again to see "
                               "the list as it is in use."),
                MessageIcon::Caution);
}

bool FindTableRow(const QString &table, const QString &name, std::optional<QString> &rowName,
                  QSqlRecord *row)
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
            if (row)
                *row = records->record();
            break;
        }
    }
    // A row past a damaged page is not known to be missing: the save stops rather than add a
    // second row of the same name.
    if (!rowName && !MySQLSelectReadToEnd(*records))
        return false;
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
        ShowMessage(QStringLiteral("The list was not read: \"") + table +
                    QStringLiteral("\" is not a table name (only letters, digits and "
                                   "underscores)."));
        return false;
    }
    return MySQLSelect(source, QStringLiteral("SELECT * FROM ") + table, records);
}

bool ForEachListRow(const QString &table, const std::function<void(const QSqlQuery &)> &row)
{
    const DatabaseTask task(QStringLiteral("reading ") + ListNameOfTable(table));
    std::optional<QSqlQuery> records;
    if (!SelectWholeTable(QStringLiteral("ReadFromDatabase"), table, records))
        return false;
    while (records->next())
        row(*records);
    // A read that stops at a damaged page answers false at next() as the last row does.
    return MySQLSelectReadToEnd(*records);
}

namespace {

// Whether `table` holds a row whose Name is exactly `name`; false when the select failed.
bool TableHoldsRow(const QString &table, const QString &name, bool &holds)
{
    std::optional<QSqlQuery> records;
    if (!MySQLSelect(QStringLiteral("SaveListToTable"),
                     QStringLiteral("SELECT Name FROM ") + table +
                         QStringLiteral(" WHERE Name = ?"),
                     records, {name}))
        return false;
    holds = records->next();
    records.reset();
    return true;
}

// What an update of a row writes of `row`: the cells the user changed, or every column.
QSqlRecord ColumnsToUpdate(const ListRowToSave &row)
{
    if (row.changedColumns.isEmpty())
        return row.record;
    QSqlRecord record;
    for (int i = 0; i < row.record.count(); ++i)
        if (row.changedColumns.contains(row.record.fieldName(i)))
            record.append(row.record.field(i));
    return record;
}

// A cell as a pane shows it: a flag as "true" or "false", every other value as its text.
QString PaneCellText(const QVariant &value, QMetaType type)
{
    if (type.id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.isNull() ? QString() : value.toString();
}

// Refuses a row's name that the table row `holder`, not the row's own, bears: the sentence says
// whether the user kept that row in the table or it is one the list never read.
void RefuseNameHeld(const QString &table, const QString &holder, bool keptInTable)
{
    QString list = ListNameOfTable(table);
    list[0] = list[0].toUpper();
    const QString why =
        keptInTable ? QStringLiteral("\", which was taken out of the list but kept in the table "
                                     "when its row was deleted.")
                    : QStringLiteral("\", which the list did not hold when it was read.");
    ShowMessage(list +
                    (keptInTable ? QStringLiteral(" was not saved: its table still holds \"")
                                 : QStringLiteral(" was not saved: its table already holds \"")) +
                    holder + why,
                QStringLiteral("Give the row another name, or connect again to see the list as "
                               "the table holds it."),
                MessageIcon::Caution);
}

// The cells of `row` (its own table row `stored`) that the user changed and the table changed
// too since the row was read, added to `conflicts`. False when the select failed.
bool FindCellConflicts(const QString &table, size_t index, const ListRowToSave &row,
                       std::vector<ListCellConflict> &conflicts)
{
    if (row.asRead.isEmpty())
        return true;
    std::optional<QSqlQuery> records;
    if (!MySQLSelect(QStringLiteral("SaveListToTable"),
                     QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE Name = ?"),
                     records, {row.storedName}))
        return false;
    if (records->next()) {
        for (int i = 0; i < row.asRead.count(); ++i) {
            const QSqlField read = row.asRead.field(i);
            const QString column = read.name();
            const QString now = PaneCellText(records->value(column), read.metaType());
            const QString mine = PaneCellText(row.record.value(column), read.metaType());
            if (now != PaneCellText(read.value(), read.metaType()) && now != mine)
                conflicts.push_back({index, column, now});
        }
    }
    records.reset();
    return true;
}

bool SaveRows(const QString &table, const std::vector<ListRowToSave> &rows,
              const QStringList &storedNames, const ListSaveChecks &checks = {})
{
    // Every check comes before the first write, so a refused save has deleted nothing.
    // The rows this save deletes: those no entry keeps.
    QStringList deleting;
    for (const QString &stored : storedNames) {
        const bool kept = std::any_of(rows.begin(), rows.end(), [&](const ListRowToSave &row) {
            return row.storedName == stored;
        });
        if (!kept)
            deleting << stored;
    }
    QStringList leaving = deleting;
    // The entries that came from a row update (and so rename) their own row; one whose row
    // another user removed meanwhile is written as a new entry.
    std::vector<const ListRowToSave *> own;
    std::vector<const ListRowToSave *> fresh;
    for (const ListRowToSave &row : rows) {
        bool holds = false;
        if (!row.storedName.isEmpty() && !TableHoldsRow(table, row.storedName, holds))
            return false;
        (holds ? own : fresh).push_back(&row);
        if (holds && row.name != row.storedName)
            leaving << row.storedName;
    }
    // A row named as a row that stays would list one name twice (or be refused by the table's
    // key, in the database's words), and that row is not this save's to write: a rename onto it
    // is refused here, naming the row; a row without a row of its own is refused or takes that
    // row as the table holds it (checks.nameHeld), never written into it.
    std::vector<std::pair<size_t, QSqlRecord>> taken;
    std::vector<const ListRowToSave *> inserted;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ListRowToSave &row = rows[i];
        const bool isFresh = std::find(fresh.begin(), fresh.end(), &row) != fresh.end();
        if (!isFresh && row.name == row.storedName)
            continue;
        std::optional<QString> holder;
        QSqlRecord held;
        if (!FindTableRow(table, row.name, holder, &held))
            return false;
        const bool heldByAnother =
            holder && *holder != row.storedName && !leaving.contains(*holder);
        if (isFresh && heldByAnother && checks.nameHeld == ListNameHeld::kTake) {
            taken.emplace_back(i, held);
            continue;
        }
        if (heldByAnother) {
            RefuseNameHeld(table, *holder,
                           checks.keptInTable.contains(*holder, Qt::CaseInsensitive));
            return false;
        }
        if (isFresh)
            inserted.push_back(&row);
    }
    if (checks.conflicts) {
        std::vector<ListCellConflict> conflicts;
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::find(own.begin(), own.end(), &rows[i]) != own.end() &&
                !FindCellConflicts(table, i, rows[i], conflicts))
                return false;
        if (!conflicts.empty()) {
            *checks.conflicts = std::move(conflicts);
            return false;
        }
    }
    if (checks.checkOnly)
        return true;
    // Deletions first, so a name given up by one entry is free for another.
    for (const QString &stored : deleting)
        if (!MySQLExecute(QStringLiteral("DELETE FROM ") + table +
                              QStringLiteral(" WHERE Name = ?"),
                          {stored}))
            return false;
    // Rows may exchange names: each renamed row first takes a name no row bears, inside this
    // transaction, so no rename meets a name another row is about to give up.
    std::vector<QString> keys;
    for (size_t i = 0; i < own.size(); ++i) {
        keys.push_back(own[i]->storedName);
        if (own[i]->name == own[i]->storedName)
            continue;
        keys[i] = QChar(0x01) + QStringLiteral("renaming %1").arg(i);
        if (!MySQLExecute(QStringLiteral("UPDATE ") + table +
                              QStringLiteral(" SET Name = ? WHERE Name = ?"),
                          {keys[i], own[i]->storedName}))
            return false;
    }
    for (size_t i = 0; i < own.size(); ++i)
        if (!MyUpdateRecord(table, keys[i], ColumnsToUpdate(*own[i])))
            return false;
    for (const ListRowToSave *row : inserted)
        if (!MyInsertRecord(table, row->record))
            return false;
    if (checks.taken)
        *checks.taken = std::move(taken);
    return true;
}

// Copy List to SQL: the rows of a list file made the table's, each written over the row of its
// name (letter case ignored) or inserted. The user asked for exactly that, so unlike every other
// save it writes rows it did not read; no entry of a file's list has a row of its own.
bool CopyRows(const QString &table, const std::vector<ListRowToSave> &rows,
              const QStringList &storedNames)
{
    std::vector<ListRowToSave> own;
    std::vector<const ListRowToSave *> fresh;
    for (const ListRowToSave &row : rows) {
        bool holds = false;
        if (!row.storedName.isEmpty() && !TableHoldsRow(table, row.storedName, holds))
            return false;
        if (holds)
            own.push_back(row);
        else
            fresh.push_back(&row);
    }
    if (!SaveRows(table, own, storedNames))
        return false;
    for (const ListRowToSave *row : fresh)
        if (!WriteTableRow(table, row->name, row->record))
            return false;
    return true;
}

} // namespace

bool SaveListToTable(const QString &table, const std::vector<ListRowToSave> &rows,
                     QStringList &storedNames)
{
    if (!IsSafeSQLIdentifier(table)) {
        ShowMessage(QStringLiteral("The list was not saved: \"") + table +
                    QStringLiteral("\" is not a table name (only letters, digits and "
                                   "underscores)."));
        return false;
    }
    if (rows.empty() && storedNames.isEmpty())
        return true;
    const DatabaseTask task(QStringLiteral("saving ") + ListNameOfTable(table));
    if (!BeginListTransaction())
        return false;
    if (!EndListTransaction(CopyRows(table, rows, storedNames)))
        return false;
    storedNames.clear();
    for (const ListRowToSave &row : rows)
        if (!storedNames.contains(row.name))
            storedNames << row.name;
    return true;
}

bool SaveListRowToTable(const QString &table, const ListRowToSave &row, QStringList &storedNames,
                        std::optional<QSqlRecord> *taken)
{
    // The one entry alone: no other row is deleted.
    std::vector<std::pair<size_t, QSqlRecord>> held;
    ListSaveChecks checks;
    checks.nameHeld = ListNameHeld::kTake;
    checks.taken = &held;
    if (!SaveListChangesToTable(table, {row}, {}, storedNames, checks))
        return false;
    if (taken) {
        taken->reset();
        if (!held.empty())
            *taken = held.front().second;
    }
    return true;
}

bool SaveListChangesToTable(const QString &table, const std::vector<ListRowToSave> &rows,
                            const QStringList &deletedRows, QStringList &storedNames,
                            const ListSaveChecks &checks)
{
    if (!IsSafeSQLIdentifier(table)) {
        ShowMessage(QStringLiteral("The list was not saved: \"") + table +
                    QStringLiteral("\" is not a table name (only letters, digits and "
                                   "underscores)."));
        return false;
    }
    if (rows.empty() && deletedRows.isEmpty())
        return true;
    const DatabaseTask task(QStringLiteral("saving ") + ListNameOfTable(table));
    if (!BeginListTransaction())
        return false;
    if (checks.checkOnly) {
        const bool passed = SaveRows(table, rows, deletedRows, checks);
        // Nothing was written; the transaction only read.
        EndListTransaction(false);
        return passed;
    }
    std::vector<std::pair<size_t, QSqlRecord>> taken;
    ListSaveChecks saving = checks;
    saving.taken = &taken;
    if (!EndListTransaction(SaveRows(table, rows, deletedRows, saving)))
        return false;
    for (const QString &deleted : deletedRows)
        storedNames.removeAll(deleted);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ListRowToSave &row = rows[i];
        if (!row.storedName.isEmpty() && row.storedName != row.name)
            storedNames.removeAll(row.storedName);
        // A row taken is now the list's under the name the table gives it.
        QString name = row.name;
        for (const auto &[index, held] : taken)
            if (index == i)
                name = held.value(QStringLiteral("Name")).toString();
        if (!storedNames.contains(name))
            storedNames << name;
    }
    if (checks.taken)
        *checks.taken = std::move(taken);
    return true;
}
