/*
 * Keeps a staff list and moves it between a tab-separated text file, a database table and the
 * edits of a list pane. Reads build a new list and replace `persons` only when the file is
 * accepted, and numPersons is set again after every change. The table path uses FillFromRow and
 * RowOf, which also carry the Mailsent moment that the file leaves out. The mailSent seconds are
 * converted to and from a local QDateTime with MailSentMoment and MailSentSeconds.
 */
#include "database/PersonsListClass.h"

#include "database/DatabaseStatements.h"
#include "database/ListMerge.h"
#include "database/ListStorage.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <cmath>

namespace {

const QString kNamesHeader = QStringLiteral("Vek Names");
const QString kNamesComment =
    QStringLiteral("// a list in the form NAME <tab> EMAIL(T or F) <tab> MAILDAYS <tab> ADDRESS");
// Put after the name of a person whose line gives no address. The reserved top-level domain
// ".invalid" can never deliver mail to a real mailbox.
const QString kPlaceholderMailDomain = QStringLiteral("@nowhere.invalid");

// Only the first character counts: "true", "T", "yes" and "1" read as true, while "false", "0" and
// an empty field read as false. The "true" and "false" that Write puts out read back unchanged.
bool FlagFieldIsTrue(const QString &field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field.at(0);
    return first == u't' || first == u'T' || first == u'y' || first == u'Y' || first == u'1';
}

// The moment `seconds` after 1 January 1904 00:00 local time, the epoch of mailSent.
QDateTime MailSentMoment(double seconds)
{
    // For a non-finite value the epoch itself is returned. Otherwise the seconds are rounded to
    // whole milliseconds, so 1.5 becomes 1500 ms.
    QDateTime moment(QDate(1904, 1, 1), QTime(0, 0));
    if (std::isfinite(seconds))
        moment = moment.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
    return moment;
}

// The seconds after 1 January 1904 00:00 local time of `moment` read from a Mailsent column;
// 0 (the epoch) for a column that holds no moment.
double MailSentSeconds(const QVariant &column)
{
    const QDateTime moment = column.toDateTime();
    // A null column, or one that does not convert to a valid date and time, yields the epoch.
    if (column.isNull() || !moment.isValid())
        return 0.0;
    // This is the inverse of MailSentMoment: a moment 90 s after the epoch gives 90.0.
    return double(MailSentMoment(0.0).msecsTo(moment)) / 1000.0;
}

} // namespace

void PersonsListClass::Init()
{
    numPersons = 0;
    persons.clear();
    storedNames.clear();
    keptInTable.clear();
}

void PersonsListClass::Read(QTextStream &stream, const QString &path)
{
    decltype(persons) fresh;
    const auto entry = [&](const QStringList &fields) {
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = fields.value(0);
        person->email = FlagFieldIsTrue(fields.value(1));
        // The mail days text is taken as given and is not checked.
        person->mailDays = fields.value(2);
        const QString address = fields.value(3);
        person->address = address.isEmpty() ? person->name + kPlaceholderMailDomain : address;
        fresh.push_back(person);
    };
    // A refused file changes nothing: the list keeps what it held.
    if (!ReadListEntries(stream, kNamesHeader, QStringLiteral("Vek names"), path, entry))
        return;
    persons = std::move(fresh);
    numPersons = static_cast<int32_t>(persons.size());
    storedNames.clear();
    keptInTable.clear();
}

void PersonsListClass::Write(QTextStream &stream) const
{
    stream << kNamesHeader << '\n' << kNamesComment << '\n';
    for (const auto &person : persons) {
        if (!person)
            continue;
        // mailSent is not written, so after a file round trip it is 0 from Init.
        stream << OneLineField(person->name) << '\t'
               << (person->email ? QStringLiteral("true") : QStringLiteral("false")) << '\t'
               << OneLineField(person->mailDays) << '\t' << OneLineField(person->address) << '\n';
    }
}

