#pragma once

#include "database/ListMerge.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class PrefsClass;

// The rows of the Preferences' list panes (doctors, residents, planners, field labels) and the
// rules of what they write, without widgets: the window shows a pane's rows and hands the
// user's typing back; every question and refusal goes through the message gateway.
//
// A pane is a working copy of its list in use (gDoctors, ..., gFieldLabels). Each row remembers
// the entry it was filled from and the texts it showed then, so a save writes only what the user
// did to the rows, over the table row each was read from (ListMerge.h, ListStorage.h). The rows
// of a list kept in a table belong to the database they were read from: the one the settings of
// the connection in use named when they were read, whatever the state of that connection since.
// A Connect to that database keeps them on the list read anew; a Connect to another one with
// unsaved rows first asks where they go; nothing typed is dropped without a question.

enum class ListPaneKind { Doctors, Residents, Planners, FieldLabels };
inline constexpr int kListPaneKindCount = 4;

// One row of a pane.
struct ListPaneRow
{
    // The entry of the list in use the row was filled from, held alive while the row refers to
    // it; null for a row the user added.
    std::shared_ptr<const void> source;
    QStringList shown; // the row's texts as it was filled, name first; empty for an added row
    QStringList texts; // the row's texts now: a staff row "name, true|false, days, address"
};

// How a message names the database that the settings `prefs` address: "the local database
// "<path>"" or "the SQL server <host>:<port> (database <name>)". Two databases are told apart
// by these names.
QString DatabaseNamedBy(const PrefsClass &prefs);

// The database of the connection in use, named as DatabaseNamedBy names it, whether or not its
// connection is still open (an error may have closed it since); empty while no connect has
// succeeded.
QString DatabaseInUseName();

class ListPaneModel
{
public:
    explicit ListPaneModel(ListPaneKind kind = ListPaneKind::Doctors) : m_kind(kind) {}

    ListPaneKind Kind() const { return m_kind; }
    // The staff lists show four columns (name, e-mail flag, schedule, address); the field
    // labels one, the name.
    bool IsStaff() const { return m_kind != ListPaneKind::FieldLabels; }
    int ColumnCount() const { return IsStaff() ? 4 : 1; }
    // As a message names the list: "doctors list".
    QString ListName() const;
    QString Table() const;
    // Whether the list is kept in its table (the store flag of gPrefs).
    bool InTable() const;

    const std::vector<ListPaneRow> &Rows() const { return m_rows; }
    int RowCount() const { return int(m_rows.size()); }
    // The database the rows were read from, as DatabaseNamedBy names it; empty for a list kept
    // in its file, or read while no connect had succeeded (its rows belong to no database).
    const QString &ReadFrom() const { return m_readFrom; }

    // ---- The user's typing ----
    // The cell `column` of `row` now reads `text` (the flag column: "true" or "false").
    void SetCell(int row, int column, const QString &text);
    // The rows as the window holds them: `order` gives, for each row shown, the model row it
    // shows (-1: a row the window added itself), `texts` its texts now.
    void TakeShownRows(const std::vector<int> &order, const std::vector<QStringList> &texts);
    // A blank row at the end; answers its place.
    int AddRow();
    // Moves `row` to `target` (the field labels' order is the user's).
    void MoveRow(int row, int target);
    // A staff list sorted by name, ascending (letter case told apart, as the list's heading
    // click sorts); the field labels keep the user's order.
    void Sort();

    // ---- Filling ----
    // The rows as the list in use is now, the user's unsaved changes dropped.
    void Init();
    // The rows as the list in use is now with the user's changes of the rows on it: what was
    // learnt meanwhile shows, what is gone meanwhile and the user left as it was does not.
    void Refill();
    // Whether a row holds a change or an added name the user did not save.
    bool HasUnsavedRows() const;
    // The user's changes made the list in use, unsaved (the window's close).
    void TakeChangesIntoList() const;

