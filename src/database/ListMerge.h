#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// How the rows of a list pane (staff names, field labels), as the user left them, merge into
// the list in use. The pane works on a copy: meanwhile the list in use may have learnt entries
// (a label learnt on the main window) or lost some (a deletion from its table answered Yes). A
// merge carries over only what the user did to the rows (added, changed, renamed, deleted), so
// an entry learnt meanwhile is kept and an entry gone meanwhile is never written back.

// An entry of the list in use: its identity (the entry object itself) and its name.
struct InUseEntry
{
    const void *key = nullptr;
    QString name;
};

// One row of a list pane.
struct PaneRow
{
    // The entry of the list in use the row was filled from; null for a row the user added.
    const void *source = nullptr;
    QStringList shown; // the row's texts as it was filled, name first; empty for an added row
    QStringList texts; // the row's texts now, name first
};

// One entry of the list after the merge.
struct MergedEntry
{
    int inUse = -1; // the entry of the list in use it continues; -1 for a new entry
    int row = -1;   // the row whose texts it takes (added or changed by the user); -1: unchanged
    // The row's name was cleared: the pane shows the row as the user left it, while the entry
    // stays as it is until its deletion is asked, as Delete asks it.
    bool cleared = false;
};

struct ListMergePlan
{
    // The entries in the pane's order, then the entries of the list in use the pane was not
    // filled from (learnt meanwhile), in their order.
    std::vector<MergedEntry> entries;
    // The entries of the list in use the pane was filled from whose rows the user deleted.
    std::vector<int> deleted;
};

// Merges `rows` into the list `inUse`; `filledFrom` are the entries the pane was filled from
// (deleted rows' entries included). A row filled from an entry still in use continues it,
// whatever its name now, taking the row's texts when the user changed them: it is never merged
// into another entry, one learnt meanwhile under the name it now bears included (a list holds
// one entry a name: the save refuses that name with a sentence, NameLearntMeanwhile). A row
// filled from an entry no longer in use is a new entry when the user changed it, else nothing;
// an added row is a new entry. A row whose name is blank gives no entry, except one whose name
// the user cleared: its entry stays (MergedEntry::cleared).
ListMergePlan PlanListMerge(const std::vector<InUseEntry> &inUse,
                            const std::vector<const void *> &filledFrom,
                            const std::vector<PaneRow> &rows);

// The name (letter case ignored, as Learn judges it) that a row the user added or renamed
// bears and an entry of `inUse` the pane was not filled from (learnt meanwhile) bears too; empty
// when there is none.
QString NameLearntMeanwhile(const std::vector<InUseEntry> &inUse,
                            const std::vector<const void *> &filledFrom,
                            const std::vector<PaneRow> &rows);

// The first name two of `rows` bear (letter case ignored, as Learn judges it; blank names
// aside); empty when every name is listed once.
QString NameListedTwice(const std::vector<PaneRow> &rows);

// The columns of a table row that `after` changes of the pane texts `before` (Name always
// among them), `columns` naming the table column of each pane text.
QStringList ChangedColumns(const QStringList &columns, const QStringList &before,
                           const QStringList &after);

// A cell of a pane's row that the user changed and that its table changed too since the row
// was read: the save writes nothing until the user chooses.
struct PaneCellConflict
{
    int row = -1;    // the pane's row
    int column = -1; // the cell's column in the pane (Entry::PaneColumns)
    QString stored;  // the table's value now, as the pane shows it
};

// How a pane's changes are saved (SavePaneChangesToStore).
struct PaneSaveOptions
{
    // Only what would refuse the save is looked for; nothing is written.
    bool checkOnly = false;
    // Receives the cells changed in the table too, when the save stopped at them.
    std::vector<PaneCellConflict> *conflicts = nullptr;
    // The table rows of entries whose pane rows the save deletes that the user chose to keep in
    // the table (asked as Delete asks, answered No): the entries leave the list, the rows stay,
    // and a row given one of their names is refused as one kept.
    QStringList keptInTable;
};

// The entries of a list (each with a `name`) as the merge sees them.
template <typename Entry>
std::vector<InUseEntry> InUseEntries(const std::vector<std::shared_ptr<Entry>> &entries)
{
    std::vector<InUseEntry> keys;
    for (const auto &entry : entries)
        keys.push_back({entry.get(), entry ? entry->name : QString()});
    return keys;
}

// The entries of the list after `plan`: those kept as they are, a copy of each one the user
// changed with its row's texts (Entry::TakePaneTexts; every other member kept, such as the
// table row it came from), and a new entry for each row added; an entry whose row's name was
// cleared stays as it is. `changed` (when given) receives the positions of the entries added or
// changed; the merged list holds one entry for each of plan.entries, in its order.
template <typename Entry>
std::vector<std::shared_ptr<Entry>>
MergedEntries(const std::vector<std::shared_ptr<Entry>> &inUse, const std::vector<PaneRow> &rows,
              const ListMergePlan &plan, std::vector<size_t> *changed = nullptr)
{
    std::vector<std::shared_ptr<Entry>> merged;
    for (const MergedEntry &m : plan.entries) {
        if (m.row < 0 || m.cleared) {
            merged.push_back(inUse[size_t(m.inUse)]);
            continue;
        }
        std::shared_ptr<Entry> entry;
        if (m.inUse >= 0) {
            entry = std::make_shared<Entry>(*inUse[size_t(m.inUse)]);
        } else {
            entry = std::make_shared<Entry>();
            entry->Init();
        }
        entry->TakePaneTexts(rows[size_t(m.row)].texts);
        if (changed)
            changed->push_back(merged.size());
        merged.push_back(entry);
    }
    return merged;
}
