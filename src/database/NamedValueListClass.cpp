#include "database/NamedValueListClass.h"

#include "database/DatabaseStatements.h"
#include "database/ListStorage.h"
#include "platform/NumberParse.h"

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
    decltype(items) fresh;
    const auto label = [&](const QStringList &fields) {
        auto item = std::make_shared<NamedValueClass>();
        item->Init();
        item->name = fields.value(0);
        item->value = Val(fields.value(1));
        fresh.push_back(item);
    };
    // A refused file changes nothing: the list keeps what it held.
    if (!ReadListEntries(stream, kNamedValueHeader, QStringLiteral("NamedValueList"), path, label))
        return;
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
    ReadListEntriesFromTable<NamedValueClass>(
        table, items, storedNames, [](const QSqlQuery &row, NamedValueClass &item) {
            item.name = row.value(QStringLiteral("Name")).toString();
            item.value = Val(row.value(QStringLiteral("Value")).toString());
        });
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

bool NamedValueListClass::AddUserToDatabase(int32_t index, const QString &table)
{
    return SaveListEntryToTable(items, index, table, storedNames,
                                [this](size_t i) { return RowToSave(i); });
}

bool NamedValueListClass::UpdateDatabase(const QString &table)
{
    return SaveListEntriesToTable(items, table, storedNames,
                                  [this](size_t i) { return RowToSave(i); });
}

void NamedValueListClass::Load(const QString &fileName, bool useTable, const QString &table)
{
    LoadListRecord(*this, kDataFolderName, fileName, useTable, table);
}

bool NamedValueListClass::Save(const QString &fileName, bool useTable, const QString &table)
{
    return SaveListRecord(*this, kDataFolderName, fileName, useTable, table);
}
