/*
 * Shows a table with headings, one whole row selected at a time, and paints every cell through its
 * Delegate, which lets the CellBackgroundPaint and CellTextPaint handlers draw before its own
 * defaults and draws a box for check-box columns. Column widths come from a comma text that is
 * applied again on each resize, and can then be widened to fit each column's texts, with the fits
 * queued while rows are being filled. The mouse and key handlers let the owner's handler take over
 * first, then run the table's own handling inside a gesture scope, so only selections the user
 * makes set the user-edit flag.
 */
#include "ui/kit/ListBox.h"

#include "ui/kit/UserEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Pixels from a cell's left edge to its text, and the room kept free after the longest text of
// a fitted column so that it never touches the next one.
constexpr int kCellTextInset = 2;
// A fitted text column needs kCellTextInset + text width + this, so a 60-pixel text asks for 66
// pixels.
constexpr int kCellTextEndRoom = 4;
// The side of a check-box cell's box, and the room around it.
constexpr int kCheckBoxSide = 13;
// A check-box column fits in 13 + 4 = 17 pixels whatever it holds, since its cells show no text.
constexpr int kCheckBoxRoom = 4;

} // namespace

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
        // The translation, clip, pen and font set for this cell must not carry over to the next
        // cell the view paints.
        painter->save();
        // The handlers draw in the cell's own pixels.
        painter->translate(cell.topLeft());
        painter->setClipRect(QRect(0, 0, cell.width(), cell.height()));
        // A handler that answers true has drawn the background itself, so the selection highlight
        // is not filled over it.
        const bool painted =
            m_list->CellBackgroundPaint && m_list->CellBackgroundPaint(*painter, row, column);
        if (!painted)
            painter->fillRect(
                QRect(0, 0, cell.width(), cell.height()),
                option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        if (m_list->GetColumnType(column) == ColumnType::CheckBox) {
            QStyleOptionButton box;
            box.initFrom(m_list);
            // The box is at most 13 pixels and keeps a pixel free above and below: a 15-pixel row
            // gets 13, a 10-pixel row 8, centred at ((width - 8) / 2, 1).
            const int side = qMin(cell.height() - 2, 13);
            box.rect = QRect((cell.width() - side) / 2, (cell.height() - side) / 2, side, side);
            box.state = QStyle::State_Enabled |
                        (m_list->CellCheck(row, column) ? QStyle::State_On : QStyle::State_Off);
            m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_list);
        } else {
            painter->setFont(option.font);
            // Highlighted-text colour goes only with the list's own highlight fill; over a
            // handler's background the ordinary text colour stays readable.
            painter->setPen(option.palette.color(selected && !painted ? QPalette::HighlightedText
                                                                      : QPalette::Text));
            const int x = kCellTextInset;
            // Baseline that centres the glyphs vertically: a 15-pixel row with ascent 11 and
            // descent 3 puts it at (15 + 11 - 3) / 2 = 11.
            const int y = (cell.height() + painter->fontMetrics().ascent() -
                           painter->fontMetrics().descent()) /
                          2;
            const bool drawn =
                m_list->CellTextPaint && m_list->CellTextPaint(*painter, row, column, x, y);
            if (!drawn) {
                // Text too long for the cell past the inset is cut with an ellipsis at its right
                // end.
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
    // Every row is 15 pixels high and the user cannot resize them; the minimum of 1 lets the code
    // set rows lower than the style's usual minimum.
    verticalHeader()->setDefaultSectionSize(15);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    // m_userGesture is true only while a mouse or key handler below runs the table's own handling,
    // so a selection set by code runs Change without setting the flag.
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_userGesture)
            MarkUserEdit(userEditFlag);
        if (Change)
            Change();
    });
}

// "Name\tSize\tDate" gives three columns; all columns go back to text type and every row is
// removed. An empty text still gives one column with an empty heading.
void ListBox::SetInitialValue(const QString &headings)
{
    const QStringList texts = headings.split(QLatin1Char('\t'));
    setColumnCount(int(texts.size()));
    m_types.assign(size_t(texts.size()), ColumnType::Text);
    setHorizontalHeaderLabels(texts);
    setRowCount(0);
}

// A column without a heading item yields an empty text, so each column keeps its position in the
// list.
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
    // A column outside the list is ignored.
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

// Example: "50,90,*,*" in a 300-pixel viewport gives fixed = 140, stars = 2 and share = (300 -
// 140) / 2 = 80 for each starred column. Entries past the last column are ignored, columns past
// the last entry keep their width, an entry that is not a number counts as 0, and a viewport
// narrower than the fixed total gives the stars 0.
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
    // The given widths may be narrower than the texts, so a fit runs after them and widens those
    // columns again.
    if (m_fitToTexts)
        FitColumnsToTexts();
}

