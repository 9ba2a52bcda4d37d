/*
 * Sets up a QTreeWidget for read-only, single-row selection, with folder rows filled on demand and
 * column widths held as percentages of the viewport. Opening a childless folder calls the
 * ExpandRow callback, and closing a folder deletes its rows through DropChildren. SetColumnShares
 * stores the shares and applies them, and resizeEvent applies them again after every resize. This
 * continues until the sectionResized handler sees a mouse-driven drag and sets m_userWidths.
 * m_applyingShares stops the list's own setColumnWidth calls from counting as such a drag.
 */
#include "ui/kit/TreeList.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QResizeEvent>

TreeList::TreeList(QWidget *parent) : QTreeWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setWordWrap(false);
    setExpandsOnDoubleClick(true);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    // Only a divider dragged by the user ends the shares; the last column also changes width
    // whenever the list does.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        // m_applyingShares screens out widths set by ApplyColumnShares, which can fire while a
        // mouse button is down during a window resize.
        if (!m_applyingShares && column + 1 < columnCount() &&
            QGuiApplication::mouseButtons() != Qt::NoButton)
            m_userWidths = true;
    });
    // The window builds a folder's rows when it opens; they go again when it closes, so a
    // reopened folder shows its rows as they are then.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *row) {
        // The childCount check keeps a folder that already holds rows, such as ones added through
        // AddRow before opening, from being filled a second time.
        if (ExpandRow && row->childCount() == 0)
            ExpandRow(row);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, &TreeList::DropChildren);
}

void TreeList::SetInitialValue(const QString &headings)
{
    // The split keeps empty parts, so "Name\tSize" gives two columns and an empty string gives one
    // column with an empty heading.
    const QStringList labels = headings.split(QLatin1Char('\t'));
    setColumnCount(int(labels.size()));
    setHeaderLabels(labels);
}

QStringList TreeList::Headings() const
{
    QStringList labels;
    for (int c = 0; c < columnCount(); ++c)
        labels << headerItem()->text(c);
    return labels;
}

void TreeList::SetColumnShares(const QString &percents)
{
    m_shares.clear();
    // Empty entries are skipped, so "60,,40" gives [60, 40]; a part that is not a number reads as
    // 0.
    for (const QString &share : percents.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_shares << share.trimmed().toInt();
    // Clearing the flag lets new shares replace widths the user dragged earlier.
    m_userWidths = false;
    ApplyColumnShares();
}

void TreeList::SetRowShades(const QColor &even, const QColor &odd)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, even);
    pal.setColor(QPalette::AlternateBase, odd);
    setPalette(pal);
    setAlternatingRowColors(true);
}

QTreeWidgetItem *TreeList::AddRow(QTreeWidgetItem *parent, const QStringList &cells, bool folder)
{
    QTreeWidgetItem *row = NewRow(cells, folder);
    if (parent)
        parent->addChild(row);
    else
        addTopLevelItem(row);
    return row;
}

QTreeWidgetItem *TreeList::NewRow(const QStringList &cells, bool folder)
{
    // The row has no owner until the list or a parent row takes it; a row that is never added must
    // be deleted by the caller.
    auto *row = new QTreeWidgetItem(cells);
    row->setChildIndicatorPolicy(folder ? QTreeWidgetItem::ShowIndicator
                                        : QTreeWidgetItem::DontShowIndicator);
    return row;
}

void TreeList::DeleteAllRows()
{
    clear();
}

QList<QTreeWidgetItem *> TreeList::RowsShown() const
{
    QList<QTreeWidgetItem *> rows;
    // itemBelow follows display order and skips the rows of closed folders; an empty list yields
    // an empty result.
    for (QTreeWidgetItem *row = topLevelItem(0); row; row = itemBelow(row))
        rows << row;
    return rows;
}

void TreeList::DropChildren(QTreeWidgetItem *row)
{
    // Deeper rows go with their folder, open or not.
    const QList<QTreeWidgetItem *> children = row->takeChildren();
    // takeChildren detaches the rows before they are deleted, so the tree holds no dangling
    // pointers.
    qDeleteAll(children);
}

void TreeList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // The base class runs first so that viewport() already reports the new width.
    ApplyColumnShares();
}

void TreeList::ApplyColumnShares()
{
    if (m_userWidths || m_shares.isEmpty())
        return;
    m_applyingShares = true;
    const int inner = viewport()->width();
    // The last column stretches over what the others leave.
    for (int c = 0; c + 1 < columnCount() && c < m_shares.size(); ++c)
        setColumnWidth(c, inner * m_shares.at(c) / 100);
    m_applyingShares = false;
}
