#include "database/PersonsListClass.h"

#include "database/DatabaseStatements.h"
#include "database/ListStorage.h"
#include "platform/MessageGateway.h"
#include "platform/TextDecoding.h"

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
    QDateTime moment(QDate(1904, 1, 1), QTime(0, 0));
    if (std::isfinite(seconds))
        moment = moment.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
    return moment;
}

} // namespace

void PersonsListClass::Init()
{
    numPersons = 0;
    persons.clear();
    storedNames.clear();
}

void PersonsListClass::Read(QTextStream &stream, const QString &path)
{
    const QStringList lines = SplitLines(stream.readAll());
    if (lines.isEmpty() || lines.first().compare(kNamesHeader, Qt::CaseInsensitive) != 0) {
        // A refused file changes nothing: the list keeps what it held.
        Beep();
        ShowMessage(DamagedText(QStringLiteral("names file"), path, kNamesHeader));
        return;
    }
    decltype(persons) fresh;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QStringLiteral("//")))
            continue;
        // A blank line (a hand-edited file's stray last line, say) names nobody.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = fields.value(0);
        person->email = FlagFieldIsTrue(fields.value(1));
        person->mailDays = fields.value(2);
        const QString address = fields.value(3);
        person->address = address.isEmpty() ? person->name + kPlaceholderMailDomain : address;
        fresh.push_back(person);
    }
    persons = std::move(fresh);
    numPersons = static_cast<int32_t>(persons.size());
    storedNames.clear();
}

void PersonsListClass::Write(QTextStream &stream) const
{
    stream << kNamesHeader << '\n' << kNamesComment << '\n';
    for (const auto &person : persons) {
        if (!person)
            continue;
        stream << OneLineField(person->name) << '\t'
               << (person->email ? QStringLiteral("true") : QStringLiteral("false")) << '\t'
               << OneLineField(person->mailDays) << '\t' << OneLineField(person->address) << '\n';
    }
}

void PersonsListClass::ReadFromDatabase(const QString &table)
{
    persons.clear();
    numPersons = 0;
    storedNames.clear();
    const DatabaseTask task(QStringLiteral("reading ") + ListNameOfTable(table));
    std::optional<QSqlQuery> records;
    if (!SelectWholeTable(QStringLiteral("ReadFromDatabase"), table, records))
        return;
    while (records->next()) {
        auto person = std::make_shared<PersonClass>();
        person->Init();
        person->name = records->value(QStringLiteral("Name")).toString();
        person->email = records->value(QStringLiteral("Email")).toBool();
        person->mailDays = records->value(QStringLiteral("Maildays")).toString();
        person->address = records->value(QStringLiteral("Address")).toString();
        person->storedName = person->name;
        storedNames << person->name;
        persons.push_back(person);
    }
    records.reset();
    numPersons = static_cast<int32_t>(persons.size());
}

ListRowToSave PersonsListClass::RowToSave(size_t index) const
{
    const auto &person = persons.at(index);
    QSqlRecord record;
    const auto add = [&record](const char *column, const QVariant &value) {
        QSqlField field(QString::fromLatin1(column), value.metaType());
        field.setValue(value);
        record.append(field);
    };
    add("Name", person->name);
    add("Email", person->email);
    add("Maildays", person->mailDays);
    add("Address", person->address);
    add("Mailsent", MailSentMoment(person->mailSent));
    return {person->name, person->storedName, record};
}

void PersonsListClass::NoteSaved(const std::vector<size_t> &saved)
{
    for (size_t i : saved)
        persons[i]->storedName = persons[i]->name;
}

bool PersonsListClass::AddUserToDatabase(int32_t index, const QString &table)
{
    if (index < 0 || static_cast<size_t>(index) >= persons.size() || !persons[size_t(index)])
        return false;
    const size_t i = static_cast<size_t>(index);
    if (!SaveListRowToTable(table, RowToSave(i), storedNames))
        return false;
    NoteSaved({i});
    return true;
}

bool PersonsListClass::UpdateDatabase(const QString &table)
{
    std::vector<ListRowToSave> rows;
    std::vector<size_t> saved;
    for (size_t i = 0; i < persons.size(); ++i) {
        if (!persons[i])
            continue;
        rows.push_back(RowToSave(i));
        saved.push_back(i);
    }
    if (!SaveListToTable(table, rows, storedNames))
        return false;
    NoteSaved(saved);
    return true;
}

void PersonsListClass::Load(const QString &fileName, bool useTable, const QString &table)
{
    LoadListRecord(*this, kStaffFolderName, fileName, useTable, table);
}

bool PersonsListClass::Save(const QString &fileName, bool useTable, const QString &table)
{
    return SaveListRecord(*this, kStaffFolderName, fileName, useTable, table);
}