void ListBox::SetFitColumnsToTexts(bool on)
{
    if (m_fitToTexts == on)
        return;
    m_fitToTexts = on;
    if (!on)
        return;
    // Interactive sections let the user drag a heading's edge; the sideways scroll bar appears
    // when the fitted columns are wider than the list.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Scrolled by whole columns, a column wider than the list could never be seen to its end.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each model change queues a single fit instead of refitting at once.
    const auto later = [this] { RefitLater(); };
    connect(model(), &QAbstractItemModel::dataChanged, this, later);
    connect(model(), &QAbstractItemModel::rowsInserted, this, later);
    connect(model(), &QAbstractItemModel::modelReset, this, later);
    connect(model(), &QAbstractItemModel::headerDataChanged, this, later);
    FitColumnsToTexts();
}

// The queued call runs once control is back in the event loop, after the filling code has
// finished; FitColumnsToTexts clears m_fitPending, so later changes queue a new fit.
void ListBox::RefitLater()
{
    // A list is filled cell by cell: one fit after the filling, not one per cell.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &ListBox::FitColumnsToTexts, Qt::QueuedConnection);
}

int ListBox::NeededWidth(int column) const
{
    // A hidden heading row takes no room, so only the cell texts count.
    int need = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(column);
    if (GetColumnType(column) == ColumnType::CheckBox)
        return qMax(need, kCheckBoxSide + kCheckBoxRoom);
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *cell = item(row, column);
        if (!cell || cell->text().isEmpty())
            continue;
        // A cell with its own font is measured in that font, others in the list's font.
        const QVariant own = cell->data(Qt::FontRole);
        const QFontMetrics metrics(own.isValid() ? own.value<QFont>() : font());
        need =
            qMax(need, kCellTextInset + metrics.horizontalAdvance(cell->text()) + kCellTextEndRoom);
    }
    return need;
}

// Example: widths 50, 90 and 160 with needs 80, 60 and 100 in a 300-pixel viewport give widths 80,
// 90, 160, total 330, left = 30, spare = 0 + 30 + 60 = 90; the last column gives up 30 and ends at
// 130.
void ListBox::FitColumnsToTexts()
{
    m_fitPending = false;
    const int columns = columnCount();
    std::vector<int> need(static_cast<size_t>(columns)), width(static_cast<size_t>(columns));
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        need[size_t(c)] = NeededWidth(c);
        width[size_t(c)] = qMax(columnWidth(c), need[size_t(c)]);
        total += width[size_t(c)];
    }
    // When the others' spare width can make room for the columns widened, they give it up,
    // the last column first (the free texts, with the most room, stand last); otherwise every
    // column keeps its width and the list scrolls sideways.
    int left = total - viewport()->width();
    int spare = 0;
    for (int c = 0; c < columns; ++c)
        spare += width[size_t(c)] - need[size_t(c)];
    if (left > 0 && left <= spare) {
        for (int c = columns - 1; c >= 0 && left > 0; --c) {
            const int cut = qMin(left, width[size_t(c)] - need[size_t(c)]);
            width[size_t(c)] -= cut;
            left -= cut;
        }
    }
    // Only widths that changed are set, so an unchanged fit causes no relayout.
    for (int c = 0; c < columns; ++c)
        if (columnWidth(c) != width[size_t(c)])
            setColumnWidth(c, width[size_t(c)]);
}

void ListBox::SetColumnType(int column, ColumnType type)
{
    // A column outside the list keeps no type, but the list is repainted anyway.
    if (column >= 0 && size_t(column) < m_types.size())
        m_types[size_t(column)] = type;
    viewport()->update();
}

ListBox::ColumnType ListBox::GetColumnType(int column) const
{
    // A column without a stored type, including one added after SetInitialValue, counts as text.
    return column >= 0 && size_t(column) < m_types.size() ? m_types[size_t(column)]
                                                          : ColumnType::Text;
}

void ListBox::AddRow(const QString &firstCell)
{
    const int row = rowCount();
    // Only the first cell gets an item; the others stay without one, so CellCheck answers false
    // for them until SetCellCheck creates one.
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
    // A cell without an item reads as unchecked.
    return cell && cell->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ListBox::SetCellCheck(int row, int column, bool checked)
{
    // Rows and columns outside the list are ignored; setting a check from code neither sets the
    // user-edit flag nor runs CellAction.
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
    // When MouseDown takes over the press, the table never sees it, so the selection stays as it
    // was.
    if (MouseDown && MouseDown(p.x(), p.y()))
        return;
    // The scope marks the selection change the press makes as the user's own.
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
    // The check toggles after the table's release handling, and only for a left-button release on
    // a cell of a check-box column; the flag is set before CellAction so the handler sees it set.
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
    // Keys without text, such as the arrows, are passed as their key code cut to 16 bits:
    // Qt::Key_Up (0x01000013) becomes the character 0x0013.
    const QString key =
        event->text().isEmpty() ? QString(QChar(event->key() & 0xffff)) : event->text();
    // A key that KeyDown rejects never reaches the table, so it cannot move the selection.
    if (KeyDown && KeyDown(key))
        return;
    UserGestureScope gesture(m_userGesture);
    QTableWidget::keyPressEvent(event);
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Starred columns share the viewport's width, which has just changed, so the widths are
    // applied again.
    ApplyColumnWidths();
}
