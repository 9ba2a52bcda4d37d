#include "ui/kit/ListBox.h"

#include "ui/kit/UserEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

class ListBox::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        const QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // The handlers draw in the cell's own pixels.
        painter->translate(cell.topLeft());
        painter->setClipRect(QRect(0, 0, cell.width(), cell.height()));
        const bool painted =
            m_list->CellBackgroundPaint && m_list->CellBackgroundPaint(*painter, row, column);
        if (!painted)
            painter->fillRect(
                QRect(0, 0, cell.width(), cell.height()),
                option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        if (m_list->GetColumnType(column) == ColumnType::CheckBox) {
            QStyleOptionButton box;
            box.initFrom(m_list);
            const int side = qMin(cell.height() - 2, 13);
            box.rect = QRect((cell.width() - side) / 2, (cell.height() - side) / 2, side, side);
            box.state = QStyle::State_Enabled |
                        (m_list->CellCheck(row, column) ? QStyle::State_On : QStyle::State_Off);
            m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_list);
        } else {
            painter->setFont(option.font);
            painter->setPen(option.palette.color(selected && !painted ? QPalette::HighlightedText
                                                                      : QPalette::Text));
            const int x = 2;
            const int y = (cell.height() + painter->fontMetrics().ascent() -
                           painter->fontMetrics().descent()) /
                          2;
            const bool drawn =
                m_list->CellTextPaint && m_list->CellTextPaint(*painter, row, column, x, y);
            if (!drawn) {
                const QString text = painter->fontMetrics().elidedText(
                    index.data(Qt::DisplayRole).toString(), Qt::ElideRight, cell.width() - x);
                painter->drawText(x, y, text);
            }
        }
        painter->restore();
    }

private:
    ListBox *m_list;
};

ListBox::ListBox(QWidget *parent) : QTableWidget(parent)
{
    setItemDelegate(new Delegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Tab leaves the list for the next control: walking its cells would change the selected
    // row (for the field list, the current field) under a user who only meant to move on.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(15);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_userGesture)
            MarkUserEdit(userEditFlag);
        if (Change)
            Change();
    });
}

void ListBox::SetInitialValue(const QString &headings)
{
    const QStringList texts = headings.split(QLatin1Char('\t'));
    setColumnCount(int(texts.size()));
    m_types.assign(size_t(texts.size()), ColumnType::Text);
    setHorizontalHeaderLabels(texts);
    setRowCount(0);
}

QStringList ListBox::Headings() const
{
    QStringList texts;
    for (int c = 0; c < columnCount(); ++c) {
        const QTableWidgetItem *item = horizontalHeaderItem(c);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

void ListBox::SetHeading(int column, const QString &heading)
{
    if (column < 0 || column >= columnCount())
        return;
    // A heading set again to its own text would still repaint the whole heading row.
    if (QTableWidgetItem *item = horizontalHeaderItem(column)) {
        if (item->text() != heading)
            item->setText(heading);
        return;
    }
    setHorizontalHeaderItem(column, new QTableWidgetItem(heading));
}

void ListBox::SetColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    ApplyColumnWidths();
}

void ListBox::ApplyColumnWidths()
{
    if (m_columnWidths.isEmpty())
        return;
    const QStringList entries = m_columnWidths.split(QLatin1Char(','));
    int fixed = 0;
    int stars = 0;
    for (int c = 0; c < columnCount() && c < entries.size(); ++c) {
        const QString entry = entries.at(c).trimmed();
        if (entry == QLatin1String("*"))
            ++stars;
        else
            fixed += entry.toInt();
    }
    const int share = stars > 0 ? qMax(0, viewport()->width() - fixed) / stars : 0;
    for (int c = 0; c < columnCount() && c < entries.size(); ++c) {
        const QString entry = entries.at(c).trimmed();
        setColumnWidth(c, entry == QLatin1String("*") ? share : entry.toInt());
    }
}

void ListBox::SetColumnType(int column, ColumnType type)
{
    if (column >= 0 && size_t(column) < m_types.size())
        m_types[size_t(column)] = type;
    viewport()->update();
}

ListBox::ColumnType ListBox::GetColumnType(int column) const
{
    return column >= 0 && size_t(column) < m_types.size() ? m_types[size_t(column)]
                                                          : ColumnType::Text;
}

void ListBox::AddRow(const QString &firstCell)
{
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(firstCell));
}

void ListBox::DeleteAllRows()
{
    setRowCount(0);
}

bool ListBox::CellCheck(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ListBox::SetCellCheck(int row, int column, bool checked)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setData(Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    UserGestureScope gesture(m_userGesture);
    QTableWidget::mousePressEvent(event);
}

// Dragging with the button held moves the selection from row to row.
void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    UserGestureScope gesture(m_userGesture);
    QTableWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    {
        UserGestureScope gesture(m_userGesture);
        QTableWidget::mouseReleaseEvent(event);
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() ||
        GetColumnType(index.column()) != ColumnType::CheckBox)
        return;
    SetCellCheck(index.row(), index.column(), !CellCheck(index.row(), index.column()));
    MarkUserEdit(userEditFlag);
    if (CellAction)
        CellAction(index.row(), index.column());
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const QString key =
        event->text().isEmpty() ? QString(QChar(event->key() & 0xffff)) : event->text();
    if (KeyDown && KeyDown(key))
        return;
    UserGestureScope gesture(m_userGesture);
    QTableWidget::keyPressEvent(event);
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    ApplyColumnWidths();
}
