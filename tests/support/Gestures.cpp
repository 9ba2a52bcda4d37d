/*
 * Drives the program's widgets with synthetic key and mouse events, so validators, signals and
 * modal blocking all act as they do for a user. For modal windows, a zero-delay timer is queued
 * before the blocking call, and the script runs from inside the window's own event loop. The
 * ASSERT macros of gtest return only from the helper they sit in. Callers that must stop after
 * such a failure check for it themselves, as RunBlockEditor does through HasFatalFailure.
 */
#include "Gestures.h"

#include "ui/blockeditor/BlockWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/prefs/PrefWndw1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace gestures {

// Backspace over the full selection clears the old text. keyClicks then sends one key event per
// character, so input masks and textEdited see each keystroke.
void Type(TextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
}

void ClickThroughWindow(QAbstractButton *button)
{
    QWidget *window = button->window();
    // A widget that has not yet been shown has no native window handle. The click below needs one
    // to be delivered through the window.
    ASSERT_NE(window->windowHandle(), nullptr);
    // The event goes to the window rather than to the button, so the point is converted into
    // window coordinates.
    const QPoint at = button->mapTo(window, QPoint(4, button->height() / 2));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

void PressUndo(TextField *field)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
}

void ClickAt(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void ChooseRow(PopupMenu *menu, int row)
{
    ASSERT_GE(row, 0);
    ASSERT_LT(row, menu->count());
    menu->setFocus();
    // Moves one row per key. From row 0 to row 3, for example, that is three Down presses. The Up
    // loop covers targets above the current row.
    while (menu->currentIndex() < row)
        QTest::keyClick(menu, Qt::Key_Down);
    while (menu->currentIndex() > row)
        QTest::keyClick(menu, Qt::Key_Up);
}

void ChooseRow(PopupMenu *menu, const QString &text)
{
    const int row = menu->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    ChooseRow(menu, row);
}

void ClickMenuRow(PopupMenu *menu, const QString &text)
{
    const int target = menu->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    menu->showPopup();
    QAbstractItemView *view = menu->view();
    ASSERT_TRUE(view->isVisible());
    // The row's middle height, within the list's width (a row may reach past it).
    const QPoint at(view->viewport()->width() / 2,
                    view->visualRect(menu->model()->index(target, 0)).center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_EQ(menu->currentIndex(), target);
}

void ClickListRow(ListBox *list, int row, int column)
{
    const QModelIndex cell = list->model()->index(row, column);
    // Scrolls first, because an off-screen cell's visualRect lies outside the viewport, where the
    // click would miss it.
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(cell).center());
}

void Arrow(UpDownArrows *arrows, bool up, bool control)
{
    // The point 2 pixels from the top hits the up arrow, and the one 3 pixels above the bottom
    // hits the down arrow.
    QTest::mouseClick(arrows, Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                      QPoint(arrows->width() / 2, up ? 2 : arrows->height() - 3));
}

void TypeIntoListEditor(ListBox *list, const QString &text)
{
    // Pending events are processed first so that an editor opened by a queued event exists. If
    // more than one QLineEdit is visible, the last one found is used.
    QApplication::processEvents();
    QLineEdit *editor = nullptr;
    for (QLineEdit *open : list->viewport()->findChildren<QLineEdit *>())
        if (open->isVisible())
            editor = open;
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void RetypeListCell(ListBox *list, int row, int column, const QString &text)
{
    list->setFocus();
    list->setCurrentCell(row, column);
    // F2 is the item views' default edit key. It opens the current cell's editor, which
    // TypeIntoListEditor then fills.
    QTest::keyClick(list, Qt::Key_F2);
    TypeIntoListEditor(list, text);
}

bool RunBlockEditor(QWidget *parent, const std::function<void(BlockWndw &)> &script)
{
    // Queued before EditCurrentField blocks, so it runs inside the editor's modal loop. The result
    // of the exposure wait is ignored, and the script runs either way.
    QTimer::singleShot(0, [script] {
        BlockWndw *editor = BlockWndw::Instance();
        (void)QTest::qWaitForWindowExposed(editor);
        script(*editor);
        // A script cut short by a failed assertion never reaches its OK or Cancel: the editor,
        // modal, would wait for ever. It is cancelled, so the failure is reported instead.
        if (::testing::Test::HasFatalFailure() && editor->isVisible())
            editor->reject();
    });
    return BlockWndw::EditCurrentField(parent);
}

void RunPreferences(QWidget *parent, const std::function<void(PrefWndw1 &)> &script)
{
    PrefWndw1 *prefs = PrefWndw1::Instance(parent);
    bool ran = false;
    // The window is the timer's context, so the call is dropped if the window is destroyed first.
    // In that case `ran` stays false and the EXPECT below fails.
    QTimer::singleShot(0, prefs, [&] {
        script(*prefs);
        ran = true;
        // The script may already have closed the window with OK or Cancel. Only a window left open
        // is closed with OK.
        if (prefs->isVisible())
            Click(prefs->OKBtn());
    });
    prefs->ShowModal();
    EXPECT_TRUE(ran);
}

void AddDosePoint(BlockWndw &editor, const QString &x, const QString &y, const QString &depth)
{
    // Add creates the new point, and the four fields typed next belong to it. The same depth is
    // given as both the calculation depth and the physical depth.
    Click(editor.DPAddBtn());
    Type(editor.DPX(), x);
    Type(editor.DPY(), y);
    Type(editor.DPCalcDepth(), depth);
    Type(editor.DPPhysDepth(), depth);
}

} // namespace gestures
