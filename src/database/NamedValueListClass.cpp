#include "database/NamedValueListClass.h"

#include "database/DatabaseStatements.h"
#include "database/ListStorage.h"
#include "platform/MessageGateway.h"
#include "platform/NumberParse.h"
#include "platform/TextDecoding.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace {

const QString kNamedValueHeader = QStringLiteral("Vek NamedValueList");
const QString kNamedValueComment = QStringLiteral("// a list in the form NAME <tab> VALUE");

} // namespace

void NamedValueListClass::Init()
{
    numItems = 0;
    items.clear();
    storedNames.clear();
}

void NamedValueListClass::Read(QTextStream &stream, const QString &path)
{
    const QStringList lines = SplitLines(stream.readAll());
    if (lines.isEmpty() || lines.first().compare(kNamedValueHeader, Qt::CaseInsensitive) != 0) {
        // A refused file changes nothing: the list keeps what it held.
        Beep();
        ShowMessage(DamagedText(QStringLiteral("field labels file"), path, kNamedValueHeader));
        return;
    }
    decltype(items) fresh;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QStringLiteral("//")))
            continue;
        // A blank line (a hand-edited file's stray last line, say) names no label.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        auto item = std::make_shared<NamedValueClass>();
        item->Init();
        item->name = fields.value(0);
        item->value = Val(fields.value(1));
        fresh.push_back(item);
    }
    items = std::move(fresh);
    numItems = static_cast<int32_t>(items.size());
    storedNames.clear();
}

void NamedValueListClass::Write(QTextStream &stream) const
{
    stream << kNamedValueHeader << '\n' << kNamedValueComment << '\n';
    for (const auto &item : items) {
        if (!item)
            continue;
        stream << OneLineField(item->name) << '\t' << ListNumberText(item->value) << '\n';
    }
}

void NamedValueListClass::ReadFromDatabase(const QString &table)
{
    items.clear();
    numItems = 0;
    storedNames.clear();
    const DatabaseTask task(QStringLiteral("reading ") + ListNameOfTable(table));
    std::optional<QSqlQuery> records;
    if (!SelectWholeTable(QStringLiteral("ReadFromDatabase"), table, records))
        return;
    while (records->next()) {
        auto item = std::make_shared<NamedValueClass>();
        item->Init();
        item->name = records->value(QStringLiteral("Name")).toString();
        item->value = Val(records->value(QStringLiteral("Value")).toString());
        item->storedName = item->name;
        storedNames << item->name;
        items.push_back(item);
    }
    records.reset();
    numItems = static_cast<int32_t>(items.size());
}

ListRowToSave NamedValueListClass::RowToSave(size_t index) const
{
    const auto &item = items.at(index);
    QSqlRecord record;
    QSqlField name(QStringLiteral("Name"), QMetaType(QMetaType::QString));
    name.setValue(item->name);
    record.append(name);
    QSqlField value(QStringLiteral("Value"), QMetaType(QMetaType::QString));
    value.setValue(ListNumberText(item->value));
    record.append(value);
    return {item->name, item->storedName, record};
}

void NamedValueListClass::NoteSaved(const std::vector<size_t> &saved)
{
    for (size_t i : saved)
        items[i]->storedName = items[i]->name;
}

bool NamedValueListClass::AddUserToDatabase(int32_t index, const QString &table)
{
    if (index < 0 || static_cast<size_t>(index) >= items.size() || !items[size_t(index)])
        return false;
    const size_t i = static_cast<size_t>(index);
    if (!SaveListRowToTable(table, RowToSave(i), storedNames))
        return false;
    NoteSaved({i});
    return true;
}

bool NamedValueListClass::UpdateDatabase(const QString &table)
{
    std::vector<ListRowToSave> rows;
    std::vector<size_t> saved;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        rows.push_back(RowToSave(i));
        saved.push_back(i);
    }
    if (!SaveListToTable(table, rows, storedNames))
        return false;
    NoteSaved(saved);
    return true;
}

void NamedValueListClass::Load(const QString &fileName, bool useTable, const QString &table)
{
    LoadListRecord(*this, kDataFolderName, fileName, useTable, table);
}

bool NamedValueListClass::Save(const QString &fileName, bool useTable, const QString &table)
{
    return SaveListRecord(*this, kDataFolderName, fileName, useTable, table);
}
