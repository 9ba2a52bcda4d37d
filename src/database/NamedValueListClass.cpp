/*
 * Keeps the learned field labels, each a name with a number. The list can be read from and written
 * to a text file that starts with a header line and holds one tab-separated name and value per
 * line. It can also be read from and saved to a database table through the shared ListStorage
 * helpers, using FillFromRow to read a row and RowOf to build one. Pane edits are merged in by the
 * ListMerge planner. Every operation that changes `items` sets `numItems` again afterwards. Labels
 * whose value is not finite are removed after a file read, a table read and a saved single row.
 */
#include "database/NamedValueListClass.h"

#include "database/DatabaseStatements.h"
#include "database/ListMerge.h"
#include "database/ListStorage.h"
#include "platform/MessageGateway.h"
#include "platform/NumberParse.h"
#include "platform/QuotedInput.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <cmath>

namespace {

// Write puts this line first, and Read passes it to ReadListEntries to check the file's first
// line.
const QString kNamedValueHeader = QStringLiteral("Vek NamedValueList");
const QString kNamedValueComment = QStringLiteral("// a list in the form NAME <tab> VALUE");

// The most labels a message names.
constexpr qsizetype kMaxNamedLabels = 10;

// Takes out the labels whose value is not a finite number ("1e999" reads as infinity, which
// would be saved as "inf" and read back as 0) and tells the user which, and where they were.
void RefuseNonFiniteValues(std::vector<std::shared_ptr<NamedValueClass>> &items,
                           const QString &where)
{
    // Null entries are kept as they are. Only a present label whose value is NaN or infinite is
    // removed and named, and erase_if keeps the remaining entries in their order.
    QStringList refused;
    std::erase_if(items, [&](const std::shared_ptr<NamedValueClass> &item) {
        if (!item || std::isfinite(item->value))
            return false;
        refused << QuoteInput(item->name);
        return true;
    });
    if (refused.isEmpty())
        return;
    // With 13 refused labels, the message names the first ten, joined by commas, and then adds "
    // and 3 more".
    QString names = refused.mid(0, kMaxNamedLabels).join(QStringLiteral(", "));
    if (refused.size() > kMaxNamedLabels)
        names += QStringLiteral(", ") + QChar(0x2026) +
                 QStringLiteral(" and %1 more").arg(refused.size() - kMaxNamedLabels);
    ShowMessage(QStringLiteral("Some field labels were not read."),
                where + QStringLiteral(": the value of ") + names +
                    QStringLiteral(" is not a finite number."),
                MessageIcon::Caution);
}

} // namespace

void NamedValueListClass::Init()
{
    numItems = 0;
    items.clear();
    storedNames.clear();
    keptInTable.clear();
}

void NamedValueListClass::Read(QTextStream &stream, const QString &path)
{
    // Entries are built in a separate vector and only moved into `items` once the whole file was
    // accepted, so a refused file leaves the list untouched.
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
    // An empty path, as for a stream that did not come from a named file, gives a generic name in
    // the message.
    RefuseNonFiniteValues(fresh, path.isEmpty() ? QStringLiteral("The field labels file") : path);
    items = std::move(fresh);
    numItems = static_cast<int32_t>(items.size());
    // Entries read from a file are not rows of any table; Init has already cleared each entry's
    // storedName, so the list-wide stored and kept names from an earlier table read are cleared
    // too.
    storedNames.clear();
    keptInTable.clear();
}

void NamedValueListClass::Write(QTextStream &stream) const
{
    stream << kNamedValueHeader << '\n' << kNamedValueComment << '\n';
    for (const auto &item : items) {
        if (!item)
            continue;
        // The value is written with ListNumberText, the same text RowOf stores in the Value
        // column, so file and table hold the same form.
        stream << OneLineField(item->name) << '\t' << ListNumberText(item->value) << '\n';
    }
}

void NamedValueListClass::ReadFromDatabase(const QString &table, bool keepUnsaved)
{
    ReadListEntriesFromTable<NamedValueClass>(table, items, storedNames, FillFromRow, keepUnsaved);
    // Read anew, the list holds every row the table holds, those kept at a deletion included.
    keptInTable.clear();
    // The check runs over the whole list the helper left, not only over the rows just read.
    RefuseNonFiniteValues(items, QStringLiteral("The table ") + table);
    numItems = static_cast<int32_t>(items.size());
}

void NamedValueListClass::FillFromRow(const QSqlRecord &row, NamedValueClass &item)
{
    item.name = row.value(QStringLiteral("Name")).toString();
    // The column is read through its text form and the same Val a file read uses, so text and
    // numeric columns parse alike.
    item.value = Val(row.value(QStringLiteral("Value")).toString());
}

ListRowToSave NamedValueListClass::RowToSave(size_t index) const
{
    // at() throws std::out_of_range for an index past the end.
    return RowOf(*items.at(index));
}

ListRowToSave NamedValueListClass::RowOf(const NamedValueClass &entry)
{
    QSqlRecord record;
    // Both columns are typed as strings, so the value reaches the table as the ListNumberText
    // text, not as a floating-point column.
    QSqlField name(QStringLiteral("Name"), QMetaType(QMetaType::QString));
    name.setValue(entry.name);
    record.append(name);
    QSqlField value(QStringLiteral("Value"), QMetaType(QMetaType::QString));
    value.setValue(ListNumberText(entry.value));
    record.append(value);
    // The stored name goes with the current name so the save helper can rename the row when the
    // two differ.
    return {entry.name, entry.storedName, record, {}};
}

bool NamedValueListClass::AddUserToDatabase(int32_t index, const QString &table)
{
    // Passing FillFromRow lets the helper overwrite an entry from an existing row of the same
    // name, which is why the refusal below can drop entries.
    const bool saved = SaveListEntryToTable<NamedValueClass>(
        items, index, table, storedNames, [this](size_t i) { return RowToSave(i); }, FillFromRow);
    // A row taken from the table may hold a value no label can hold, as a read may.
    if (saved)
        RefuseNonFiniteValues(items, QStringLiteral("The table ") + table);
    // Recounted after the save, because the refusal may have removed entries.
    numItems = static_cast<int32_t>(items.size());
    return saved;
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

bool NamedValueListClass::SavePaneChanges(const std::vector<const void *> &filledFrom,
                                          const std::vector<PaneRow> &rows, const QString &fileName,
                                          bool useTable, const QString &table,
                                          const PaneSaveOptions &options)
{
    const bool saved = SavePaneChangesToStore<NamedValueClass>(
        items, storedNames, keptInTable, filledFrom, rows, useTable, table,
        [&](std::vector<std::shared_ptr<NamedValueClass>> merged) {
            // The merged list is saved through a temporary list, so this list takes the merge only
            // through the helper and stays as it was when the file save fails; the false flag
            // forces the file path.
            NamedValueListClass file;
            file.items = std::move(merged);
            return SaveListRecord(file, kDataFolderName, fileName, false, table);
        },
        RowOf, options);
    numItems = static_cast<int32_t>(items.size());
    return saved;
}

void NamedValueListClass::TakePaneChanges(const std::vector<const void *> &filledFrom,
                                          const std::vector<PaneRow> &rows)
{
    // Only the in-use entries are matched against the pane's source pointers. The merge is not
    // saved, and storedNames is left as it was.
    items = MergedEntries(items, rows, PlanListMerge(InUseEntries(items), filledFrom, rows));
    numItems = static_cast<int32_t>(items.size());
}
