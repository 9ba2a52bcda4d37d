#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// A list of rows and columns with headings; single selection of whole rows.
//
// Column kinds: text or check box. Widths are given as one text of comma-separated entries,
// each a number of pixels or "*" for an equal share of what the numbers leave.
//
// Events: Change (the selected row changed), MouseDown (x, y; true takes over the click),
// KeyDown (the key; true rejects it), CellAction (a check box of a cell was clicked: row,
// column), CellKeyDown (row, column, key; only while a cell is being edited, and no cell of
// this list is editable), CellBackgroundPaint (true when the handler painted the background),
// CellTextPaint (true when the handler drew the text; otherwise the list draws it with the
// painter's pen and font as the handler left them). A selection made by mouse (click or drag)
// or keyboard sets the user-edit flag just before Change runs, and a click on a check box of a
// cell sets it just before CellAction runs.
class ListBox : public QTableWidget
{
    Q_OBJECT
public:
    enum class ColumnType { Text, CheckBox };

    explicit ListBox(QWidget *parent = nullptr);

    // Headings from one line of TAB-separated texts; sets the column count.
    void SetInitialValue(const QString &headings);
    QStringList Headings() const;
    // Sets one column's heading; a heading that already reads `heading` is left alone, so the
    // heading row is not repainted.
    void SetHeading(int column, const QString &heading);
    // Applies "50,90,*,..." to the columns; an empty text leaves the widths alone.
    void SetColumnWidths(const QString &widths);
    QString ColumnWidths() const { return m_columnWidths; }
    // With `on`, every column stays at least as wide as its heading and the widest text it holds,
    // whatever its given width: the list refits itself once its rows or headings have changed
    // (when the events queued meanwhile have run). Columns that a fit widens take their room
    // from the others' spare width, the last column's first, when that is enough; otherwise the
    // list scrolls sideways. The user may drag a heading's edge to widen a column.
    void SetFitColumnsToTexts(bool on);
    // Refits the columns now (see SetFitColumnsToTexts).
    void FitColumnsToTexts();
    void SetColumnType(int column, ColumnType type);
    ColumnType GetColumnType(int column) const;
    // Appends a row whose first cell reads `firstCell`; the other cells are empty.
    void AddRow(const QString &firstCell);
    void DeleteAllRows();
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);

    bool *userEditFlag = nullptr;
    std::function<void()> Change;
    std::function<bool(int32_t, int32_t)> MouseDown;
    std::function<bool(const QString &)> KeyDown;
    std::function<void(int32_t, int32_t)> CellAction;
    std::function<bool(int32_t, int32_t, const QString &)> CellKeyDown;
    std::function<bool(QPainter &, int32_t, int32_t, int32_t, int32_t)> CellTextPaint;
    std::function<bool(QPainter &, int32_t, int32_t)> CellBackgroundPaint;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Delegate;
    void ApplyColumnWidths();
    // The width column `column` needs to show its heading and every cell text whole.
    int NeededWidth(int column) const;
    void RefitLater();

    QString m_columnWidths;
    bool m_fitToTexts = false;
    bool m_fitPending = false;
    std::vector<ColumnType> m_types;
    bool m_userGesture = false;
};