    // ---- Commands ----
    // Deletes `row` as Delete does: for a list kept in a table it asks whether the table row
    // goes too. False when the row stays (no database, or the table's deletion failed, said).
    bool DeleteRow(int row);
    // Saves the user's changes to the list's store, then (with `tell`) says so. Every refusal
    // comes before anything is written or deleted: rows read from another database than the one
    // connected, a name listed twice, a name the store holds that the pane did not read or that
    // the user kept in the table at a deletion, a cell the table changed too that the user
    // chose not to write (asked, naming it). False when nothing was saved (already said).
    bool Save(bool tell = true);
    // The user's changes made the list in use, then the whole list copied into its table (the
    // list stays in its file).
    void Copy();
    // The user chose the store: the list is loaded from it and the rows show it.
    void ChooseStore(bool inTable);
    // The store the list was last loaded from is noted; a later flag that names another store
    // loads the list again (ReloadIfStoreChanged).
    void NoteStore();
    void ReloadIfStoreChanged();

    // Called with a row before a question about it, so that the window can select it.
    std::function<void(int)> rowAsked;

private:
    friend class ListPanesModel;

    // The rows as ListMerge sees them.
    std::vector<PaneRow> MergeRows(const std::vector<ListPaneRow> &rows) const;
    std::vector<const void *> FilledKeys() const;
    void Fill(const std::vector<ListPaneRow> &rows);
    bool NamesListedOnce(const QString &refused) const;
    bool DeleteClearedRows();
    QStringList AskAboutClearedRows();
    bool SaveRows(bool checkOnly, const QStringList &keptInTable = {});
    bool SettleConflicts(const std::vector<PaneCellConflict> &conflicts,
                         const std::vector<int> &paneRows);
    // The table rows (their names as read) of the entries each row and each deleted row was
    // filled from, in the order of m_filledFrom; empty for an entry no table row holds.
    std::vector<QString> FilledTableRows() const;
    // After the list was read anew from the database its rows were read from: each filled
    // entry becomes the entry read from its table row (`tableRows`, FilledTableRows before the
    // read), but for rows the user took out of the list and kept in the table (`keptAtDelete`),
    // which the table shows again; then the rows are filled anew with the user's changes.
    void ContinueOnListReadAnew(const std::vector<QString> &tableRows,
                                const QStringList &keptAtDelete);

    ListPaneKind m_kind;
    std::vector<ListPaneRow> m_rows;
    // The entries of the list in use the rows were filled from, deleted rows' included, held so
    // that each keeps its identity while the pane refers to it.
    std::vector<std::shared_ptr<const void>> m_filledFrom;
    QString m_readFrom;
    // The store the list was last loaded from (1: its table); -1 until noted.
    int m_store = -1;
};

// The four panes and the Database pane's Connect, which reaches them all.
class ListPanesModel
{
public:
    ListPanesModel();

    ListPaneModel &Pane(ListPaneKind kind) { return m_panes[size_t(kind)]; }
    const ListPaneModel &Pane(ListPaneKind kind) const { return m_panes[size_t(kind)]; }

    // Connects by the database settings of gPrefs (the Connect button, a choice of location).
    // Rows read from another database than the one the settings name, unsaved, are asked about
    // first (SettleUnsavedRowsBeforeSwitch). After a connect, the lists kept in tables are read
    // anew from the database connected; a pane whose rows were read from that database keeps
    // the user's changes on the list read anew, a row kept in the table at a deletion shows
    // again. False when nothing was connected (said).
    bool Connect();
    // Before a connect to another database than the one a pane's unsaved rows were read from:
    // asks whether to save them where they were typed ("Save There", connecting to it again
    // first when its connection was closed), drop them, or stay. False when the connect must not
    // happen (stay, or a save there that failed, said).
    bool SettleUnsavedRowsBeforeSwitch();

private:
    // Connects by the settings now in gPrefs and reads the lists kept in tables anew, each pane
    // continuing its rows when they were read from the database connected.
    bool ConnectKeepingRows();

    std::array<ListPaneModel, kListPaneKindCount> m_panes;
};
