#pragma once

// Whether a list shows every heading and cell text whole, measured as the list draws them: a
// heading inside the header's margin on each side, a cell's text from two pixels in from the
// cell's left edge, each cut short with an ellipsis when it is wider than what is left.

#include "ui/kit/ListBox.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>

// The texts of `list` that it cuts short, as "column N heading/row R: text needs W, has V", and
// a line when its columns run past the list's edge with no way to scroll to them.
inline QStringList CutListTexts(const ListBox *list)
{
    constexpr int kCellTextInset = 2;
    QStringList cut;
    const QHeaderView *header = list->horizontalHeader();
    const int headerMargin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int total = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
        const int width = list->columnWidth(column);
        total += width;
        const auto check = [&](const QString &where, const QString &text, int need) {
            if (need > width)
                cut << QStringLiteral("column %1 %2: \"%3\" needs %4, has %5")
                           .arg(column)
                           .arg(where, text)
                           .arg(need)
                           .arg(width);
        };
        if (!header->isHidden()) {
            const QString heading = list->Headings().value(column);
            check(QStringLiteral("heading"), heading,
                  QFontMetrics(header->font()).horizontalAdvance(heading) + 2 * headerMargin);
        }
        if (list->GetColumnType(column) == ListBox::ColumnType::CheckBox)
            continue;
        for (int row = 0; row < list->rowCount(); ++row) {
            const QTableWidgetItem *cell = list->item(row, column);
            if (!cell)
                continue;
            check(QStringLiteral("row %1").arg(row), cell->text(),
                  kCellTextInset + QFontMetrics(list->font()).horizontalAdvance(cell->text()));
        }
    }
    const int beyond = total - list->viewport()->width();
    const bool scrolls = list->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                         list->horizontalScrollBar()->maximum() >= beyond;
    if (beyond > 0 && !scrolls)
        cut << QStringLiteral("columns run %1 pixels past the edge, scrolling reaches %2")
                   .arg(beyond)
                   .arg(list->horizontalScrollBar()->maximum());
    return cut;
}
