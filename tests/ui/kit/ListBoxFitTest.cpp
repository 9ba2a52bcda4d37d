// A list that fits its columns to their texts: every heading and cell shows whole, the room for
// a widened column comes from the others' spare width when that is enough, and the list
// scrolls sideways when it is not.

#include "support/ListTextFit.h"
#include "ui/kit/ListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ListBoxFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        list = new ListBox(host.get());
        list->setGeometry(10, 10, 300, 120);
        QFont font = list->font();
        font.setPixelSize(10);
        list->setFont(font);
        list->SetInitialValue(QStringLiteral("Name\tOn\tNote"));
        list->SetColumnType(1, ListBox::ColumnType::CheckBox);
        host->show();
        QApplication::processEvents();
        list->SetColumnWidths(QStringLiteral("80,40,*"));
        list->SetFitColumnsToTexts(true);
    }

    // Appends a row of a name and a note, as a window fills its list, and lets the list refit.
    void AddRow(const QString &name, const QString &note)
    {
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, new QTableWidgetItem(name));
        list->setItem(row, 2, new QTableWidgetItem(note));
        QApplication::processEvents();
    }

    // A text of capital letters at least `pixels` wide in the list's font.
    QString TextOfWidth(int pixels) const
    {
        const QFontMetrics metrics(list->font());
        QString text;
        while (metrics.horizontalAdvance(text) < pixels)
            text += QLatin1Char('M');
        return text;
    }

    int TotalWidth() const
    {
        int total = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            total += list->columnWidth(c);
        return total;
    }

    std::unique_ptr<QWidget> host;
    ListBox *list = nullptr;
};

// A long name takes the room the note column does not need: nothing is cut and nothing scrolls.
TEST_F(ListBoxFit, AWidenedColumnTakesTheOthersSpareRoom)
{
    const int viewport = list->viewport()->width();
    EXPECT_EQ(list->columnWidth(2), viewport - 120);
    AddRow(TextOfWidth(150), QStringLiteral("ok"));
    EXPECT_TRUE(CutListTexts(list).isEmpty()) << CutListTexts(list).join('\n').toStdString();
    EXPECT_GT(list->columnWidth(0), 150);
    EXPECT_EQ(list->columnWidth(1), 40);
    EXPECT_LE(TotalWidth(), viewport);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

// Texts wider than the list together: every column keeps at least its width and its texts, and
// the list scrolls far enough to show the last column to its end.
TEST_F(ListBoxFit, TextsWiderThanTheListScrollIntoView)
{
    AddRow(TextOfWidth(200), TextOfWidth(250));
    AddRow(QStringLiteral("short"), QString());
    EXPECT_TRUE(CutListTexts(list).isEmpty()) << CutListTexts(list).join('\n').toStdString();
    EXPECT_EQ(list->columnWidth(1), 40);
    EXPECT_GT(TotalWidth(), list->viewport()->width());
    EXPECT_GE(list->horizontalScrollBar()->maximum(), TotalWidth() - list->viewport()->width());
}

// A heading longer than its column's given width shows whole before any row arrives, and again
// after a window renames it; the user may still drag a column wider.
TEST_F(ListBoxFit, HeadingsShowWholeAndColumnsStayResizable)
{
    list->SetHeading(1, QStringLiteral("Sends by e-mail"));
    QApplication::processEvents();
    EXPECT_TRUE(CutListTexts(list).isEmpty()) << CutListTexts(list).join('\n').toStdString();
    EXPECT_GT(list->columnWidth(1), 40);
    EXPECT_EQ(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

} // namespace