void PersonsListClass::ReadFromDatabase(const QString &table, bool keepUnsaved)
{
    ReadListEntriesFromTable<PersonClass>(table, persons, storedNames, FillFromRow, keepUnsaved);
    // Read anew, the list holds every row the table holds, those kept at a deletion included.
    keptInTable.clear();
    numPersons = static_cast<int32_t>(persons.size());
}

void PersonsListClass::FillFromRow(const QSqlRecord &row, PersonClass &person)
{
    person.name = row.value(QStringLiteral("Name")).toString();
    // The flag comes from the column's own boolean conversion, not from FlagFieldIsTrue.
    person.email = row.value(QStringLiteral("Email")).toBool();
    person.mailDays = row.value(QStringLiteral("Maildays")).toString();
    person.address = row.value(QStringLiteral("Address")).toString();
    // Not shown in the pane, it is written back as read by a save of the whole row.
    person.mailSent = MailSentSeconds(row.value(QStringLiteral("Mailsent")));
}

ListRowToSave PersonsListClass::RowToSave(size_t index) const
{
    return RowOf(*persons.at(index));
}

ListRowToSave PersonsListClass::RowOf(const PersonClass &entry)
{
    QSqlRecord record;
    // Each field takes its type from the value it holds: a string for the texts, bool for Email
    // and QDateTime for Mailsent.
    const auto add = [&record](const char *column, const QVariant &value) {
        QSqlField field(QString::fromLatin1(column), value.metaType());
        field.setValue(value);
        record.append(field);
    };
    add("Name", entry.name);
    add("Email", entry.email);
    add("Maildays", entry.mailDays);
    add("Address", entry.address);
    // The stored seconds are turned back into a moment, so a row read and saved again keeps its
    // Mailsent.
    add("Mailsent", MailSentMoment(entry.mailSent));
    return {entry.name, entry.storedName, record, {}};
}

bool PersonsListClass::AddUserToDatabase(int32_t index, const QString &table)
{
    // Unlike the label list, nothing is removed after this save, so numPersons is left as it is.
    return SaveListEntryToTable<PersonClass>(
        persons, index, table, storedNames, [this](size_t i) { return RowToSave(i); }, FillFromRow);
}

bool PersonsListClass::UpdateDatabase(const QString &table)
{
    return SaveListEntriesToTable(persons, table, storedNames,
                                  [this](size_t i) { return RowToSave(i); });
}

void PersonsListClass::Load(const QString &fileName, bool useTable, const QString &table)
{
    LoadListRecord(*this, kStaffFolderName, fileName, useTable, table);
}

bool PersonsListClass::Save(const QString &fileName, bool useTable, const QString &table)
{
    return SaveListRecord(*this, kStaffFolderName, fileName, useTable, table);
}

bool PersonsListClass::SavePaneChanges(const std::vector<const void *> &filledFrom,
                                       const std::vector<PaneRow> &rows, const QString &fileName,
                                       bool useTable, const QString &table,
                                       const PaneSaveOptions &options)
{
    const bool saved = SavePaneChangesToStore<PersonClass>(
        persons, storedNames, keptInTable, filledFrom, rows, useTable, table,
        [&](std::vector<std::shared_ptr<PersonClass>> merged) {
            // The merged list goes through a temporary list, so `persons` stays as it was when the
            // file save fails; the false flag forces the file path.
            PersonsListClass file;
            file.persons = std::move(merged);
            return SaveListRecord(file, kStaffFolderName, fileName, false, table);
        },
        RowOf, options);
    numPersons = static_cast<int32_t>(persons.size());
    return saved;
}

void PersonsListClass::TakePaneChanges(const std::vector<const void *> &filledFrom,
                                       const std::vector<PaneRow> &rows)
{
    // The merge is not saved, and storedNames and keptInTable stay as they were.
    persons = MergedEntries(persons, rows, PlanListMerge(InUseEntries(persons), filledFrom, rows));
    numPersons = static_cast<int32_t>(persons.size());
}
