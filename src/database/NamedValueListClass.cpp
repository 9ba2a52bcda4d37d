#include "database/NamedValueListClass.h"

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
}

void NamedValueListClass::Read(QTextStream &stream)
{
    const QStringList lines = SplitLines(stream.readAll());
    if (lines.isEmpty() || lines.first().compare(kNamedValueHeader, Qt::CaseInsensitive) != 0) {
        // A refused file changes nothing: the list keeps what it held.
        Beep();
        ShowMessage(QStringLiteral("The NamedValueList file appears to be damaged."));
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
    std::optional<QSqlQuery> records;
    if (!SelectWholeTable(QStringLiteral("ReadFromDatabase"), table, records))
        return;
    while (records->next()) {
        auto item = std::make_shared<NamedValueClass>();
        item->Init();
        item->name = records->value(QStringLiteral("Name")).toString();
        item->value = Val(records->value(QStringLiteral("Value")).toString());
        items.push_back(item);
    }
    records.reset();
    numItems = static_cast<int32_t>(items.size());
}

bool NamedValueListClass::WriteEntryToTable(size_t index, const QString &table)
{
    const auto &item = items.at(index);
    if (!item)
        return false;
    QSqlRecord record;
    QSqlField name(QStringLiteral("Name"), QMetaType(QMetaType::QString));
    name.setValue(item->name);
    record.append(name);
    QSqlField value(QStringLiteral("Value"), QMetaType(QMetaType::QString));
    value.setValue(ListNumberText(item->value));
    record.append(value);
    return WriteTableRow(table, item->name, record);
}

bool NamedValueListClass::AddUserToDatabase(int32_t index, const QString &table)
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return false;
    const size_t i = static_cast<size_t>(index);
    return WriteEntriesInOneTransaction(i, i,
                                        [&](size_t j) { return WriteEntryToTable(j, table); });
}

bool NamedValueListClass::UpdateDatabase(const QString &table)
{
    if (items.empty())
        return true;
    return WriteEntriesInOneTransaction(0, items.size() - 1,
                                        [&](size_t j) { return WriteEntryToTable(j, table); });
}

void NamedValueListClass::Load(const QString &fileName, bool useTable, const QString &table)
{
    LoadListRecord(*this, kDataFolderName, fileName, useTable, table);
}

bool NamedValueListClass::Save(const QString &fileName, bool useTable, const QString &table)
{
    return SaveListRecord(*this, kDataFolderName, fileName, useTable, table);
}
