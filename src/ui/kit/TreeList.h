#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

// A list of rows in a hierarchy, with headings; single selection of whole rows.
//
// A folder row shows an opener from the start, whether or not it has child rows yet: the
// window adds its child rows when the user opens it (ExpandRow), and the list drops them again
// when the user closes it, so only the rows of open folders exist. Opening and closing go by
// the opener, a double-click on the row, or the arrow keys. A new folder row starts closed.
//
// Rows keep the order in which they were added: the list never sorts them. Rows on display are
// shaded alternately (SetRowShades), counted from the top row shown, so opening a folder
// shifts the shading of every row below it.
class TreeList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeList(QWidget *parent = nullptr);

    // Headings from one line of TAB-separated texts; sets the column count.
    void SetInitialValue(const QString &headings);
    QStringList Headings() const;
    // Widths as shares of the list's inner width in per cent, "60,40": the list keeps them
    // when it is resized, until the user drags a heading divider.
    void SetColumnShares(const QString &percents);
    // Fills every row on display with `even` or `odd` by its place from the top (0 even).
    void SetRowShades(const QColor &even, const QColor &odd);

    // Appends a row below `parent` (null: at the top level) whose cells read `cells`.
    QTreeWidgetItem *AddRow(QTreeWidgetItem *parent, const QStringList &cells, bool folder);
    // A row as AddRow makes it, in no list yet: rows made ahead are added in one step (a list
    // re-lays itself out once, not once a row), or dropped without the list ever changing.
    static QTreeWidgetItem *NewRow(const QStringList &cells, bool folder);
    void DeleteAllRows();
    // Rows on display, from the top: top-level rows and the rows of open folders.
    QList<QTreeWidgetItem *> RowsShown() const;

    // The user opened a folder row; its child rows are to be added now.
    std::function<void(QTreeWidgetItem *)> ExpandRow;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyColumnShares();
    void DropChildren(QTreeWidgetItem *row);

    QList<int> m_shares;
    bool m_applyingShares = false;
    bool m_userWidths = false;
};
